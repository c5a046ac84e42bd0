#include "race/screens/FinishScreen.h"

#include "core/services/Sharing.h"
#include "core/startup/LoadingScreen.h"
#include "engine/base/Log.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/Tutorial.h"
#include "progression/quests/QuestProgressTracker.h"
#include "race/records/RunResultsWriter.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

bool FinishScreen::TrackFinished = false;
bool FinishScreen::ShowingScreen = false;
engine::Ptr<FinishScreen> FinishScreen::Instance;

void FinishScreen::awake() { Instance = this; }

void FinishScreen::onDisable() { ShowingScreen = false; }

void FinishScreen::onDestroy() {
  if (Instance.raw() == this) Instance.reset();
  TrackFinished = false;
  ShowingScreen = false;
}

engine::Routine FinishScreen::ShowScreen(std::function<void()> restartFunc, float curResults) {
  return Entry(this, std::move(restartFunc), curResults);
}

namespace {
void setCarInput(bool on) {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  if (!setup) return;
  if (auto* svc = setup->GetSVC()) svc->CanDrive = on;
  if (auto* brain = setup->GetBrain()) brain->setEnabled(on);
}
}  // namespace

// Runs on the caller's component, so it reaches its own screen through a handle that empties with it.
engine::Routine FinishScreen::Entry(engine::Ptr<FinishScreen> self, std::function<void()> restartFunc, float curResults) {
  if (auto* blur = self ? self->_blur.get() : nullptr) blur->setEnabled(true);
  if (self) self->_curResults = curResults;
  // The car stops taking input and the camera stops following; the muffle comes with the mixer levels.
  setCarInput(false);
  co_await engine::waitSeconds(kWaitBeforeResults);
  if (!self) co_return;
  if (engine::KeyValueStore::global().getInt(Tutorial::kFinishedKey, 0) == 0) {
    if (Tutorial* tutorial = Tutorial::Instance.get()) tutorial->FinishTutorial(true);
    self->MenuNoInter();
    co_return;
  }
  ShowingScreen = true;
  self->ShowParts(true);
  if (engine::GameObject* duel = self->_shareDuelBtn.get())
    duel->setActive(TrackDataBus::Instance().Data.TrackMenuCaller != MenuCaller::Editor);
  QuestProgressTracker::RecordAction(QuestAction::race_tracks);
  SaveLoadSystem::CurrentRun.Record = curResults;
  RunResultsWriter::WriteCar(SaveLoadSystem::CurrentRun, TrackDataBus::Instance().Data.CarBus.CarPrefab);
  self->_restartFunc = std::move(restartFunc);
  // Keeps the better of the stored best and this run, writes its file and sends a better run.
  SaveLoadSystem::Save();
}

void FinishScreen::ShowParts(bool shown) {
  for (auto& part : _finishScreenParts)
    if (engine::GameObject* go = part.get()) go->setActive(shown);
}

void FinishScreen::Restart() {
  ShowingScreen = false;
  ShowParts(false);
  if (auto* blur = _blur.get()) blur->setEnabled(false);
  setCarInput(true);
  if (_restartFunc) _restartFunc();
}

void FinishScreen::Menu() {
  if (LoadingScreen* screen = LoadingScreen::Instance.get()) screen->LoadMenuHere();
}

void FinishScreen::Duel() {
  if (ShareDuel* share = _shareDuel.get())
    share->CreateDuel();
  else
    engine::Log::error("FinishScreen: no duel share on the finish screen");
}

void FinishScreen::MenuNoInter() {
  TrackDataBus::Instance().Data.TrackID = -1;
  if (LoadingScreen* screen = LoadingScreen::Instance.get())
    screen->LoadMenuHere();
  else
    engine::Log::error("FinishScreen: no loading screen to go back to the menu");
}
