/*
 * Runs a gate through its cycle of whole, shattered, hidden and whole again. Waking records the
 * pose of each piece that has a body; a routine then waits for the car's resetter and joins its
 * observers. A trigger entry on the car's layer swaps the intact child for the pieces, plays a
 * sound, scores, pushes the pieces and starts a delayed shrink for each. RepairPoints, called
 * through the observer, undoes all of that, and `_broken` keeps a second entry out until then.
 */
#include "race/props/DriftpointDestruction.h"

#include <algorithm>

#include "core/config/ConfigContainer.h"
#include "core/config/SoundsContainer.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Quality.h"
#include "engine/scene/GameObject.h"
#include "vehicle/GameLayers.h"
#include "vehicle/drift/DriftPointsCounter.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {

// Gives null when the child is absent, so callers test the result and a gate built without one of
// its two parts skips that step.
engine::GameObject* Child(const engine::Component& c, int index) {
  engine::Transform* t = c.transform().child(index);
  return t ? &t->gameObject() : nullptr;
}

// Looked up anew on each call instead of being stored. A null at any link of the chain, setup, car
// or counter, gives null, and the gate then breaks without scoring.
DriftPointsCounter* Scoring() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  Tarvik::OndrimaVehicleController* car = setup ? setup->GetSVC() : nullptr;
  return car ? car->DPC.get() : nullptr;
}

}  // namespace

void DriftpointDestruction::awake() {
  if (engine::GameObject* group = Child(*this, 1)) {
    for (int i = 0; i < group->transform().childCount(); ++i) {
      engine::Transform* piece = group->transform().child(i);
      auto* rb = piece->gameObject().getComponent<engine::Rigidbody>();
      // A child without a body is left out of all three lists together, so one index always means
      // the same piece in _pieces, _startPos and _startRot.
      if (!rb) continue;
      // Kinematic bodies ignore forces and gravity, so the pieces hold their pose until the gate
      // breaks.
      rb->setKinematic(true);
      _pieces.emplace_back(rb);
      _startPos.push_back(piece->localPosition());
      _startRot.push_back(piece->localRotation());
    }
  }
}

void DriftpointDestruction::start() { startRoutine(Register(this), "RegisterDriftpoint"); }

engine::Routine DriftpointDestruction::Register(DriftpointDestruction* self) {
  // The resetter may not exist yet when the gate starts, so registration waits for it.
  co_await engine::waitUntil([] { return PlayerSetup::Instance && PlayerSetup::Instance->GetResetter(); });
  PlayerSetup::Instance->GetResetter()->AddObserver(self);
  // Tells onDestroy that there is a registration to take back; a gate destroyed while still
  // waiting has none.
  self->_registered = true;
}

void DriftpointDestruction::onDestroy() {
  // Stopped here because the shrinks act on transforms of pieces that go away with the gate.
  for (engine::Tween& t : _tweens) t.kill();
  if (!_registered) return;
  if (PlayerSetup* setup = PlayerSetup::Instance.get(); setup && setup->GetResetter())
    setup->GetResetter()->RemoveObserver(this);
}

void DriftpointDestruction::PlaySound() {
  engine::AudioSource* source = _source.get();
  const auto* sounds = ConfigContainer::GetConfigFile<SoundsContainer>();
  const SoundsNamePair* set = sounds ? sounds->FindSet(kSounds) : nullptr;
  if (!source || !set || set->Clips.empty()) return;
  // The stack keeps growing while the multiplier is held at its top: past the series the last one plays.
  const DriftPointsCounter* scoring = Scoring();
  // With five clips `last` is 4: a stack of 0 plays clip 0, and a stack of 8 is held at clip 4.
  // Without a counter the first clip plays. The empty set was turned away above, so `last` is
  // never below 0.
  const int last = static_cast<int>(set->Clips.size()) - 1;
  const int index = std::clamp(scoring ? scoring->PointsStack : 0, 0, last);
  const AudioClipRef& ref = set->Clips[static_cast<std::size_t>(index)];
  source->setClip(std::dynamic_pointer_cast<engine::AudioClip>(engine::AssetTable::resolve(ref.path, ref.guid)));
  source->play();
}

void DriftpointDestruction::onTriggerEnter(engine::Collider& other) {
  // Once per repair: the car's several colliders on its layer all pass through.
  if (_broken || other.gameObject().layer() != GameLayers::CarBody) return;
  _broken = true;
  if (engine::GameObject* whole = Child(*this, 0)) whole->setActive(false);
  if (engine::GameObject* group = Child(*this, 1)) group->setActive(true);
  // The sound comes before the scoring because it reads PointsStack, which RegisterDriftpoint
  // raises. The first gate of a series thus plays clip 0.
  PlaySound();
  if (DriftPointsCounter* scoring = Scoring()) scoring->RegisterDriftpoint();

  const engine::Rigidbody* car = other.transform().root().gameObject().getComponent<engine::Rigidbody>();
  const float speed = car ? car->velocity().magnitude() : 0.0f;
  // Points from the collider to the gate, so pieces fly away from the car. It is not normalised: a
  // larger gap gives a stronger push, and a car at rest gives none, as speed is a factor.
  const engine::Vector3 from = transform().position() - other.transform().position();
  // Quality level 0 waits 1 s and level 2 waits 5 s, so debris stays longer at higher levels.
  const float wait = 2.0f * static_cast<float>(engine::QualitySettings::level()) + 1.0f;
  engine::GameObject& root = gameObject();
  for (const engine::Ptr<engine::Rigidbody>& p : _pieces) {
    engine::Rigidbody* piece = p.get();
    if (!piece) continue;
    piece->setKinematic(false);
    const int r = engine::Random::global().range(0, 3);
    piece->addForce((from + transform().up() * static_cast<float>(r)) * kPush * speed);
    // The callback runs seconds later, so it holds an engine::Ptr and tests it before use. Each
    // piece's sequence hides the whole gate at its end; repeating that changes nothing.
    engine::Ptr<engine::GameObject> hide(&root);
    engine::Sequence shrink = engine::Tweens::sequence();
    shrink.appendInterval(wait)
        .append(engine::Tweens::scaleTo(piece->transform(), engine::Vector3::zero(), kShrinkSeconds))
        .appendCallback([hide] {
          if (engine::GameObject* g = hide.get()) g->setActive(false);
        });
    _tweens.push_back(shrink);
  }
}

void DriftpointDestruction::RepairPoints() {
  gameObject().setActive(true);
  // The shrinks must stop before the scale is restored, or a running one would go on shrinking the
  // piece and later hide the repaired gate.
  for (engine::Tween& t : _tweens) t.kill();
  _tweens.clear();
  for (std::size_t i = 0; i < _pieces.size(); ++i) {
    engine::Rigidbody* piece = _pieces[i].get();
    if (!piece) continue;
    engine::Transform& t = piece->transform();
    t.setLocalScale(engine::Vector3::one());
    // Made kinematic before it is moved, so that physics no longer drives the piece when its
    // recorded local pose is written.
    piece->setKinematic(true);
    t.setLocalPosition(_startPos[i]);
    t.setLocalRotation(_startRot[i]);
  }
  if (engine::GameObject* group = Child(*this, 1)) group->setActive(false);
  if (engine::GameObject* whole = Child(*this, 0)) whole->setActive(true);
  _broken = false;
}
