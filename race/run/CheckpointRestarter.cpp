/*
 * Turns a rewind request into a paid rewind, a full restart or a panel, and plays the rewind as
 * one routine. A request passes through the strategy chosen in awake, which may call back into
 * RestartLaunch; that checks the checkpoint, takes the booster and starts Rewind. Rewind blacks
 * the screen out, puts the run's systems and the car back, counts down with time frozen and
 * releases the car. The stored pose, velocity and time must be set before a request, and a full
 * restart stops the routine at any point.
 */
#include "race/run/CheckpointRestarter.h"

#include <string>

#include "core/localization/Localize.h"
#include "core/profile/PlayerInventory.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/Tutorial.h"
#include "progression/audio/LowpassController.h"
#include "progression/fuel/NoCheckpointsPanel.h"
#include "progression/quests/QuestProgressTracker.h"
#include "race/ghosts/ShadowsSpawner.h"
#include "race/run/TrackDataBus.h"
#include "race/run/TrackTimer.h"
#include "race/screens/FinishScreen.h"
#include "race/screens/PauseMenu.h"
#include "race/screens/RaceScoreController.h"
#include "engine/camera/VirtualCamera.h"
#include "vehicle/camera/CameraSwitch.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/Nitro.h"
#include "vehicle/run/PlayerSetup.h"
#include "vehicle/run/WarningMessage.h"

engine::Ptr<CheckpointRestarter> CheckpointRestarter::Instance;

namespace {

void FullRestart() {
  if (auto* setup = PlayerSetup::Instance.get()) setup->ResetStart();
}

// Looked up at each call rather than stored. The result is null while there is no PlayerSetup, so
// callers check it.
ResetVehicle* Resetter() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  return setup ? setup->GetResetter() : nullptr;
}

Tarvik::OndrimaVehicleController* RunCar() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  return setup ? setup->GetSVC() : nullptr;
}

WarningMessage* Warning() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  return setup ? setup->WM.get() : nullptr;
}

void SetActive(engine::GameObject* go, bool on) {
  if (go) go->setActive(on);
}

}  // namespace

// The callback is dropped unused. Boosters are taken in RestartLaunch, behind that callback, so a
// drift restart costs none.
void DriftCheckpointRestarter::Restart(const std::function<void()>&) { FullRestart(); }

// Only looks at the count; the booster itself is taken in RestartLaunch. With 1 left the rewind
// starts and leaves 0, and the next request opens the panel.
void DailyCheckpointRestarter::Restart(const std::function<void()>& restartLaunch) {
  // A count of 0 or below is no booster.
  if (PlayerInventory::GetBoosterAmount(BoosterType::Rewind) > 0) {
    restartLaunch();
    return;
  }
  NoCheckpointsPanel* panel = _ncPanel ? _ncPanel() : nullptr;
  if (!panel) {
    engine::Log::error("CheckpointRestarter: the fast race has no no-checkpoints panel; a full restart instead");
    FullRestart();
    return;
  }
  panel->Open([] { FullRestart(); });
}

// The strategy is chosen once, here, so the run record must be filled before the component wakes.
// A later change to the record has no effect on it.
void CheckpointRestarter::awake() {
  Instance = this;
  handleMessage("OnLocalize", [this](const engine::MessageArgs&) { OnLocalize(); });
  const TrackData& run = TrackDataBus::Instance().Data;
  // Fast races whatever the track type; a track open to every type rewinds as a race.
  if (run.TrackLoaderCaller == TrackLoaderCaller::Daily)
    _restarter = std::make_unique<DailyCheckpointRestarter>([this] { return _ncPanel.get(); });
  else if (run.CustomData.TrackType == TrackType::Drift)
    _restarter = std::make_unique<DriftCheckpointRestarter>();
  else
    _restarter = std::make_unique<RaceCheckpointRestarter>();
}

void CheckpointRestarter::start() { startRoutine(SubscribeToResets(this), "SubscribeToResets"); }

void CheckpointRestarter::onDestroy() {
  // The tween writes to the blackout image from outside the routine, so it is ended separately.
  _blackoutTween.kill();
  if (Instance.get() == this) Instance = nullptr;
}

