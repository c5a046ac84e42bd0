/*
 * Sets the cup locks once the career's medals are counted and keeps their texts in the current
 * language. `SetLocks` waits for the calculator, pairs cups with icons and raises `_infoLoaded`
 * last; `RefreshTexts`, called on enable and on "OnLocalize", does nothing until then.
 */
#include "progression/career/TracksListContentLock.h"

#include <cctype>
#include <cstdint>

#include "core/localization/Localize.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerLevelsContainer.h"

TracksListContentLock::TracksListContentLock() {
  handleMessage("OnLocalize", [this](const engine::MessageArgs&) { RefreshTexts(); });
}

void TracksListContentLock::start() { startRoutine(SetLocks(), "CupLocks"); }

void TracksListContentLock::onEnable() { RefreshTexts(); }

engine::Routine TracksListContentLock::SetLocks() {
  co_await engine::waitUntil([] {
    const CareerCompletitionCalculator* calculator = CareerCompletitionCalculator::Instance.get();
    return calculator && calculator->GainedMedalsAmountLoaded;
  });
  const CareerCompletitionCalculator& calculator = *CareerCompletitionCalculator::Instance.get();
  const std::vector<const LevelsList*> cups = CareerCompletitionCalculator::CareerCups();
  _pairs.clear();
  // Cups and icons are matched by position alone, so the icons must be sorted into the config's
  // order first.
  for (CupIcon* icon : CareerLevelsContainer::SortByConfig(gameObject().getComponentsInChildren<CupIcon>(true)))
    _pairs.push_back(icon->ContentLock);
  int sum = 0;
  for (const auto& entry : calculator.LevelsListGainedMedals) sum += entry.value;
  // Stops at the shorter list, so a cup without an icon or an icon without a cup is left as it is.
  for (std::size_t k = 0; k < cups.size() && k < _pairs.size(); ++k) {
    const ButtonContentLockPair& pair = _pairs[k];
    const int needed = cups[k]->NeededMedals;
    // Reaching the number exactly opens the cup: with 25 held, a cup needing 25 opens and one
    // needing 30 shows 5 missing.
    if (needed == 0 || needed <= sum) {
      if (auto* button = pair.Button.get()) button->setInteractable(true);
      if (auto* lock = pair.ContentLock.get()) lock->setActive(false);
      continue;
    }
    if (auto* text = pair.NotEnoughMedalsText.get()) text->text = Localize::Format("need_medals", needed - sum);
    if (auto* bar = pair.ProgressBar.get())
      for (engine::Transform* child : bar->transform().children()) child->gameObject().setActive(false);
  }
  _infoLoaded = true;
}

void TracksListContentLock::RefreshTexts() {
  if (!_infoLoaded) return;
  for (const ButtonContentLockPair& pair : _pairs) {
    engine::Text* text = pair.NotEnoughMedalsText.get();
    if (!text) continue;
    // The missing count is not stored but read back from the shown text: "Need 105 more medals"
    // gives 105. All digits are joined, so the translated phrase must hold no digit besides the
    // number.
    std::string digits;
    for (char c : text->text)
      if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    std::int64_t missing = 0;
    if (digits.empty() || !engine::text::tryParse(digits, missing)) continue;
    text->text = Localize::Format("need_medals", missing);
  }
}
