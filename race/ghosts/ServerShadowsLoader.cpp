/*
 * Fetches recorded runs for the current track from the server and turns the JSON replies into
 * TrackSaveRun values. Each loading routine sends its request, waits frame by frame until the
 * reply callback has filled a shared holder or the time limit passes, and then calls its own
 * callback once with the result, which may be empty. GetTrackParams names the track for the
 * requests, and ReadRun does the parsing.
 */
#include "race/ghosts/ServerShadowsLoader.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "core/server/DefaultValues.h"
#include "core/server/ServerScript.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "race/ghosts/ShadowDataConverter.h"
#include "race/run/TrackDataBus.h"

namespace {
// Throws on a missing key rather than giving a default, so one incomplete run makes the whole
// reply count as unreadable.
const engine::Json& member(const engine::Json& item, const char* key) {
  if (!item.is_object() || !item.contains(key)) throw engine::GameError(std::string("run without \"") + key + "\"");
  return item.at(key);
}
std::string text(const engine::Json& item, const char* key) { return engine::jsonAsText(member(item, key)); }

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// Requests go through the run scene's server client; without one nothing is sent and the wait runs out.
void send(int code, ServerFields fields, ServerCallback cb) {
  if (ServerScript* server = ServerScript::Instance.get()) server->Request(code, std::move(fields), std::move(cb));
}

// Shared by a waiting routine and its reply callback. Each keeps its own reference, so a reply
// that comes after the time limit still writes to a live object and is then dropped.
template <class T>
struct Holder {
  std::optional<T> result;
  // Set once a reply was read, even one without runs, so that the wait can end with no result.
  bool handled = false;
};

TrackType RunTrackType() { return TrackDataBus::Instance().Data.CustomData.TrackType; }

// Reply callbacks may throw: the server client logs it and the reply counts as not handled.
void logUnreadable(int code, const std::exception& e) {
  engine::Log::warning("Reply " + std::to_string(code) + " does not read as runs: " + e.what());
}
}  // namespace

// Callers pick the entries by position: owner, slot, version, mode, and "custom" or "daily".
std::array<std::string, 5> ServerShadowsLoader::GetTrackParams() {
  const TrackData& data = TrackDataBus::Instance().Data;
  const std::string mode = ShadowDataConverter::GetMode(data.TrackLoaderCaller, data.CustomData.TrackType);
  if (data.IsTrackFromServer) {
    auto shared = ServerTrackLoader::GetLastSTD();
    // The slot entry is prefixed with the owner: owner "12" with slot "3" gives "123".
    return {shared.Owner, shared.Owner + shared.Slot, shared.TrackVersion, mode, "custom"};
  }
  return {"0", std::to_string(data.TrackID), "0", mode, "daily"};
}

TrackSaveRun ServerShadowsLoader::ReadRun(const engine::Json& item, TrackType tt, EntryRole role, const char* recordKey,
                                          bool withGhost, bool named) {
  TrackSaveRun run;
  run.Record = ShadowDataConverter::GetRecordFromServer(tt, text(item, recordKey));
  if (withGhost) {
    run.ShadowData = ShadowDataConverter::GetUnzipedShadow(text(item, "data"));
    run.Checkpoints = ShadowDataConverter::GetCheckpointsFromString(text(item, "cp_len"));
  }
  run.CarSkin = ShadowDataConverter::GetCarSkinFromString(text(item, "car"));
  if (!engine::text::tryParse(text(item, "rating"), run.CarRating))
    throw engine::GameError("run with a rating that is no integer");
  run.EntryRole = role;
  if (named) {
    // The name built from the player number stands unless the reply has a name that is more than
    // white space; player 7 without one becomes "player7".
    run.Name = "player" + text(item, "player");
    if (item.contains("name")) {
      std::string name = engine::jsonAsText(item.at("name"));
      if (!blank(name)) run.Name = name;
    }
  }
  return run;
}

std::vector<TrackSaveRun> ServerShadowsLoader::ReadPlayers(const std::string& reply, TrackType tt) {
  auto json = engine::parseJson(reply, "players reply");
  if (!json) throw engine::GameError("players reply is no JSON");
  const engine::Json& list = member(*json, "data");
  if (!list.is_array()) throw engine::GameError("players reply whose \"data\" is no list");
  // Race replies hold the record under "len" along with the ghost data. For other types the record
  // is read from "score", and the shadow and checkpoints keep their defaults.
  const bool race = tt == TrackType::Race;
  std::vector<TrackSaveRun> runs;
  for (const engine::Json& item : list)
    runs.push_back(ReadRun(item, tt, EntryRole::Player, race ? "len" : "score", race, true));
  // Lowest record first; the stable sort keeps runs with equal records in the order the server
  // sent them.
  std::stable_sort(runs.begin(), runs.end(), [](const TrackSaveRun& a, const TrackSaveRun& b) { return a.Record < b.Record; });
  return runs;
}

