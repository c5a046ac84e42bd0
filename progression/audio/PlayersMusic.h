#pragma once
// The player's own music: the ".mp3" files (letter case counts) of "vlradio" under the writable data
// folder, decoded one file a frame in name order, so every build lists them alike. A file that does not
// decode is skipped with "cant find audio" and a warning naming it; the ones after it still load.
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
}

class PlayersMusic : public engine::Component {
 public:
  static constexpr const char* kFolder = "vlradio";

  std::vector<std::shared_ptr<engine::AudioClip>> PlayerClips;  // in loading order
  std::string _folder;  // the writable data folder's "vlradio" when empty

  void start() override;
  bool IsLoading() const { return _loading.running(); }

  // The folder's music files in name order; nothing for a missing folder.
  static std::vector<std::string> MusicFiles(const std::string& folder);
  // The file name with every ".mp3" taken out.
  static std::string ClipName(std::string fileName);

 private:
  engine::RoutineHandle _loading;
};
