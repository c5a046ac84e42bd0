#pragma once
// Turns a shared track received from the server into a run: keeps the track's identity and level
// blocks for the run scene and the finish screen, and fills the run record. Static state, kept until
// the next shared-track load; `Clear` (when the run record is cleared) empties the record but keeps
// the load cause.
#include <optional>
#include <string>
#include <vector>

#include "engine/codecs/Bytes.h"

class ServerTrackLoader {
 public:
  enum class LoadCause { Deeplink = 0, TestSharedTrack = 1, BestSharedTrack = 2, FindTrack = 3 };
  // The name of a value is the request field "m" of request 204.
  enum class SharedTracksLoadParams { top100 = 0 };

  struct ServerTrackData {
    std::string TrackName;
    std::string PlayerName;                 // the author's name
    std::string TrackVersion;               // decimal text
    std::string Owner;                      // the owner's player id, decimal text
    std::string Slot;                       // the owner's slot number, text
    std::vector<engine::Bytes> ServerData;  // 0: DATA block, 1: META block
    std::string Vote;                       // the player's earlier vote; empty when none
  };

  static ServerTrackData GetLastSTD() { return _std; }
  static const std::vector<engine::Bytes>& ServerData() { return _std.ServerData; }
  static LoadCause GetLoadCause() { return _loadCause; }

  static void Clear();

  // Nothing without trackStr. A track text that does not decode into its two blocks, or an owner and
  // slot that do not make a track id, throws engine::GameError and changes nothing.
  static void LoadTrackFromServer(ServerTrackData serverData, std::optional<std::string> playerID,
                                  std::optional<std::string> trackStr, LoadCause cause, bool enableRating);

  // Reads the whole track as LoadTrackFromServer does and keeps nothing; throws engine::GameError.
  static void CheckTrack(const ServerTrackData& serverData, const std::string& trackStr);

  // The loading screen opens the run record's biome scene.
  static void LoadBiomeScene();

  // Back to a fresh process (tests).
  static void ResetForTests();

 private:
  struct Decoded;
  static Decoded decode(const ServerTrackData& serverData, const std::string& trackStr);
  static inline ServerTrackData _std;
  static inline LoadCause _loadCause = LoadCause::Deeplink;
};