engine::Routine ServerShadowsLoader::LoadMineShadow(OnePlayer onPlayerLoaded) {
  auto holder = std::make_shared<Holder<TrackSaveRun>>();
  auto params = GetTrackParams();
  ServerFields fields{{"player", std::to_string(ServerScript::PlayerID)}, {"owner", params[0]}, {"slot", params[1]}};
  if (TrackDataBus::Instance().Data.IsTrackFromServer) fields["v"] = params[2];
  const TrackType tt = RunTrackType();
  send(302, std::move(fields), [holder, tt](const std::string& reply) {
    // This reply stands for no own run: the result stays empty and the wait ends by its time
    // limit.
    if (reply == "false") return;
    try {
      auto json = engine::parseJson(reply, "own best reply");
      if (!json) throw engine::GameError("own best reply is no JSON");
      holder->result = ReadRun(*json, tt, EntryRole::Record, "len", true, false);
    } catch (const std::exception& e) {
      logUnreadable(302, e);
    }
  });
  const float requested = engine::Time::time();
  while (!holder->result && engine::Time::time() - requested < kMineWait) co_await engine::nextFrame();
  onPlayerLoaded(holder->result);
}

engine::Routine ServerShadowsLoader::LoadTrackDuelShadow(Players onPlayersLoaded) {
  auto holder = std::make_shared<Holder<std::vector<TrackSaveRun>>>();
  auto params = GetTrackParams();
  const TrackType tt = RunTrackType();
  send(302,
       ServerFields{{"player", TrackDataBus::Instance().Data.DuelPlayerID}, {"owner", params[0]}, {"slot", params[1]},
                    {"v", params[2]}},
       [holder, tt](const std::string& reply) {
         try {
           auto json = engine::parseJson(reply, "duel reply");
           if (!json) throw engine::GameError("duel reply is no JSON");
           holder->result = std::vector<TrackSaveRun>{ReadRun(*json, tt, EntryRole::Player, "len", true, true)};
           // Set after the run was parsed, so an exception in ReadRun leaves it false.
           holder->handled = true;
         } catch (const std::exception& e) {
           logUnreadable(302, e);
         }
       });
  const float requested = engine::Time::time();
  while (!holder->handled && engine::Time::time() - requested < kPlayersWait) co_await engine::nextFrame();
  onPlayersLoaded(holder->result);
}

engine::Routine ServerShadowsLoader::LoadTracksShadows(Players onPlayersLoaded) {
  auto holder = std::make_shared<Holder<std::vector<TrackSaveRun>>>();
  const int car = engine::KeyValueStore::global().getInt("car", DefaultValues::LAST_CAR);
  auto params = GetTrackParams();
  const TrackType tt = RunTrackType();
  // For TrackType::All no request goes out, and the callback receives an empty result after the
  // wait.
  if (tt != TrackType::All) {
    const int code = tt == TrackType::Race ? 301 : 304;
    ServerFields fields{{"id", std::to_string(ServerScript::PlayerID)}, {"other", params[0]}, {"slot", params[1]},
                        {"n", kPlayersCount}, {"v", params[2]}, {"playerCar", std::to_string(car)}};
    // The two requests describe the track differently: 301 takes "custom" or "daily", 304 takes
    // the mode from ShadowDataConverter.
    if (code == 301) fields["mode"] = params[4];
    else fields["m"] = params[3];
    send(code, std::move(fields), [holder, tt, code](const std::string& reply) {
      try {
        auto runs = ReadPlayers(reply, tt);
        // An empty list leaves the result unset, so the receiver gets no value instead of a list
        // without runs.
        if (runs.empty()) {
          engine::Log::info("No players were loaded. This map doesnt have recorded shadows.");
        } else {
          holder->result = std::move(runs);
          engine::Log::info("Loaded players succesfully");
        }
        holder->handled = true;
      } catch (const std::exception& e) {
        logUnreadable(code, e);
      }
    });
  }
  const float requested = engine::Time::time();
  while (!holder->handled && engine::Time::time() - requested < kPlayersWait) co_await engine::nextFrame();
  onPlayersLoaded(holder->result);
}
