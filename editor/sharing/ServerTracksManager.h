#pragma once
// The player's shared-track slot manager, held by the game-parameters object for the whole process.
// The login fills it and writes back every published track whose level file the device lacks.
#include <string>
#include <vector>

class ServerTracksManager {
 public:
  static constexpr const char* kNamesFile = "_savedLevelFileNames.txt";
  static constexpr const char* kSlotsFile = "slots.txt";
  // A share code holds one decimal digit of slot.
  static constexpr int kMaxSlots = 10;

  int _avTracks = 0;                            // how many shared-track slots the player may fill
  std::vector<int> _filledSlots;                // slot numbers the player has filled
  std::vector<std::string> _sharedTracksNames;  // level names of those tracks, index for index

  // The server's count, capped at kMaxSlots (a larger one is logged).
  void SetAvTracks(int count);
  const std::vector<int>& GetFilledSlots() const { return _filledSlots; }
  const std::vector<std::string>& GetSharedTracksNames() const { return _sharedTracksNames; }

  // The lowest free slot; -1 when every slot below the count is filled.
  int GetAvaliableSlot() const;
  bool IsFilled(int slot) const;
  // Marks the slot filled (once); a publication holds its slot so while its request is out.
  void FillSlot(int slot);
  void FreeUpSlot(int slot);

  // Fetches (request 202) each listed shared track that has no level file in the writable data
  // folder and writes it back, with its lines in the names list and the slots file. Returns at once.
  void CheckForMissingTracks();
  // Writes one fetched track back; false (with a log line) when the reply does not give one. A track
  // whose "data" does not decode writes nothing.
  static bool WriteBackTrack(int slot, const std::string& reply);

  // The process's manager (the game-parameters object's); nothing (logged) without one.
  static ServerTracksManager* Get();
};
