/*
 * Runs the start of a race: puts the game's systems back, waits for the records and for Play,
 * counts 3, 2, 1 and hands over control at GO. StartTimer picks the countdown by kind of track;
 * both countdowns lock the run with SwitchGameSystems(true) and end in Release, which unlocks it
 * with false. They span many frames, so other systems are looked up when they are used, and a
 * missing one is skipped. What they wait for is held in static fields of SaveLoadSystem and in the
 * loading screen's TrackDataLoaded.
 */
#include "race/run/CarStartTimer.h"

#include <string>

#include "core/startup/LoadingScreen.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "race/ghosts/ShadowsSpawner.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/CheckpointRestarter.h"
#include "race/run/StartRace.h"
#include "race/run/TrackDataBus.h"
#include "race/run/TrackTimer.h"
#include "race/screens/RaceScoreController.h"
#include "race/screens/TutorialManager.h"
#include "race/screens/StartScreen.h"
#include "engine/camera/VirtualCamera.h"
#include "vehicle/camera/CameraSwitch.h"
#include "vehicle/camera/PlayerCameraRotation.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/effects/CarCollision.h"
#include "vehicle/effects/CarDamage.h"
#include "vehicle/run/Nitro.h"
#include "vehicle/run/WarningMessage.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<CarStartTimer> CarStartTimer::Instance;

namespace {
Tarvik::OndrimaVehicleController* car() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  return setup ? setup->GetSVC() : nullptr;
}

void setTrackDataLoaded() {
  if (LoadingScreen* screen = LoadingScreen::Instance.get()) screen->TrackDataLoaded = true;
}
}  // namespace

void CarStartTimer::awake() {
  Instance = this;
  PlayerSetup* setup = PlayerSetup::Instance.get();
  // The timer registers with both the set-up and its resetter, so both must exist first. If one is
  // missing, _registered is not set and onDestroy has nothing to undo.
  if (!setup || !setup->GetResetter()) {
    engine::Log::error("CarStartTimer: created before the car set-up; full restarts will not reach it");
    return;
  }
  setup->AddObserverToFinishes(this);
  setup->GetResetter()->AddObserver(this);
  _registered = true;
}

void CarStartTimer::onDestroy() {
  // Another timer may have taken Instance in the meantime; it is cleared only if it still refers
  // to this one.
  if (Instance.raw() == this) Instance.reset();
  PlayerSetup* setup = PlayerSetup::Instance.get();
  if (!_registered || !setup) return;
  if (ResetVehicle* resetter = setup->GetResetter()) resetter->RemoveObserver(this);
  // The entry has to go with the timer, or the set-up would keep a pointer to a destroyed object.
  std::erase(setup->Observers, static_cast<IResetObserver*>(this));
}

void CarStartTimer::start() { StartTimer(); }

void CarStartTimer::StartTimer() {
  // A new start can come in the middle of a countdown. Two running at once would both write the
  // label, and the older one would release the car too early.
  _startTimerCor.stop();
  switch (TrackDataBus::Instance().Data.TrackLoaderCaller) {
    case TrackLoaderCaller::Daily:
      _startTimerCor = startRoutine(DefaultCountdown(this, true), "StartTimer");
      break;
    case TrackLoaderCaller::CustomTracks:
      _startTimerCor = startRoutine(SharedTrackCountdown(this), "StartTimer");
      break;
    default:
      _startTimerCor = startRoutine(DefaultCountdown(this, false), "StartTimer");
      break;
  }
}

// True puts the run back to its beginning and locks it, false lets it go. The branches hold what
// happens in one direction; the lines after them flip the same switches both ways, so whatever
// must be off during the countdown belongs there.
void CarStartTimer::SwitchGameSystems(bool starting) {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  if (starting) {
    if (WarningMessage* warning = setup ? setup->WM.get() : nullptr) warning->Close();
    if (CarCollision* collision = CarCollision::Instance.get()) collision->Reset();
    if (PlayerCameraRotation* look = PlayerCameraRotation::Instance.get()) look->ResetCameras();
    if (CarDamage* damage = CarDamage::Instance) damage->Repair();
    if (ShadowsSpawner* ghosts = ShadowsSpawner::Instance.get()) ghosts->DeleteShadows();
    if (::Nitro* nitro = setup ? setup->Nitro.get() : nullptr) {
      nitro->ResetNitro();
      nitro->Reset();
    }
    SaveLoadSystem::InitCurrentRun();
    if (CheckpointRestarter* rewind = CheckpointRestarter::Instance.get()) rewind->Reset();
    if (RaceScoreController* standings = RaceScoreController::Instance.get()) standings->CreateEntries();
    if (TutorialManager* hints = _tm.get()) hints->Reset();
  } else {
    if (RaceScoreController* standings = RaceScoreController::Instance.get()) standings->EmptyEntries();
  }
  _timerWorking = !starting;
  // Ghosts come in at GO and not during the countdown; the call with true has deleted those of the
  // run before.
  if (!starting)
    if (ShadowsSpawner* ghosts = ShadowsSpawner::Instance.get()) ghosts->InitShadows();
  if (auto* speed = _speed.get()) speed->setActive(!starting);
  if (TrackTimer* clock = TrackTimer::Instance.get()) clock->SetTimer(!starting);
  if (auto* svc = car()) svc->CanDrive = !starting;
  if (CameraSwitch* cameras = CameraSwitch::Instance.get()) cameras->SetCameraToStart(starting);
}