engine::Routine CheckpointRestarter::SubscribeToResets(CheckpointRestarter* self) {
  // The car set-up may come later than this component, so the subscription waits until both it and
  // its resetter exist.
  co_await engine::waitUntil([] { return PlayerSetup::Instance && PlayerSetup::Instance->GetResetter(); });
  // A full restart stops a rewind under way.
  PlayerSetup::Instance->GetResetter()->OnBeforeReset.subscribe(*self, [self] { self->_restart.stop(); });
}

engine::Transform* CheckpointRestarter::LastCpnt() const {
  // The checkpoint is held by its object through an engine pointer, so one that has been destroyed
  // reads as none instead of leaving a dangling transform.
  auto* checkpoint = _lastCheckpoint.get();
  return checkpoint ? &checkpoint->transform() : nullptr;
}

void CheckpointRestarter::SetLastCpnt(engine::Transform* checkpoint) {
  _lastCheckpoint = checkpoint ? &checkpoint->gameObject() : nullptr;
}

void CheckpointRestarter::RestartFromCheckpoint(bool free) {
  // Past the finish line a rewind would cut the run's recorded ghost back to its checkpoint.
  if (FinishScreen::TrackFinished) return;
  if (!_restarter) {
    engine::Log::warning("CheckpointRestarter: this run has no rewind");
    return;
  }
  // The callback holds an engine pointer, not a bare this, so a call after the component is gone
  // does nothing.
  engine::Ptr<CheckpointRestarter> self(this);
  _restarter->Restart([self, free] {
    if (CheckpointRestarter* r = self.get()) r->RestartLaunch(free);
  });
}

void CheckpointRestarter::RestartLaunch(bool free) {
  // Checked before any payment, so a request without a checkpoint restarts the run and keeps the
  // boosters.
  if (!LastCpnt()) {
    FullRestart();
    return;
  }
  // Until the tutorial is finished each rewind is free, whatever the count; after it, only
  // requests marked free are.
  if (Tutorial::IsTutorialFinished() && !free) {
    const int boosters = PlayerInventory::GetBoosterAmount(BoosterType::Rewind);
    if (boosters <= 0) {  // a count below 0 is none as well
      if (WarningMessage* warning = Warning()) warning->Open(WarningMessageType::NoRewind);
      return;
    }
    PlayerInventory::SetBoosterAmount(BoosterType::Rewind, boosters - 1);
  }
  // A new rewind replaces one under way, so two routines never move the car or count on the same
  // label.
  _restart.stop();
  _restart = startRoutine(Rewind(this), "Rewind");
}

void CheckpointRestarter::FadeBlackout(float alpha) {
  // Ends the earlier fade first, or the two would write different alphas to the same image.
  _blackoutTween.kill();
  engine::Image* image = _blackout.get();
  if (!image) return;
  engine::Ptr<engine::Image> target(image);
  // Runs on unscaled time because the countdown freezes the game during the fade back. That fade
  // begins at 0.25 s and needs until about 0.5 s, while time stops at about 0.3 s; on scaled time
  // the screen would stay partly dark through the count.
  _blackoutTween = engine::Tweens::alphaTo(
                       [target] { return target.get() ? target->color : engine::Color::clear(); },
                       [target](engine::Color c) {
                         if (auto* i = target.get()) i->color = c;
                       },
                       alpha, kBlackoutSeconds)
                       .setUnscaled()
                       .setOwner(image->gameObject());
}

void CheckpointRestarter::SetScreen(bool countdown) {
  SetActive(_chpTimerText ? &_chpTimerText->gameObject() : nullptr, countdown);
  SetActive(_block ? &_block->gameObject() : nullptr, countdown);
}

void CheckpointRestarter::ShowHint(int rewinds) {
  if (_cpntsLeftText) _cpntsLeftText->text = Localize::Format("checkpoints_left", rewinds);
  SetActive(_cpntsLeftObject.get(), true);
}

void CheckpointRestarter::HideHint() { SetActive(_cpntsLeftObject.get(), false); }

