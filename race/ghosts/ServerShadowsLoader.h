#pragma once
// Run records of other players and the player's own best, fetched from the game server for the run being
// set up: 302 (own best, a duel player's run), 301 (race runs) and 304 (drift scores). Each routine sends
// one request when it starts and calls its callback exactly once: with what arrived in its wait, or none.
// Replies are outside data: one that does not read as the expected JSON (or a ghost, split or car text
// that does not read) is logged and never handled, so the routine waits out its time and hands none.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "engine/codecs/Json.h"
#include "engine/routines/Routine.h"
#include "race/records/TrackSaveRun.h"

class ServerShadowsLoader {
 public:
  static constexpr float kMineWait = 1.5f;     // seconds of game time for the own best
  static constexpr float kPlayersWait = 7.0f;  // for a duel player and the lists
  static constexpr const char* kPlayersCount = "4";

  using OnePlayer = std::function<void(std::optional<TrackSaveRun>)>;
  using Players = std::function<void(std::optional<std::vector<TrackSaveRun>>)>;

  // 302 for the own best ("player", "owner", "slot"; "v" too on a shared track, whose best is apart
  // from a career track of the same id). A reply "false" is no run.
  static engine::Routine LoadMineShadow(OnePlayer onPlayerLoaded);
  // 302 for the run of TrackData.DuelPlayerID on this track.
  static engine::Routine LoadTrackDuelShadow(Players onPlayersLoaded);
  // 301 (race) or 304 (drift): up to four other players, sorted by Record (equal ones in reply order).
  static engine::Routine LoadTracksShadows(Players onPlayersLoaded);

  // owner, slot, version, the mode number and the mode name ("custom" on shared tracks, else "daily").
  static std::array<std::string, 5> GetTrackParams();

  // One reply object as a record; engine::GameError when a member is missing or does not read.
  // `recordKey` is "len" or "score"; runs with a ghost read "data" and "cp_len".
  static TrackSaveRun ReadRun(const engine::Json& item, TrackType tt, EntryRole role, const char* recordKey,
                              bool withGhost, bool named);
  // A 301 or 304 reply: nothing in "data" is an empty list. GameError when it does not read.
  static std::vector<TrackSaveRun> ReadPlayers(const std::string& reply, TrackType tt);
};
