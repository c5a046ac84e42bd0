/*
 * Starts a built-in track by id: LoadTrackFromConfig checks the id, LoadDataToDataBus copies the
 * track's settings into the run record, and ServerTrackLoader then opens the scene. That order
 * matters, because the scene is picked from the biome in the record.
 */
#include "editor/sharing/LocalTrackLoader.h"

#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "race/run/TrackDataBus.h"

void LocalTrackLoader::LoadTrackFromConfig(const std::string& playerID, const std::string& trackID) {
  if (trackID.empty()) return;
  int id = 0;
  if (!engine::text::tryParse(trackID, id)) {
    engine::Log::error("LocalTrackLoader: the track id '" + trackID + "' is no number");
    return;
  }
  // Written after the id has parsed, so a bad id leaves the previous run record untouched.
  TrackDataBus::Instance().Data.DuelPlayerID = playerID;
  LoadDataToDataBus(id);
  ServerTrackLoader::LoadBiomeScene();
}

void LocalTrackLoader::LoadDataToDataBus(int trackID) {
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  std::string cupName;
  TrackType type{};
  BiomeType biome{};
  CarRatingLetter letter{};
  if (levels) {
    for (const LevelsList& cup : levels->LevelsLists)
      for (const LocalLevel& level : cup.Levels)
        if (level.TrackID == trackID) {  // the last match wins
          cupName = cup.Name;
          type = level.TrackType;
          biome = level.BiomeType;
          letter = level.CarRating;
        }
  }
  TrackData& run = TrackDataBus::Instance().Data;
  run.TrackID = trackID;
  run.TrackVersion = 0;
  if (levels) {
    auto files = levels->GetTrackFiles(trackID);
    // GetTrackFiles gives the track file first and the medal requirements second; a missing one
    // empties its field, so an earlier run's value does not remain.
    run.MedalRequirmentsFile = files[1] ? *files[1] : TextRef{};
    run.TrackName = files[0] ? files[0]->name() : std::string();
  }
  run.TrackListName = cupName;
  run.TrackMenuCaller = MenuCaller::Carrier;
  run.TrackLoaderCaller = TrackLoaderCaller::CustomTracks;
  run.SafeCustomData.CarRating = letter;
  run.CustomData.BiomeType = biome;
  run.CustomData.TrackType = type;
}
