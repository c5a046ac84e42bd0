#pragma once
// A swinging light: after a random pause it turns to a random angle around its resting pose, again and
// again, with random swing times.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class LightsRotation : public engine::Component {
 public:
  float _maxAngle = 10;                              // degrees either way, per axis
  engine::Vector2 _rotationSpeed = {0.5f, 1.5f};     // the shortest and longest swing, seconds
  engine::Vector2 _timeBetweenRotations = {0, 0.5f};  // the shortest and longest pause, seconds

  template <class V>
  void fields(V& v) {
    v("_maxAngle", _maxAngle);
    v("_rotationSpeed", _rotationSpeed);
    v("_timeBetweenRotations", _timeBetweenRotations);
  }

  engine::Vector3 StartEulerAngles() const { return _startEulerAngles; }
  const engine::Tween& Swing() const { return _tween; }

  void start() override;
  void update() override;
  void onDestroy() override { _tween.kill(); }

 private:
  engine::Vector3 _startEulerAngles;
  engine::Tween _tween;
};
