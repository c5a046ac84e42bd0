/*
 * Animates textures by moving the texture offset of a material copy that belongs to one renderer.
 * In start each mover puts that copy on its renderer; in update it gathers frame time multiplied
 * by speed, and once the sum passes the step it clears the sum and writes a new offset. A mover
 * that got no copy does nothing in update.
 */
#include "race/props/TextureMovers.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace {

std::shared_ptr<engine::Material> InstanceOf(const std::shared_ptr<engine::Material>& source,
                                             engine::MeshRenderer* renderer, const engine::Component& owner) {
  if (!source || !renderer) {
    engine::Log::warning("Texture mover on '" + owner.gameObject().name() + "' has no material or renderer: still");
    return nullptr;
  }
  std::shared_ptr<engine::Material> copy = source->copy();
  renderer->setMaterial(copy);
  return copy;
}

}  // namespace

void GIFMover::start() {
  _instanceMat = InstanceOf(_materialGIF, _renderer.get(), *this);
  if (!_instanceMat) return;
  for (const char* tex : {engine::Material::kMainTex, kLayer1Tex}) {
    _instanceMat->setTextureScale(tex, {1 / _x, 1 / _y});
    _instanceMat->setTextureOffset(tex, {0, -1 / _y});
  }
  _step = 1 / _x;
  _wholeYStep = -1 / _y;
}

// Changes state on each call, so call it once per step. With two rows the row offsets returned run
// -0.5, -1.0, -1.0, -1.5.
engine::Vector2 GIFMover::GetMovement(float step) {
  if (_gifXCounter == 1) {
    _wholeYStep -= 1 / _y;
    _gifXCounter = 0;
  } else {
    ++_gifXCounter;
  }
  return {step, _wholeYStep};
}

void GIFMover::update() {
  if (!_instanceMat) return;
  // The same _step is both the time to gather and the width of a column: 4 columns give 0.25 for
  // each.
  if (_currentSpeed > _step) {
    _currentSpeed = 0;
    _prevStep += _step;
    const engine::Vector2 offset = GetMovement(_prevStep);
    _instanceMat->setTextureOffset(engine::Material::kMainTex, offset);
    if (_moveLayer1) _instanceMat->setTextureOffset(kLayer1Tex, offset);
  }
  _currentSpeed += engine::Time::deltaTime() * _speed;
}

void SignMover::start() { _instanceMat = InstanceOf(_materialSign, _renderer.get(), *this); }

void SignMover::update() {
  if (!_instanceMat) return;
  const float dt = engine::Time::deltaTime();
  if (_currentSpeed > _step) {
    _currentSpeed = 0;
    // With step 0.01, a 0.02 s frame and speed 2 the shift is 0.01 * 0.02 * 2 * 20 = 0.008. A
    // speed below 1 makes shifts rarer, not smaller.
    _prevStep += _step * dt * std::max(_speed, 1.0f) * 20;
    _instanceMat->setTextureOffset(engine::Material::kMainTex, {_prevStep, 0});
    if (_moveLayer1) _instanceMat->setTextureOffset(GIFMover::kLayer1Tex, {-_prevStep, 0});
  }
  _currentSpeed += _speed * dt;
}
