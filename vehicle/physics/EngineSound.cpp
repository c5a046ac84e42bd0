/*
 * Moves one looping audio source toward a pitch and volume chosen from the car's speed, gear and
 * throttle. The gear component found at start supplies speed and thresholds; the controller,
 * looked up only when not a shadow, adds ground contact and throttle. Both values go through
 * moveTowards, so changes stay gradual.
 */
#include "vehicle/physics/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/physics/GearSystem.h"
#include "vehicle/physics/OndrimaVehicleController.h"

namespace Tarvik {

float EngineSound::TargetPitch(float minPitch, float maxPitch, float multiplier, float speed, int gear,
                               const std::array<int, 6>& gears) {
  // The gear indexes the table directly, so gear 1 reads the second entry, where gear 2 begins.
  // The clamp makes gear 6 read the last entry.
  float top = static_cast<float>(gears[static_cast<std::size_t>(std::clamp(gear, 0, 5))]);
  float reach = multiplier * std::fabs(speed);
  float share = top != 0 ? reach / top : (reach > 0 ? 1.0f : 0.0f);
  return minPitch + (maxPitch - minPitch) * engine::math::clamp01(share);
}

void EngineSound::start() {
  _gearSystem = gameObject().getComponentInParent<GearSystem>();
  if (!IsShadow) _svc = gameObject().getComponentInParent<OndrimaVehicleController>();
}

void EngineSound::fixedUpdate() {
  engine::AudioSource* source = engineSound.get();
  GearSystem* gears = _gearSystem;
  if (!source || !gears) return;
  float target = TargetPitch(minPitch, maxPitch, _m, gears->carSpeed, gears->currentGear, gears->gears);
  auto toward = [&](float to) { source->setPitch(engine::math::moveTowards(source->pitch(), to, kPitchStep)); };
  if (IsShadow) {
    toward(target);
    return;
  }
  OndrimaVehicleController* svc = _svc;
  if (!svc) return;
  if (svc->GroundedProperty() && svc->CanDrive) {
    toward(target);
  } else if (!FinishScreen::TrackFinished) {
    toward(svc->fakeAccelerationInput > 0 ? kFreeRevPitch : minPitch);
  }
  float volume = std::fabs(svc->accelerationInput) > 0.1f ? 1.0f : 0.5f;
  source->setVolume(engine::math::moveTowards(source->volume(), volume, kVolumeStep));
}

}  // namespace Tarvik
