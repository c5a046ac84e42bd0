/*
 * Turns a finished run into the new state of the personal best: compare, upload if better, attach
 * the ghost, replace the best, write the file. Save drives these steps, SaveRecordToServer chooses
 * the owner and version by kind of track, and Send builds the request. Ghost and nitro texts come
 * from the live recorder, so Save must run while it still holds this run; without a recorder the
 * run is still judged and kept, with an empty ghost text. An upload that is skipped does not stop
 * the local save.
 */
#include "race/records/ShadowSaver.h"

#include <algorithm>

#include "core/server/ServerScript.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "engine/base/Log.h"
#include "race/ghosts/ShadowDataConverter.h"
#include "race/ghosts/ShadowRunnerRecorder.h"
#include "race/run/TrackDataBus.h"

bool ShadowSaver::SavePersonalRecord(const ShadowSaveData& data) {
  // No stored run and a stored record of 0 mean the same, so a first finish is better whatever its
  // time or score.
  const float stored = data.SavedRun ? data.SavedRun->Record : 0.0f;
  if (stored == 0) return true;
  if (data.TrackType == TrackType::Race) return data.CurrentRun.Record < stored;
  return data.CurrentRun.Record > stored;
}

TrackSaveRun ShadowSaver::Save(std::optional<TrackSaveRun>& SavedRun, ShadowSaveData data) {
  ShadowRunnerRecorder* recorder = ShadowRunnerRecorder::instance.get();
  if (recorder) data.NitroUses = recorder->CollectNitroUseStr();
  const bool better = SavePersonalRecord(data);
  if (better) {
    std::vector<std::uint8_t> ghost;
    if (recorder) {
      const auto& bytes = recorder->GetShadowBytes();
      // The array can be longer than the recording, so it is cut at dataPos; the clamp keeps the
      // cut inside the array.
      auto written = static_cast<std::size_t>(std::clamp<int>(recorder->dataPos, 0, static_cast<int>(bytes.size())));
      ghost.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(written));
    }
    SaveRecordToServer(data, ghost);
    data.CurrentRun.EntryRole = EntryRole::Record;
  } else {
    // SavedRun has a value here: without one the stored record would be 0 and the run would have
    // counted as better.
    data.SavedRun->EntryRole = EntryRole::Record;
  }
  if (recorder) {
    data.CurrentRun.ShadowData = recorder->GhostText();
  } else {
    data.CurrentRun.ShadowData.clear();
  }
  // Copied after the role and the ghost text are set, so that the best and its file carry both.
  if (better) data.SavedRun = data.CurrentRun;
  SavedRun = data.SavedRun;
  // Fast-race runs never write a file; a best from the login's table is left for the server to give whole.
  const bool keepTableBest = !better && data.SavedRunFromTable;
  if (data.Caller != TrackLoaderCaller::Daily && !keepTableBest && data.SaveFileMethod)
    data.SaveFileMethod(*SavedRun, data.SavePath);
  return data.CurrentRun;
}

void ShadowSaver::SaveRecordToServer(const ShadowSaveData& data, const std::vector<std::uint8_t>& sData) {
  if (data.MenuCaller != MenuCaller::Carrier) return;
  if (data.Caller == TrackLoaderCaller::CustomTracks)
    SendFromCustomTracks(data, sData);
  else
    SendFromLocalTracks(data, sData);
}

void ShadowSaver::SendFromLocalTracks(const ShadowSaveData& data, const std::vector<std::uint8_t>& sData) {
  Send(data, sData, "0", "0");
}

void ShadowSaver::SendFromCustomTracks(const ShadowSaveData& data, const std::vector<std::uint8_t>& sData) {
  // A duel link can open a built-in track: it has no owner and no version of a shared track.
  if (!TrackDataBus::Instance().Data.IsTrackFromServer) {
    Send(data, sData, "0", "0");
    return;
  }
  ServerTrackLoader::ServerTrackData track = ServerTrackLoader::GetLastSTD();
  Send(data, sData, track.Owner, track.TrackVersion);
}

void ShadowSaver::Send(const ShadowSaveData& data, const std::vector<std::uint8_t>& sData, const std::string& owner,
                       const std::string& version) {
  ServerScript* server = ServerScript::Instance.get();
  if (!server) {
    engine::Log::error("ShadowSaver: no server client; the better run is not sent");
    return;
  }
  const TrackSaveRun& run = data.CurrentRun;
  ServerFields fields;
  fields["id"] = std::to_string(ServerScript::PlayerID);
  fields["other"] = owner;
  fields["slot"] = data.TrackID;
  fields["v"] = version;
  fields["car"] = ShadowDataConverter::GetCarSkinInString(run.CarSkin);
  fields["rating"] = std::to_string(run.CarRating);
  const std::string mode = ShadowDataConverter::GetMode(data.Caller, data.TrackType);
  // The form depends on the track type: a race time of 65.43 goes out as 6543, a drift score of
  // 1234 as 1234.
  const auto record = ShadowDataConverter::GetRecordForServer(data.TrackType, run.Record);
  if (data.TrackType == TrackType::Race) {
    if (sData.empty()) {
      engine::Log::error("ShadowSaver: a race run without its ghost is not sent");
      return;
    }
    std::string ghost = ShadowDataConverter::GetZipedShadow(sData);
    // Nitro uses follow the packed ghost after an underscore, as in _12,30;55,70. Without any, the
    // underscore is left out too.
    if (data.NitroUses && !data.NitroUses->empty()) ghost += "_" + *data.NitroUses;
    fields["data"] = ghost;
    fields["len"] = record;
    fields["cp_len"] = ShadowDataConverter::GetCheckpointsString(run.Checkpoints);
    fields["mode"] = mode;
    server->Request(3, fields, ServerCallback([](const std::string&) {}));
  } else {
    fields["score"] = record;
    fields["m"] = mode;
    server->Request(303, fields, ServerCallback([](const std::string&) {}));
  }
}
