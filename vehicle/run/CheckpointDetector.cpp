/*
 * Handles a trigger contact with a checkpoint that is not yet stopped. It stops the checkpoint,
 * announces its position and crossed time to listeners, sound and ghosts, then stores the car's
 * pose, velocity and time in the restarter as the place to resume from.
 */
#include "vehicle/run/CheckpointDetector.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "progression/Tutorial.h"
#include "race/ghosts/ShadowsSpawner.h"
#include "race/run/CheckpointRestarter.h"
#include "race/run/CheckpointTimer.h"
#include "vehicle/effects/CarAudio.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<CheckpointDetector> CheckpointDetector::Instance;

void CheckpointDetector::awake() { Instance = this; }

void CheckpointDetector::onTriggerEnter(engine::Collider& other) {
  auto* checkpoint = other.gameObject().getComponent<CheckpointTimer>();
  // Once per attempt: a crossed checkpoint stays frozen until the next full restart.
  if (!checkpoint || checkpoint->IsStoped()) return;
  auto* setup = PlayerSetup::Instance.get();
  // While the car is being put back at a checkpoint, contacts must not count as crossings or
  // overwrite the stored restart state.
  if (setup && setup->GetResetter() && setup->GetResetter()->IsResettingFromCheckpoint) return;

  // Marked before the listeners run, so a repeated contact ends at the check above.
  checkpoint->SetStoped(true);
  const float crossed = checkpoint->GetCrossedTime();
  OnCheckpointEnter.invoke(checkpoint->transform().position());
  OnCheckpointEnterTime.invoke(crossed);
  if (auto* audio = CarAudio::Instance.get()) audio->Play(CarClipType::Checkpoint);
  if (auto* ghosts = ShadowsSpawner::Instance.get()) ghosts->WriteShadowsTimes();

  if (auto* restarter = CheckpointRestarter::Instance.get()) {
    const engine::Transform& self = transform();
    restarter->SetLastCpnt(&checkpoint->transform());
    // The restart point comes from this object's own pose, moved forward by kRewindAhead, not from
    // the checkpoint's.
    restarter->LastPos = self.position() + self.forward() * kRewindAhead;
    restarter->LastRot = self.rotation();
    auto* body = gameObject().getComponentInParent<engine::Rigidbody>();
    // Without a rigidbody here or in a parent, the stored velocity is zero.
    restarter->LastVel = body ? body->velocity() : engine::Vector3::zero();
    restarter->LastCrossedTime = crossed;
    if (Tutorial::IsTutorialFinished()) {
      if (auto* counter = restarter->GetRestartCount()) counter->setActive(true);
    }
  }
}
