#pragma once
// The player's own track list of menu section 5. So far what the level store calls: the list of every
// track it read last, the mode the list shows and the files it is handed; the entries, the mode buttons
// and the ways out of the list come with the track list.
#include <functional>
#include <string>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "editor/levels/LE_LevelDatabase_Default.h"
#include "engine/scene/Component.h"

class EditorLevelsLoader : public engine::Component {
 public:
  static engine::Ptr<EditorLevelsLoader> Instance;

  // Every track the store listed last (unfiltered); a list entry's delete hands it to the store.
  std::vector<LevelFile> LevelFiles;
  TrackType SelectedTrackModeForMenuIcons = TrackType::All;

  // The tracks of the list's mode, as the store hands them over (so far kept as given).
  std::vector<LevelFile> _shownFiles;
  std::vector<std::string> _shownNames;
  std::vector<std::string> _shownIconPaths;

  void awake() override;
  void onDestroy() override;

  void SetFiles(std::vector<LevelFile> files, std::vector<std::string> names, std::vector<std::string> iconPaths,
                std::function<void(int)> onSelect = {}, std::function<void(int)> onDelete = {});
};
