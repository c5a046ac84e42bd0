#pragma once
// A showcase car in a banner: fitted with chosen wheels once, then dressed with one decal after the
// other in a fixed body colour, swinging slowly from side to side. It touches no stored data and no run
// record; the whole showcase draws on layer 4 ("Water").
#include <memory>
#include <vector>

#include "core/config/CarParts.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class ColorsInstaller;
class PartFinder;
class WheelsInstaller;

class DecalBannerSetup : public engine::Component {
 public:
  static constexpr int kWaterLayer = 4;

  CarColorPaint _paint;
  CarWheel _wheels;
  std::vector<CarPaint> _showcaseDecals;
  engine::Ptr<PartFinder> _car;
  float _paintChangeSpeed = 3;
  bool _rotateCar = true;
  engine::Vector2 _rotationYAngles{12, -12};
  float _rotationSpeed = 0.5f;

  DecalBannerSetup();
  ~DecalBannerSetup() override;
  void start() override;
  void fixedUpdate() override { RotateCar(); }

  void ChangePaints();
  void RotateCar();
  const std::vector<CarPaint>& GetDecals() const { return _showcaseDecals; }
  int CurrentIndex() const { return _curIndex; }
  float CurrentYaw() const { return _curY; }

 private:
  void ApplyWaterLayer(engine::GameObject& root);

  std::unique_ptr<ColorsInstaller> _installer;
  std::unique_ptr<WheelsInstaller> _wInstaller;
  int _curIndex = 0;
  engine::Vector3 _startRot;
  float _curY = 12;
};