// Runs once, when the screen is black. The checkpoint event goes out before the clock is set back,
// so its listeners can still read the time the run had reached.
void CheckpointRestarter::PostBlackout() {
  if (ResetVehicle* r = Resetter()) r->OnCheckpointRestart.invoke();
  if (TrackTimer* clock = TrackTimer::Instance.get()) {
    // Stopped as well as set, so the clock stays at the crossing time until PostCountdown starts
    // it again.
    clock->SetTimer(false);
    clock->SetTimerValue(LastCrossedTime);
  }
  if (RaceScoreController* standings = RaceScoreController::Instance.get())
    if (engine::Transform* checkpoint = LastCpnt()) standings->ShowDeltas(checkpoint->position());
  if (CameraSwitch* cameras = CameraSwitch::Instance.get()) cameras->SetCameraToStart(true);
  LowpassController::Instance().SwitchMasterSound(false, kSoundSeconds);
  QuestProgressTracker::RecordAction(QuestAction::use_rewind);
  if (Tarvik::OndrimaVehicleController* svc = RunCar(); svc && svc->GetSlider()) svc->GetSlider()->setValue(0);
  SetActive(_chpTimerText ? &_chpTimerText->gameObject() : nullptr, true);
  // Read after the payment, so this is what remains. Paying with the last booster gives 0 here:
  // the warning shows in place of the hint, and the rewind still goes on.
  const int rewinds = PlayerInventory::GetBoosterAmount(BoosterType::Rewind);
  if (rewinds <= 0) {
    if (WarningMessage* warning = Warning()) warning->Open(WarningMessageType::NoRewind);
  } else {
    ShowHint(rewinds);
  }
  if (ShadowsSpawner* ghosts = ShadowsSpawner::Instance.get()) ghosts->RewriteStartTimeInShadows();
  if (PlayerSetup* setup = PlayerSetup::Instance.get(); setup && setup->Nitro) setup->Nitro->ResetNitro();
}

// Undoes the freeze at "GO": time, clock, camera and sound first, then the car.
void CheckpointRestarter::PostCountdown() {
  engine::Time::setTimeScale(1);
  if (TrackTimer* clock = TrackTimer::Instance.get()) clock->SetTimer(true);
  if (CameraSwitch* cameras = CameraSwitch::Instance.get()) cameras->SetCameraToStart(false);
  LowpassController::Instance().SwitchMasterSound(true, kSoundSeconds);
  // The car leaves with the speed it had at the checkpoint, without spin.
  if (Tarvik::OndrimaVehicleController* svc = RunCar()) {
    // The kinematic hold set in Rewind ends before the velocity is given, so the speed goes to a
    // body that physics moves again.
    if (engine::Rigidbody* rb = svc->rb) {
      rb->setKinematic(false);
      rb->setVelocity(LastVel);
      rb->setAngularVelocity(engine::Vector3::zero());
    }
  }
}

