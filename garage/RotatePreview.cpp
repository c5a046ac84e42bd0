/*
 * Flies a camera rig between stations with tweens and, while no flight runs, eases it towards
 * angles set by dragging. Mover starts up to three tweens, two for rotations and one for the
 * position. When a rotation tween is killed, its angle is read back from the rig into the drag
 * state, so turning goes on from there. The x rotation tween doubles as the flag for a flight:
 * update leaves the rig alone while it is active.
 */
#include "garage/RotatePreview.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

engine::Ptr<RotatePreview> RotatePreview::Instance;

float RotatePreview::SignedAngle(float degrees) {
  // fmod keeps the sign of its input and gives a result inside (-360, 360), so one correction is
  // enough: 330 becomes -30, -190 becomes 170 and -180 becomes 180.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

void RotatePreview::awake() {
  Instance = this;
  _curXAngle = static_cast<float>(-_startAngle);
  Mover(_menuPos.get(), false);
}

void RotatePreview::ToPreview() { Mover(_garagePos.get(), true); }
void RotatePreview::FromPreview(bool anim) { Mover(_menuPos.get(), anim); }
void RotatePreview::ToCustomizationPreview() { Mover(_customizationPos.get(), true); }
void RotatePreview::ToUpgradePreview() { Mover(_upgradePos.get(), true); }

void RotatePreview::Mover(engine::GameObject* station, bool anim) {
  if (!station) return;
  const float duration = anim ? 1.0f : 0.0f;
  const engine::Vector3 angles = station->transform().eulerAngles();
  // The callbacks may run after this component or a rig object is gone, so they hold engine
  // pointers and test them before use.
  engine::Ptr<RotatePreview> self(this);
  // A new flight replaces one under way.
  _xRot.kill();
  _yRot.kill();
  _move.kill();
  if (auto* x = _camXObject.get()) {
    engine::Ptr<engine::GameObject> rig(x);
    _xRot = engine::Tweens::localRotateTo(x->transform(), engine::Quaternion::euler(0, 0, angles.z), duration)
                .onKill([self, rig] {
                  if (self && rig) self->_curXAngle = SignedAngle(rig->transform().localEulerAngles().z);
                });
  }
  if (auto* y = _camYObject.get()) {
    engine::Ptr<engine::GameObject> rig(y);
    _yRot = engine::Tweens::localRotateTo(y->transform(), engine::Quaternion::euler(0, angles.y, 0), duration)
                .onKill([self, rig] {
                  if (self && rig) self->_curYAngle = SignedAngle(rig->transform().localEulerAngles().y);
                });
  }
  if (auto* point = _camPoint.get())
    _move = engine::Tweens::moveTo(point->transform(), station->transform().position(), duration);
}

void RotatePreview::OnDrag(engine::Vector2 position) {
  if (_xRot.isActive()) {
    // A drag stops a flight where it stands; the angles come from the rig.
    _xRot.kill();
    _yRot.kill();
    return;
  }
  if (_prevX == 0) _prevX = position.x;
  if (_prevY == 0) _prevY = position.y;
  const float dt = engine::Time::deltaTime();
  const float maxStep = _maxSpeed;
  _curYAngle += engine::math::clamp(_acceleration * (position.x - _prevX) * dt, -maxStep, maxStep);
  // The step is limited first, then the sum: with the default limits, 28 plus a step of 5 gives
  // 30. The horizontal angle above has no such range.
  _curXAngle = engine::math::clamp(
      _curXAngle + engine::math::clamp(_acceleration * (position.y - _prevY) * dt, -maxStep, maxStep),
      static_cast<float>(_minAngle), static_cast<float>(_maxAngle));
  _prevX = position.x;
  _prevY = position.y;
}

void RotatePreview::update() {
  if (_xRot.isActive()) return;
  const float t = _lerpSpeed * engine::Time::deltaTime();
  if (auto* y = _camYObject.get())
    y->transform().setLocalRotation(
        engine::Quaternion::lerp(y->transform().localRotation(), engine::Quaternion::euler(0, _curYAngle, 0), t));
  if (auto* x = _camXObject.get())
    x->transform().setLocalRotation(
        engine::Quaternion::lerp(x->transform().localRotation(), engine::Quaternion::euler(0, 0, _curXAngle), t));
}
