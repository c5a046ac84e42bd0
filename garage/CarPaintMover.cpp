/*
 * Animates a car paint by shifting the vertical offset of two texture layers, and can hold the
 * base colours at white meanwhile. One of the Init overloads loads the settings and remembers the
 * material's colours; until then update does nothing. Each update follows the renderer's current
 * material, applies the white if it is forced, and moves the enabled layers. onDisable writes the
 * remembered colours back.
 */
#include "garage/CarPaintMover.h"

#include <algorithm>

#include "core/config/ConfigContainer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "garage/GarageCustomization.h"
#include "garage/PartsInstaller.h"

void CarPaintMover::InitEssential(const CarPaint& paint) {
  _initialized = true;
  // Reset first, so that settings of an earlier paint do not linger when this one's type has none.
  _animData = {};
  if (auto* movers = ConfigContainer::GetConfigFile<PaintMoverSettingsContainer>())
    if (const PaintMoverSettings* s = movers->GetSettings(paint.PaintMoverType)) _animData = *s;
  _forceWhiteColor = _animData.ForceWhiteBaseColor;
  // Forcing white needs both the setting and a white paint in the config; without the latter the
  // colours are left alone.
  _hasWhite = false;
  if (auto* paints = ConfigContainer::GetConfigFile<PaintsContainer>())
    if (const CarColorPaint* white = paints->GetWhiteColor()) {
      _whiteColor = *white;
      _hasWhite = true;
    }
}

void CarPaintMover::WriteOrigColors(const engine::Material& material) {
  _color = material.getColor("_Color");
  _specColor = material.getColor("_SpecularColor");
  _rimColor = material.getColor("_RimColor");
}

void CarPaintMover::Init(const CarPaint& animPaint, engine::MeshRenderer& renderer) {
  InitEssential(animPaint);
  _renderer = &renderer;
  // This is the shared material, so colour and offset changes show on everything that uses it.
  _instMat = renderer.sharedMaterial();
  if (_instMat) WriteOrigColors(*_instMat);
}

void CarPaintMover::Init(const CarPaint& animPaint, std::shared_ptr<engine::Material> material) {
  InitEssential(animPaint);
  // With no renderer, update keeps to the given material and onDisable restores nothing.
  _renderer = nullptr;
  _instMat = std::move(material);
  if (_instMat) WriteOrigColors(*_instMat);
}

void CarPaintMover::update() {
  if (!_initialized) return;
  if (auto* renderer = _renderer.get())
    if (renderer->sharedMaterial() != _instMat) _instMat = renderer->sharedMaterial();
  if (!_instMat) return;
  // Comparing first protects the remembered colours: once the material is white the block is
  // skipped, so white is not saved as the original. If the material is repainted later, the new
  // colours are remembered and then covered again.
  if (_forceWhiteColor && _hasWhite && !SameColor(_instMat->getColor("_Color"), _whiteColor.Color)) {
    WriteOrigColors(*_instMat);
    _instMat->setColor("_Color", _whiteColor.Color);
    _instMat->setColor("_SpecularColor", _whiteColor.SpecularColor);
    _instMat->setColor("_RimColor", _whiteColor.RimColor);
  }
  const float dt = engine::Time::deltaTime();
  if (_animData.Layer1Move)
    MoveLayer("_Layer1Tex", _currentSpeed1, _prevStep1, _animData.Layer1Step, _animData.Layer1Speed, dt);
  if (_animData.Layer2Move)
    MoveLayer("_Layer2Tex", _currentSpeed2, _prevStep2, _animData.Layer2Step, _animData.Layer2Speed, dt);
}

// Moves in jumps: time scaled by speed builds up until it passes the threshold, which is step, or
// 0.25 when step is 0. With step 0, speed 1 and dt 0.1 the accumulator reaches 0.3 after three
// calls, and the fourth adds 0.1 * 0.25 = 0.025 to the offset. With a nonzero step, a speed below
// 1 counts as 1 in the jump's size.
void CarPaintMover::MoveLayer(const char* texture, float& accumulator, float& offset, float step, float speed, float dt) {
  if ((step == 0 && accumulator > 0.25f) || (step != 0 && accumulator > step)) {
    accumulator = 0;
    offset += step != 0 ? dt * step * std::max(speed, 1.0f) : dt * 0.25f;
    _instMat->setTextureOffset(texture, {0, offset});
  }
  // Added after the test, so the frame that jumps already counts towards the next jump.
  accumulator += speed * dt;
}

void CarPaintMover::onDisable() {
  // Only in the garage, and only a mover that changed the colours has any to give back.
  auto* renderer = _renderer.get();
  if (!_initialized || !renderer || !GarageCustomization::Instance || !_forceWhiteColor || !_hasWhite) return;
  _instMat = renderer->sharedMaterial();
  if (!_instMat) return;
  _instMat->setColor("_Color", _color);
  _instMat->setColor("_SpecularColor", _specColor);
  _instMat->setColor("_RimColor", _rimColor);
}
