/*
 * Dresses a showcase car in one decal after another while swinging its yaw between two angles.
 * start() creates the installers, fits the wheels and paints the first decal; from then on
 * ChangePaints schedules its own next run by message name, while the fixed update drives the swing
 * from the clock.
 */
#include "garage/DecalBannerSetup.h"

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "garage/PartFinder.h"
#include "garage/PartsInstaller.h"

DecalBannerSetup::DecalBannerSetup() { handleMessage("ChangePaints", [this](const engine::MessageArgs&) { ChangePaints(); }); }
DecalBannerSetup::~DecalBannerSetup() = default;

void DecalBannerSetup::start() {
  _installer = std::make_unique<ColorsInstaller>();
  _wInstaller = std::make_unique<WheelsInstaller>();
  PartFinder* car = _car.get();
  if (car) {
    engine::Vector3 angles = car->transform().eulerAngles();
    angles.y = _rotationYAngles.x;
    car->transform().setEulerAngles(angles);
    _startRot = angles;
    _curY = _rotationYAngles.x;
    _wInstaller->InstallDummy(*car, _wheels);
  }
  ChangePaints();
  // Comes last so that objects the installers may have added under this one get the layer too.
  ApplyWaterLayer(gameObject());
}

void DecalBannerSetup::ChangePaints() {
  PartFinder* car = _car.get();
  // Nothing to show: nothing shown, nothing scheduled.
  if (!car || _showcaseDecals.empty()) return;
  if (_curIndex < 0 || _curIndex >= static_cast<int>(_showcaseDecals.size())) _curIndex = 0;
  _installer->InstallDummy(*car, _showcaseDecals[static_cast<std::size_t>(_curIndex)], _paint);
  // Wraps to the start: with three decals, index 2 is followed by 0.
  _curIndex = (_curIndex + 1) % static_cast<int>(_showcaseDecals.size());
  invoke("ChangePaints", _paintChangeSpeed);
}

void DecalBannerSetup::RotateCar() {
  PartFinder* car = _car.get();
  if (!_rotateCar || !car) return;
  const float a = _rotationYAngles.x, b = _rotationYAngles.y;
  const float length = std::fabs(a - b);
  float f = 0;
  if (length > 0) {
    // Folds time into a back-and-forth sweep. With angles 12 and -12 the length is 24; at speed
    // 0.5, second 24 gives p 12 and yaw 0, second 48 gives yaw -12, and second 96 is back at 12.
    float p = std::fmod(engine::Time::time() * _rotationSpeed, 2 * length);
    if (p < 0) p += 2 * length;
    p = length - std::fabs(p - length);
    f = std::clamp(p / length, 0.0f, 1.0f);
  }
  // Equal angles hold the yaw at the first.
  _curY = a + (b - a) * f;
  car->transform().setEulerAngles({_startRot.x, _curY, _startRot.z});
}

void DecalBannerSetup::ApplyWaterLayer(engine::GameObject& root) {
  root.setLayer(kWaterLayer);
  for (engine::Transform* child : root.transform().children()) ApplyWaterLayer(child->gameObject());
}