void CarStartTimer::Label(const char* text) {
  StartRace* start = StartRace::Instance.get();
  if (engine::Text* label = start ? start->Timer.get() : nullptr) label->text = text;
}

void CarStartTimer::Blur(bool on) {
  if (auto* blur = _blur.get()) blur->setEnabled(on);
}

void CarStartTimer::OpenStartScreen() {
  StartScreen* screen = _startScreen ? _startScreen.get() : StartScreen::Instance.get();
  if (screen) screen->Open();
}

// Without a start screen the answer is false, so Release goes straight to the count and does not
// wait for a button that is not there.
bool CarStartTimer::NotPressedPlay() const {
  StartScreen* screen = _startScreen ? _startScreen.get() : StartScreen::Instance.get();
  return screen && screen->NotPressedPlay;
}

engine::Routine CarStartTimer::DefaultCountdown(CarStartTimer* self, bool daily) {
  self->SwitchGameSystems(true);
  co_await engine::nextFrame();
  if (!daily) self->Blur(true);
  // The reset left the car kinematic: it settles on the road while the start screen shows.
  if (auto* svc = car())
    if (auto* body = svc->getComponent<engine::Rigidbody>()) body->setKinematic(false);
  self->Label(kWaitingLabel);
  // A fast race starts with either other players' runs or the medal runs. The other runs need both
  // the medal runs and the stored best, but it is enough that these have a value: empty runs with
  // record 0 end the wait too.
  if (daily)
    co_await engine::waitUntil([] { return SaveLoadSystem::LoadedPlayers || SaveLoadSystem::MedalsRequirments; });
  else
    co_await engine::waitUntil([] { return SaveLoadSystem::MedalsRequirments && SaveLoadSystem::SavedRun; });
  setTrackDataLoaded();
  self->OpenStartScreen();
  co_await Release(self);
}

engine::Routine CarStartTimer::SharedTrackCountdown(CarStartTimer* self) {
  self->SwitchGameSystems(true);
  co_await engine::nextFrame();
  if (auto* svc = car())
    if (auto* body = svc->getComponent<engine::Rigidbody>()) body->setKinematic(false);
  self->Label(kWaitingLabel);
  LoadingScreen* screen = LoadingScreen::Instance.get();
  // The flag is set after the wait, so while it stays set a restart skips this block and does not
  // wait up to kSharedTrackWait again.
  if (!screen || !screen->TrackDataLoaded) {
    // Other players' runs may never come: the run starts without them.
    const float since = engine::Time::time();
    co_await engine::waitUntil(
        [since] { return SaveLoadSystem::LoadedPlayers || engine::Time::time() - since >= kSharedTrackWait; });
    setTrackDataLoaded();
  }
  self->OpenStartScreen();
  co_await Release(self);
}

// The shared last part of both countdowns. The labels 3, 2 and 1 stay for kStepSeconds each, and
// GO unlocks the run in the same step, so the player can drive three steps after Play.
engine::Routine CarStartTimer::Release(CarStartTimer* self) {
  co_await engine::waitWhile([self] { return self->NotPressedPlay(); });
  // Also reached by countdowns that never turned the blur on; turning it off again changes nothing
  // for them.
  self->Blur(false);
  static const char* const kSteps[] = {"3", "2", "1", "GO"};
  for (int i = 0; i < 4; ++i) {
    // The sound list may be shorter than the four steps or have empty places; such a step is
    // silent but still shows its label.
    if (auto* audio = self->_startAudio.get())
      if (i < static_cast<int>(self->_startSounds.size()) && self->_startSounds[i]) audio->playOneShot(self->_startSounds[i]);
    self->Label(kSteps[i]);
    if (i < 3)
      co_await engine::waitSeconds(kStepSeconds);
    else
      self->SwitchGameSystems(false);
  }
}
