#pragma once
// The player's shared-track slot manager, held by the game-parameters object for the whole process.
// The login fills it; the sharing screens read it.
#include <string>
#include <vector>

class ServerTracksManager {
 public:
  int _avTracks = 0;                          // how many shared-track slots the player may fill
  std::vector<int> _filledSlots;              // slot numbers the player has filled
  std::vector<std::string> _sharedTracksNames;  // level names of those tracks, index for index
};
