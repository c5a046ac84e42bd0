#pragma once
// The editor's object palette: a navigator of root entries (the root map's sub-maps) and, for the root
// shown, its chapters (a title and a grid of object buttons each). Only objects allowed on the track's
// mode are listed. The header shows the track's mode and class letter. A click on an object button hands
// the template and its resource path to the editor (LE_GUIInterface::OnObjectSelectDraggable).
//
// The entry, title, grid and button look are object templates named by resource path, made under the
// containers the scene gives.
#include <string>
#include <utility>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "editor/kit/LE_GUIInterface_uGUIimpl.h"
#include "editor/kit/LE_Object.h"
#include "editor/kit/LE_ObjectMap.h"
#include "editor/game/NavigatorItem.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

class LevelEditorManager : public engine::Component {
 public:
  static engine::Ptr<LevelEditorManager> Instance;
  static constexpr float kNavigatorItemHeight = 100;  // the navigator grows by this per root
  static constexpr float kFirstRootDelay = 0.5f;      // s of scaled time after building

  engine::Ptr<engine::GameObject> _levelWindow, _leftHeader, _joystick;
  std::string _navigatorItemPrefab;  // a root entry (carries a NavigatorItem)
  engine::Ptr<engine::RectTransform> _branchesNavigator;
  engine::Ptr<engine::GameObject> _bracnhesContainer, _chaptersContainer;
  std::string _chapterPrefab;     // a chapter title (its first text is set)
  std::string _gridPrefab;        // a chapter's button grid
  std::string _moduleIconPrefab;  // an object button (LE_ObjectPrefabNode and a button)
  engine::Ptr<LE_GUIInterface_uGUIimpl> _leg;
  engine::Ptr<engine::ScrollRect> _scrollbar;
  engine::Ptr<engine::Text> _ratingLetterText;
  std::vector<engine::Ptr<engine::Graphic>> _ratingBackgroundColors;
  engine::Ptr<engine::Image> _modeIcon;
  std::vector<engine::Ptr<engine::Graphic>> _modeBackgroundColors;

  std::vector<engine::Ptr<NavigatorItem>> _navigatorsItems;
  // Root name to that root's chapter objects, in creation order (position j is _navigatorsItems[j]).
  std::vector<std::pair<std::string, std::vector<engine::Ptr<engine::GameObject>>>> RootChaptersPairs;
  engine::Ptr<engine::Button> _firstModuleBtn;

  void awake() override;
  void onDestroy() override;

  // Once per editor scene, with the root object map.
  void BuildModulesTree(LE_ObjectMap& rootMap);
  void ShowLevelModeAndRating(TrackType trackType, CarRatingLetter ratingLetter);
  // Shows the chapters of that root only, scrolled to the top.
  void SwitchRoot(const std::string& rootName);
  static bool IsObjectAllowedInThisMode(const LE_Object& object, TrackType trackType);
  void OpenLevelWindow();
  void CloseLevelWindow();

  // A map's sub-maps, then theirs, level by level in order (a map met twice is skipped).
  static std::vector<LE_ObjectMap*> FindAllChapters(LE_ObjectMap& map);

 private:
  std::vector<engine::Ptr<engine::GameObject>> BuildChapters(LE_ObjectMap& root, TrackType trackType);
  engine::Routine firstRoot();
};
