#pragma once
// Animated textures of track props: a sprite sheet played cell by cell (GIFMover) and a scrolling sign
// (SignMover). Each animates a copy of its material, so other objects with the same material stay still.
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"


class GIFMover : public engine::Component {
 public:
  static constexpr const char* kLayer1Tex = "_Layer1Tex";

  std::shared_ptr<engine::Material> _materialGIF;
  engine::Ptr<engine::MeshRenderer> _renderer;
  float _x = 4;  // columns of the sheet
  float _y = 4;  // rows
  float _speed = 1;
  bool _moveLayer1 = false;

  template <class V>
  void fields(V& v) {
    v("_materialGIF", _materialGIF);
    v("_renderer", _renderer);
    v("_x", _x);
    v("_y", _y);
    v("_speed", _speed);
    v("_moveLayer1", _moveLayer1);
  }

  // One step of the row logic (the row moves down every second step): (step, row offset).
  engine::Vector2 GetMovement(float step);
  const engine::Material* InstanceMaterial() const { return _instanceMat.get(); }

  void start() override;
  void update() override;

 private:
  float _step = 0;
  float _currentSpeed = 0;
  float _prevStep = 0;
  std::int32_t _gifXCounter = 0;
  float _wholeYStep = -0.0625f;
  std::shared_ptr<engine::Material> _instanceMat;
};

class SignMover : public engine::Component {
 public:
  std::shared_ptr<engine::Material> _materialSign;
  engine::Ptr<engine::MeshRenderer> _renderer;
  float _step = 0.01f;
  float _speed = 1;
  bool _moveLayer1 = false;

  template <class V>
  void fields(V& v) {
    v("_materialSign", _materialSign);
    v("_renderer", _renderer);
    v("_step", _step);
    v("_speed", _speed);
    v("_moveLayer1", _moveLayer1);
  }

  const engine::Material* InstanceMaterial() const { return _instanceMat.get(); }

  void start() override;
  void update() override;

 private:
  float _currentSpeed = 0;
  float _prevStep = 0;
  std::shared_ptr<engine::Material> _instanceMat;
};