// The steps take 0.25 s to black, 0.05 s of standing, three counts of 0.5 s and 0.5 s of "GO",
// about 2.3 s plus a frame when nothing pauses. The resetting flag is up from the first step until
// "GO".
engine::Routine CheckpointRestarter::Rewind(CheckpointRestarter* self) {
  if (ResetVehicle* r = Resetter()) r->IsResettingFromCheckpoint = true;
  SetActive(self->_block ? &self->_block->gameObject() : nullptr, true);
  self->FadeBlackout(1);
  co_await engine::waitSeconds(kBlackoutSeconds);

  // The screen is black: the clock, the ghosts, the cameras and the controls go back with the car.
  self->FadeBlackout(0);
  self->PostBlackout();
  co_await engine::endOfFrame();

  if (Tarvik::OndrimaVehicleController* svc = RunCar()) {
    if (engine::Rigidbody* rb = svc->rb) {
      // Held kinematic from here to "GO", so neither gravity nor contacts move the car off the
      // stored pose.
      rb->setKinematic(true);
      rb->setPosition(self->LastPos);
      rb->setRotation(self->LastRot);
    }
    svc->ResetBodyMeshTransfrom();
  }
  co_await engine::waitSeconds(kTeleportSeconds);

  // "3", "2", "1" with the game frozen; a pause holds the count where it is.
  for (int n = 0;;) {
    // n is the number of finished steps: 0 shows "3", 1 shows "2", 2 shows "1", and 3 means that
    // the count is over.
    if (n == 3) {
      if (self->_chpTimerText) self->_chpTimerText->text = "GO";
      self->PostCountdown();
      if (ResetVehicle* r = Resetter()) r->IsResettingFromCheckpoint = false;
      co_await engine::waitSeconds(kEndSeconds);
      break;
    }
    // Checked before time is touched, so the count leaves the time scale alone while the pause
    // menu is open.
    if (PauseMenu::IsPaused) {
      co_await engine::nextFrame();
      continue;
    }
    // Set again at each step, because the time scale may have changed while the game was paused.
    if (engine::Time::timeScale() != 0) engine::Time::setTimeScale(0);
    // Sound that is not yet down at the muffled cutoff goes there at once, without a fade.
    if (LowpassController::Instance().GetCuttoff() > LowpassController::kMuffledCutoff)
      LowpassController::Instance().SwitchMasterSound(false, 0);
    if (self->_chpTimerText) self->_chpTimerText->text = std::to_string(3 - n);
    // Waits in real time, since a wait in game time would never end at time scale 0.
    co_await engine::waitRealSeconds(kCountdownStepSeconds);
    // A step that ends during a pause does not count. If the pause comes 0.3 s into "2", then "2"
    // is shown for a full 0.5 s again after it.
    if (!PauseMenu::IsPaused) ++n;
  }

  self->SetScreen(false);
  self->HideHint();
  if (WarningMessage* warning = Warning()) warning->Close();
}

void CheckpointRestarter::OnLocalize() {
  // A hidden hint is left alone, since ShowHint would also make it visible.
  if (!_restart.running() || !_cpntsLeftObject || !_cpntsLeftObject->activeSelf()) return;
  ShowHint(PlayerInventory::GetBoosterAmount(BoosterType::Rewind));
}

// The last checkpoint is not cleared here; that takes SetLastCpnt with null.
void CheckpointRestarter::Reset() {
  LastPos = engine::Vector3::zero();
  LastVel = engine::Vector3::zero();
  LastRot = engine::Quaternion::identity();
  LastCrossedTime = 0;
  SetScreen(false);
  HideHint();
  // Ended before the alpha is cleared, or a fade still running would darken the screen again.
  _blackoutTween.kill();
  if (engine::Image* image = _blackout.get()) image->color.a = 0;
  SetActive(_restartCount.get(), false);
  SetActive(_restartBlock.get(), false);
  // The button has to wait a whole interval again before its first glow after a reset.
  _glowTimeCount = 0;
  if (engine::Animator* glow = _glowAm.get()) {
    glow->stop();
    glow->gameObject().setActive(false);
  }
}

void CheckpointRestarter::DisableScript() {
  // Cleared at once, so that lookups find no component from here on, whenever the destruction
  // itself takes place.
  if (Instance.get() == this) Instance = nullptr;
  _restart.stop();
  if (engine::Text* label = _chpTimerText.get())
    if (engine::Transform* parent = label->transform().parent())
      engine::GameObject::destroy(&parent->gameObject());
  engine::GameObject::destroy(this);
}

void CheckpointRestarter::update() {
  // Stops growing once the interval is reached. It counts scaled time, so a frozen game brings the
  // next glow no nearer.
  if (_glowTimeCount < _timeBwGlow) _glowTimeCount += engine::Time::deltaTime();
}

void CheckpointRestarter::PlayGlow() {
  if (_glowTimeCount < _timeBwGlow) return;
  _glowTimeCount = 0;
  ++_glows;
  if (engine::Animator* glow = _glowAm.get()) {
    // Activated before the trigger, because Reset leaves the glow's object inactive.
    glow->gameObject().setActive(true);
    glow->setTrigger("Glow");
  }
}
