#include "race/screens/RaceScoreController.h"

#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<RaceScoreController> RaceScoreController::Instance;

void RaceScoreController::awake() { Instance = this; }

void RaceScoreController::CreateEntries() {
  _build.stop();
  _entriesBuilt = false;
  _build = startRoutine(Build(this), "CreateEntries");
}

engine::Routine RaceScoreController::Build(RaceScoreController* self) {
  switch (TrackDataBus::Instance().Data.TrackLoaderCaller) {
    case TrackLoaderCaller::Daily:
      co_await engine::waitUntil([] { return SaveLoadSystem::LoadedPlayers || SaveLoadSystem::MedalsRequirments; });
      break;
    case TrackLoaderCaller::CustomTracks:
      co_await engine::waitUntil([] { return SaveLoadSystem::LoadedPlayers.has_value(); });
      break;
    default:
      co_await SaveLoadSystem::GetTrackMedalsRequirments();
      co_await engine::waitUntil([] { return SaveLoadSystem::SavedRun.has_value(); });
      break;
  }
  self->_entriesBuilt = true;
}

void RaceScoreController::EmptyEntries() {}

void RaceScoreController::ShowCurrentDriftScore(int score) { (void)score; }

void RaceScoreController::ShowDeltas(const engine::Vector3& position) { (void)position; }
