#include "editor/sharing/EditorLevelsLoader.h"

engine::Ptr<EditorLevelsLoader> EditorLevelsLoader::Instance;

void EditorLevelsLoader::awake() {
  Instance = this;
  SelectedTrackModeForMenuIcons = TrackType::All;
}

void EditorLevelsLoader::onDestroy() {
  if (Instance.raw() == this) Instance.reset();
}

void EditorLevelsLoader::SetFiles(std::vector<LevelFile> files, std::vector<std::string> names,
                                  std::vector<std::string> iconPaths, std::function<void(int)>,
                                  std::function<void(int)>) {
  _shownFiles = std::move(files);
  _shownNames = std::move(names);
  _shownIconPaths = std::move(iconPaths);
}
