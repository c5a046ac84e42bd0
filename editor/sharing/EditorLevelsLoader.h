#pragma once
// The player's own track list of menu section 5: the tracks of one mode (all, drift, race) from the
// level store, and the ways out of the list: test drive from the menu, open in the editor, new track.
#include <functional>
#include <string>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "editor/levels/LE_LevelDatabase_Default.h"
#include "engine/scene/Component.h"

class vornUI_TreeBrowser;

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class EditorLevelsLoader : public engine::Component {
 public:
  static engine::Ptr<EditorLevelsLoader> Instance;

  engine::Ptr<vornUI_TreeBrowser> editor_FilePicker;
  engine::Ptr<engine::GameObject> _levelsContainer;        // the parent of the shown entries
  std::vector<engine::Ptr<engine::Button>> _modesButtons;  // all, drift, race; child 0 chosen, 1 not

  // Every track the store listed last (unfiltered); a list entry's delete hands it to the store.
  std::vector<LevelFile> LevelFiles;
  TrackType SelectedTrackModeForMenuIcons = TrackType::All;

  // The tracks of the list's mode, as the store handed them over.
  std::vector<LevelFile> _shownFiles;
  std::vector<std::string> _shownNames;
  std::vector<std::string> _shownIconPaths;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void InitModeButtons();
  void SwitchModeToggle(int index);
  void SwitchTrackType(int index);
  // Empties the shown list and asks the level store for the tracks of the mode.
  void RequestList();

  void SetFiles(std::vector<LevelFile> files, std::vector<std::string> names, std::vector<std::string> iconPaths,
                std::function<void(int)> onSelect = {}, std::function<void(int)> onDelete = {});
  void CleanList();

  // Test drive: a car of the class letter into the run record, else NoCarOfThisClass and nothing.
  void LoadTrackFromMenu(const std::string& sceneName, CarRatingLetter cls);
  void LoadTrackInEditor();
  void LoadEditorWhenCreatingNewTrack();
  void SendButtonPressed();
};
