#pragma once
// A scrolling material of a track prop: a copy of the prop's material whose main texture offset moves in
// steps, driven each frame by the prop's MaterialMoverCaller. The level object sets it up (ChangeMover).
#include <cstdint>

#include "core/config/MiscConfig.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class MaterialMover {
 public:
  explicit MaterialMover(const MoverSettings& settings) { SetMSettings(settings); }

  const MoverSettings& MSettings() const { return _settings; }
  // Keeps a copy of the settings with a new material made from OriginalMaterial as the instance material.
  void SetMSettings(const MoverSettings& settings);
  // One frame of `dt` seconds of game time.
  void Update(float dt);
  engine::Vector2 GetMovement(float step);

 private:
  MoverSettings _settings;
  float _currentSpeed = 0;
  float _prevStep = 0;
  std::int32_t _gifXCounter = 0;
  float _wholeYStep = -0.125f;
};

class MaterialMoverCaller : public engine::Component {
 public:
  std::unique_ptr<MaterialMover> Mover;
  void update() override;
};
