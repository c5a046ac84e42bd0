/*
 * Spends one use of nitro and runs the boost until its time is up. UseNitro checks the race clock
 * and the stock, raises the running flag and starts the marks, sound, ghost record and icon. From
 * then on fixedUpdate pushes the car and counts the time on each physics step, and ResetNitro
 * returns everything to idle, whether the time ran out or a caller ends it early. Force, cap and
 * duration come from the car's handling set.
 */
#include "vehicle/run/Nitro.h"

#include "core/config/CarConfig.h"
#include "core/profile/PlayerInventory.h"
#include "engine/render/Effects.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "progression/Tutorial.h"
#include "progression/quests/QuestProgressTracker.h"
#include "race/ghosts/ShadowRunnerRecorder.h"
#include "race/run/CarStartTimer.h"
#include "vehicle/effects/CarAudio.h"
#include "vehicle/effects/WheelSkid.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/ConsumableIcon.h"
#include "vehicle/run/PlayerSetup.h"
#include "vehicle/run/WarningMessage.h"

namespace {
void NoNitroWarning() {
  if (PlayerSetup* setup = PlayerSetup::Instance.get())
    if (WarningMessage* wm = setup->WM.get()) wm->Open(WarningMessageType::NoNitro);
}

ShadowRunnerRecorder* Recorder() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  return setup ? setup->GetShadowRunnerRecorder() : nullptr;
}
}  // namespace

void Nitro::UseNitro() {
  CarStartTimer* timer = CarStartTimer::Instance.get();
  if (!timer || !timer->TimeWorking()) return;
  Tutorial* tutorial = Tutorial::Instance.get();
  if (tutorial && tutorial->TutorialActive) {
    if (_tutNitroUses <= 0) {
      NoNitroWarning();
      return;
    }
    --_tutNitroUses;
    _usingNitro = true;
    if (auto* button = _nitroButton.get()) button->setInteractable(false);
    // The allowance is not part of the inventory, so no inventory event announces the change and
    // the icon is told directly.
    if (auto* icon = _nitroIcon.get()) icon->UpdateAmount();
  } else {
    int count = PlayerInventory::GetBoosterAmount(BoosterType::Nitro);
    if (count <= 0) {
      NoNitroWarning();
      return;
    }
    _usingNitro = true;
    if (auto* button = _nitroButton.get()) button->setInteractable(false);
    PlayerInventory::SetBoosterAmount(BoosterType::Nitro, count - 1);
    QuestProgressTracker::RecordAction(QuestAction::use_nitro);
  }
  // The rear skids are fetched at the first use that finds a controller, then kept; without one
  // the next use tries again.
  if (!_skidsTaken)
    if (Tarvik::OndrimaVehicleController* svc = Tarvik::OndrimaVehicleController::Instance.get()) {
      auto rear = svc->GetWheelSkids();
      skids = {rear[0], rear[1]};
      _skidsTaken = true;
    }
  SetSkidsFull(true);
  if (ShadowRunnerRecorder* recorder = Recorder()) recorder->MarkUseOfNitro();
  if (CarAudio* audio = CarAudio::Instance.get()) audio->Play(CarClipType::Nitro);
  // Without a handling set the duration is 0: the icon goes idle on its next update and the first
  // physics step ends the nitro.
  if (auto* icon = _nitroIcon.get()) icon->Activate(_carConfig ? _carConfig->NitroTimer : 0);
}

void Nitro::SetSkidsFull(bool full) {
  for (auto& skid : skids)
    if (auto* s = skid.get()) s->MaxIntensity = full;
}

void Nitro::fixedUpdate() {
  if (!_usingNitro) return;
  Tarvik::OndrimaVehicleController* svc = Tarvik::OndrimaVehicleController::Instance.get();
  float dt = engine::Time::fixedDeltaTime();
  if (svc && _carConfig) {
    // Started only while the object is inactive, so the effect is not restarted on each step.
    if (engine::ParticleSystem* flames = svc->nitroEffect.get(); flames && !flames->gameObject().activeSelf()) {
      flames->gameObject().setActive(true);
      flames->play();
    }
    // Past the cap the nitro still shows, but pushes no more.
    if (svc->localVehicleVelocity.z - _carConfig->MaxSpeed <= _carConfig->NitroMaxSpeedAdd)
      svc->AddForceToCar(_carConfig->NitroBoostSpeed * dt);
    // Outside the speed test: with a top speed of 50 and an allowance of 10 the push stops above
    // 60, while the wider view stays.
    svc->fovMult = _carConfig->NitroFOVMultiplier;
  }
  _useTimer += dt;
  // A nitro shorter than 2 s never gets here in time; ResetNitro then ends the full marks.
  if (_useTimer >= kFullSkidSeconds) SetSkidsFull(false);
  if (!_carConfig || _useTimer >= _carConfig->NitroTimer) ResetNitro();
}

// Does not ask whether a nitro is running, so an early caller gets the same idle state. The spent
// use is not given back.
void Nitro::ResetNitro() {
  if (Tarvik::OndrimaVehicleController* svc = Tarvik::OndrimaVehicleController::Instance.get()) {
    svc->fovMult = 1;
    if (engine::ParticleSystem* flames = svc->nitroEffect.get()) {
      flames->gameObject().setActive(false);
      flames->stop();
    }
  }
  _usingNitro = false;
  _useTimer = 0;
  if (auto* button = _nitroButton.get()) button->setInteractable(true);
  SetSkidsFull(false);
  if (CarAudio* audio = CarAudio::Instance.get()) audio->Stop(CarClipType::Nitro);
  if (ShadowRunnerRecorder* recorder = Recorder()) recorder->MarkEndUseOfNitro();
  if (auto* icon = _nitroIcon.get()) icon->Deactivate();
}
