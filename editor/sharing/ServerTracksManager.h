#pragma once
// The player's shared-track slot manager, held by the game-parameters object for the whole process.
// The login fills it and writes back every published track whose level file the device lacks.
#include <string>
#include <vector>

class ServerTracksManager {
 public:
  static constexpr const char* kNamesFile = "_savedLevelFileNames.txt";
  static constexpr const char* kSlotsFile = "slots.txt";

  int _avTracks = 0;                            // how many shared-track slots the player may fill
  std::vector<int> _filledSlots;                // slot numbers the player has filled
  std::vector<std::string> _sharedTracksNames;  // level names of those tracks, index for index

  // Fetches (request 202) each listed shared track that has no level file in the writable data
  // folder and writes it back, with its lines in the names list and the slots file. Returns at once.
  void CheckForMissingTracks();
  // Writes one fetched track back; false (with a log line) when the reply does not give one.
  static bool WriteBackTrack(int slot, const std::string& reply);
};
