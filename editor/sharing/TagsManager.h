#pragma once
// The tag picker shown before a publication: one difficulty tag and exactly two further tags. Each
// tag is a TrackTagHolder (its code `TAG` is also its localization key).
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class TagsManager;

enum class TagType { Difficulty = 0, Additional = 1 };
enum class TagSelectionState { NotSelected = 0, Selected = 1, Unselect = 2 };

class TrackTagHolder : public engine::Component {
 public:
  std::string TAG;
  TagType Type = TagType::Additional;
  engine::Ptr<engine::GameObject> Selection;  // shown while selected
  engine::Ptr<engine::Text> _label;           // "#" + the upper-case localized TAG
  engine::Ptr<engine::Button> _button;
  engine::Ptr<TagsManager> _tagsManager;

  void awake() override;
  bool IsSelected() const { return _isSelected; }
  // The button: the picker decides.
  void SelectTag();
  void ExecuteStateScenarios(TagSelectionState state);

 private:
  bool _isSelected = false;
};

class TagsManager : public engine::Component {
 public:
  int MaxAdditionalTags = 2;
  engine::Ptr<engine::Button> _contBtn;
  engine::Ptr<engine::Button> _closeBtn;
  engine::Ptr<engine::GameObject> _window;
  std::function<void()> OnClose;  // run once at the next closing

  void start() override;
  void update() override;

  void Open();
  bool IsOpen() const;
  // The continue button's one action: the tags text to onContinue, then Close.
  void OverrideContinue(std::function<void(const std::string&)> onContinue);
  TagSelectionState SelectTag(TrackTagHolder& tag);
  // Difficulty, then the additional tags in selection order, joined by ",".
  std::string CollectTags() const;
  bool CanContinue() const;
  // Unselects every tag (their looks follow), hides the picker, runs OnClose once.
  void Close();

 private:
  engine::Ptr<TrackTagHolder> _difficultyTag;
  std::vector<engine::Ptr<TrackTagHolder>> _additionalTags;
  int continueListener_ = 0;
};
