#include "garage/CarPaintMover.h"

#include "core/config/ConfigContainer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void CarPaintMover::InitEssential(const CarPaint& paint) {
  _initialized = true;
  _animData = {};
  if (auto* movers = ConfigContainer::GetConfigFile<PaintMoverSettingsContainer>())
    if (const PaintMoverSettings* s = movers->GetSettings(paint.PaintMoverType)) _animData = *s;
  _forceWhiteColor = _animData.ForceWhiteBaseColor;
}

void CarPaintMover::WriteOrigColors(const engine::Material& material) {
  _color = material.getColor("_Color");
  _specColor = material.getColor("_SpecularColor");
  _rimColor = material.getColor("_RimColor");
}

void CarPaintMover::Init(const CarPaint& animPaint, engine::MeshRenderer& renderer) {
  InitEssential(animPaint);
  _renderer = &renderer;
  _instMat = renderer.sharedMaterial();
  if (_instMat) WriteOrigColors(*_instMat);
}

void CarPaintMover::Init(const CarPaint& animPaint, std::shared_ptr<engine::Material> material) {
  InitEssential(animPaint);
  _instMat = std::move(material);
  if (_instMat) WriteOrigColors(*_instMat);
}
