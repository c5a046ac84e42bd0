#pragma once
// Animates a decal paint: its two texture layers ("_Layer1Tex", "_Layer2Tex") move in small vertical
// jumps, and a paint that forces a white base keeps the body colours aside and shows body colour 0.
// On the garage model it follows the material the other installers swap in, and when it goes (the
// next decal) it gives the remembered body colours back; in a run and on ghosts it restores nothing.
#include <memory>

#include "core/config/CarParts.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class CarPaintMover : public engine::Component {
 public:
  // On a body mesh (garage model, run car).
  void Init(const CarPaint& animPaint, engine::MeshRenderer& renderer);
  // On one material (a ghost's painted copy): only that material animates.
  void Init(const CarPaint& animPaint, std::shared_ptr<engine::Material> material);

  void update() override;
  void onDisable() override;

  bool Initialized() const { return _initialized; }
  const PaintMoverSettings& Settings() const { return _animData; }
  const std::shared_ptr<engine::Material>& Material() const { return _instMat; }
  engine::Color RememberedColor() const { return _color; }

 private:
  void InitEssential(const CarPaint& paint);
  void WriteOrigColors(const engine::Material& material);
  // One layer's jump: the accumulator passes its threshold (step, or 0.25 for step 0).
  void MoveLayer(const char* texture, float& accumulator, float& offset, float step, float speed, float dt);

  float _currentSpeed1 = 0, _currentSpeed2 = 0;
  float _prevStep1 = 0, _prevStep2 = 0;
  PaintMoverSettings _animData;  // both layers still, no white base, when the paint type has no settings
  engine::Ptr<engine::MeshRenderer> _renderer;
  std::shared_ptr<engine::Material> _instMat;
  CarColorPaint _whiteColor;
  bool _hasWhite = false;
  engine::Color _color, _specColor, _rimColor;
  bool _forceWhiteColor = false;
  bool _initialized = false;
};
