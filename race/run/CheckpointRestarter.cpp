#include "race/run/CheckpointRestarter.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/Time.h"

#include "core/profile/PlayerInventory.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "progression/Tutorial.h"
#include "race/ghosts/ShadowsSpawner.h"
#include "race/run/TrackDataBus.h"
#include "race/run/TrackTimer.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<CheckpointRestarter> CheckpointRestarter::Instance;

namespace {

void FullRestart() {
  if (auto* setup = PlayerSetup::Instance.get()) setup->ResetStart();
}

}  // namespace

void DriftCheckpointRestarter::Restart(const std::function<void()>&) { FullRestart(); }

void CheckpointRestarter::awake() {
  Instance = this;
  const TrackData& run = TrackDataBus::Instance().Data;
  if (run.TrackLoaderCaller == TrackLoaderCaller::Daily) return;  // fast races: the rewind boosters' panel decides
  if (run.CustomData.TrackType == TrackType::Drift) _restarter = std::make_unique<DriftCheckpointRestarter>();
  else if (run.CustomData.TrackType == TrackType::Race) _restarter = std::make_unique<RaceCheckpointRestarter>();
}

void CheckpointRestarter::start() { startRoutine(SubscribeToResets(this), "SubscribeToResets"); }

engine::Routine CheckpointRestarter::SubscribeToResets(CheckpointRestarter* self) {
  co_await engine::waitUntil([] { return PlayerSetup::Instance && PlayerSetup::Instance->GetResetter(); });
  // A full restart stops a rewind under way.
  PlayerSetup::Instance->GetResetter()->OnBeforeReset.subscribe(*self, [self] { self->_restart.stop(); });
}

engine::Transform* CheckpointRestarter::LastCpnt() const {
  auto* checkpoint = _lastCheckpoint.get();
  return checkpoint ? &checkpoint->transform() : nullptr;
}

void CheckpointRestarter::SetLastCpnt(engine::Transform* checkpoint) {
  _lastCheckpoint = checkpoint ? &checkpoint->gameObject() : nullptr;
}

void CheckpointRestarter::RestartFromCheckpoint(bool free) {
  if (!_restarter) {
    engine::Log::warning("CheckpointRestarter: this run has no rewind");
    return;
  }
  _restarter->Restart([this, free] { RestartLaunch(free); });
}

void CheckpointRestarter::RestartLaunch(bool free) {
  if (!LastCpnt()) {
    FullRestart();
    return;
  }
  if (Tutorial::IsTutorialFinished() && !free) {
    int boosters = PlayerInventory::GetBoosterAmount(BoosterType::Rewind);
    if (boosters == 0) return;
    PlayerInventory::SetBoosterAmount(BoosterType::Rewind, boosters - 1);
  }
  _restart.stop();
  _restart = startRoutine(Rewind(this), "Rewind");
}

engine::Routine CheckpointRestarter::Rewind(CheckpointRestarter* self) {
  auto resetter = [] {
    PlayerSetup* setup = PlayerSetup::Instance.get();
    return setup ? setup->GetResetter() : nullptr;
  };
  auto car = [] {
    PlayerSetup* setup = PlayerSetup::Instance.get();
    return setup ? setup->GetSVC() : nullptr;
  };
  if (ResetVehicle* r = resetter()) r->IsResettingFromCheckpoint = true;
  co_await engine::waitSeconds(kBlackoutSeconds);

  // The screen is black: the ghosts, the clock and the controls go back with the car.
  if (ResetVehicle* r = resetter()) r->OnCheckpointRestart.invoke();
  if (ShadowsSpawner* ghosts = ShadowsSpawner::Instance.get()) ghosts->RewriteStartTimeInShadows();
  if (TrackTimer* clock = TrackTimer::Instance.get()) {
    clock->SetTimer(false);
    clock->SetTimerValue(self->LastCrossedTime);
  }
  if (Tarvik::OndrimaVehicleController* svc = car(); svc && svc->GetSlider()) svc->GetSlider()->setValue(0);
  co_await engine::endOfFrame();

  if (Tarvik::OndrimaVehicleController* svc = car()) {
    if (engine::Rigidbody* rb = svc->rb) {
      rb->setKinematic(true);
      rb->setPosition(self->LastPos);
      rb->setRotation(self->LastRot);
    }
    svc->ResetBodyMeshTransfrom();
  }
  co_await engine::waitSeconds(0.05f);

  // "3", "2", "1" with the game frozen.
  for (int n = 0; n < 3; ++n) {
    if (engine::Time::timeScale() != 0) engine::Time::setTimeScale(0);
    co_await engine::waitRealSeconds(kCountdownStepSeconds);
  }

  // "GO": the car leaves with the speed it had at the checkpoint, without spin.
  engine::Time::setTimeScale(1);
  if (TrackTimer* clock = TrackTimer::Instance.get()) clock->SetTimer(true);
  if (Tarvik::OndrimaVehicleController* svc = car()) {
    if (engine::Rigidbody* rb = svc->rb) {
      rb->setKinematic(false);
      rb->setVelocity(self->LastVel);
      rb->setAngularVelocity(engine::Vector3::zero());
    }
  }
  if (ResetVehicle* r = resetter()) r->IsResettingFromCheckpoint = false;
  co_await engine::waitSeconds(0.5f);
}

void CheckpointRestarter::Reset() {
  LastPos = engine::Vector3::zero();
  LastVel = engine::Vector3::zero();
  LastRot = engine::Quaternion::identity();
  LastCrossedTime = 0;
  if (auto* counter = _restartCount.get()) counter->setActive(false);
  if (auto* glow = _glow.get()) glow->setActive(false);
  _glowTimeCount = 0;
}

void CheckpointRestarter::update() {
  if (_glowTimeCount < _timeBwGlow) _glowTimeCount += engine::Time::deltaTime();
}

void CheckpointRestarter::PlayGlow() {
  if (_glowTimeCount < _timeBwGlow) return;
  _glowTimeCount = 0;
  ++_glows;
  if (auto* glow = _glow.get()) {
    glow->setActive(true);
    if (auto* animator = glow->getComponent<engine::Animator>()) animator->setTrigger("Glow");
  }
}

void CheckpointRestarter::DisableScript() {
  if (Instance.raw() == this) Instance.reset();
  engine::GameObject::destroy(this);
}
