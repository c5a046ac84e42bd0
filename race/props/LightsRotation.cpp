/*
 * Starts a new pause and swing whenever the last sequence has ended, so the motion goes on without
 * a loop of its own.
 */
#include "race/props/LightsRotation.h"

#include "engine/base/Random.h"
#include "engine/scene/Transform.h"

void LightsRotation::start() { _startEulerAngles = transform().localRotation().eulerAngles(); }

void LightsRotation::update() {
  if (_tween.isActive() && _tween.isPlaying()) return;
  engine::Random& random = engine::Random::global();
  const float pause = random.range(_timeBetweenRotations.x, _timeBetweenRotations.y);
  // Offsets are added to the resting angles, not the current ones, so the light cannot wander off:
  // at rest on 30 degrees with _maxAngle 10, targets stay within 20 to 40.
  engine::Vector3 to = _startEulerAngles;
  to.x += random.range(-_maxAngle, _maxAngle);
  to.y += random.range(-_maxAngle, _maxAngle);
  to.z += random.range(-_maxAngle, _maxAngle);
  const float swing = random.range(_rotationSpeed.x, _rotationSpeed.y);
  engine::Sequence s = engine::Tweens::sequence();
  s.appendInterval(pause).append(
      engine::Tweens::localRotateTo(transform(), engine::Quaternion::euler(to), swing).setEase(engine::Ease::Linear));
  _tween = s;
}
