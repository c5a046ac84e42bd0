/*
 * Lets the player pick tags and hands them on as one text. A click on a tag goes from its holder
 * to TagsManager::SelectTag, which alone decides, and the returned state goes back to the holder
 * to update its look. The manager's lists and the holders' flags must stay in step, so every
 * change of selection passes through both calls. update turns the continue button on or off from
 * the same lists.
 */
#include "editor/sharing/TagsManager.h"

#include <algorithm>

#include "core/localization/Localize.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Unicode.h"

void TrackTagHolder::awake() {
  if (!_tagsManager) _tagsManager = engine::findObjectOfType<TagsManager>(true);
  if (auto* label = _label.get()) label->text = "#" + engine::ui::toUpper(Localize::T(TAG));
  if (auto* b = _button.get()) b->onClick().subscribe(*this, [this] { SelectTag(); });
}

void TrackTagHolder::SelectTag() {
  if (TagsManager* manager = _tagsManager.get()) ExecuteStateScenarios(manager->SelectTag(*this));
}

void TrackTagHolder::ExecuteStateScenarios(TagSelectionState state) {
  // A refused click leaves the flag and the highlight as they were.
  if (state == TagSelectionState::NotSelected) return;
  _isSelected = state == TagSelectionState::Selected;
  if (auto* s = Selection.get()) s->setActive(_isSelected);
}

void TagsManager::start() {
  if (auto* b = _closeBtn.get()) b->onClick().subscribe(*this, [this] { Close(); });
}

void TagsManager::update() {
  if (auto* b = _contBtn.get()) b->setInteractable(CanContinue());
}

// Two is also the default of MaxAdditionalTags; a lower limit would keep the button disabled.
bool TagsManager::CanContinue() const { return _difficultyTag && _additionalTags.size() == 2; }

void TagsManager::Open() {
  if (auto* w = _window.get()) w->setActive(true);
}

bool TagsManager::IsOpen() const {
  const auto* w = _window.get();
  return w && w->activeSelf();
}

void TagsManager::OverrideContinue(std::function<void(const std::string&)> onContinue) {
  engine::Button* b = _contBtn.get();
  if (!b) return;
  // Drops the action of an earlier caller, so one click never continues two publications.
  b->onClick().clear();
  b->onClick().subscribe(*this, [this, onContinue = std::move(onContinue)] {
    // Collected before Close, which empties the selection.
    std::string tags = CollectTags();
    if (onContinue) onContinue(tags);
    Close();
  });
}

// Works as a toggle: a held tag is released, a new one is taken if there is room. A second
// difficulty is refused, not swapped.
TagSelectionState TagsManager::SelectTag(TrackTagHolder& tag) {
  if (tag.Type == TagType::Additional) {
    auto it = std::find_if(_additionalTags.begin(), _additionalTags.end(),
                           [&](const engine::Ptr<TrackTagHolder>& t) { return t.get() == &tag; });
    if (it != _additionalTags.end()) {
      _additionalTags.erase(it);
      return TagSelectionState::Unselect;
    }
    if (static_cast<int>(_additionalTags.size()) >= MaxAdditionalTags) return TagSelectionState::NotSelected;
    _additionalTags.emplace_back(&tag);
    return TagSelectionState::Selected;
  }
  if (!_difficultyTag) {
    _difficultyTag = &tag;
    return TagSelectionState::Selected;
  }
  if (_difficultyTag.get() == &tag) {
    _difficultyTag.reset();
    return TagSelectionState::Unselect;
  }
  return TagSelectionState::NotSelected;
}

std::string TagsManager::CollectTags() const {
  std::string out = _difficultyTag ? _difficultyTag->TAG : std::string();
  for (const auto& t : _additionalTags)
    if (t) out += "," + t->TAG;
  return out;
}

void TagsManager::Close() {
  // SelectTag on a held tag always releases it.
  if (TrackTagHolder* d = _difficultyTag.get()) d->ExecuteStateScenarios(SelectTag(*d));
  _difficultyTag.reset();
  while (!_additionalTags.empty()) {
    TrackTagHolder* t = _additionalTags.front().get();
    // A holder that no longer exists cannot be toggled off, so it is erased here; otherwise the
    // loop would never end.
    if (!t) {
      _additionalTags.erase(_additionalTags.begin());
      continue;
    }
    t->ExecuteStateScenarios(SelectTag(*t));
  }
  if (auto* w = _window.get()) w->setActive(false);
  // Moved out before the call, so a callback that sets a new OnClose keeps it for the next
  // closing.
  auto onClose = std::move(OnClose);
  OnClose = nullptr;
  if (onClose) onClose();
}
