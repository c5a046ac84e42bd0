#pragma once
// Arms an animated decal paint on a body material: the mover settings of its paint type, and the
// material's three colours remembered. (The texture-layer movement comes with the customization screen.)
#include <memory>

#include "core/config/CarParts.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class CarPaintMover : public engine::Component {
 public:
  void Init(const CarPaint& animPaint, engine::MeshRenderer& renderer);
  void Init(const CarPaint& animPaint, std::shared_ptr<engine::Material> material);

  bool Initialized() const { return _initialized; }
  const PaintMoverSettings& Settings() const { return _animData; }

 private:
  void InitEssential(const CarPaint& paint);
  void WriteOrigColors(const engine::Material& material);

  bool _initialized = false;
  PaintMoverSettings _animData;
  bool _forceWhiteColor = false;
  engine::Ptr<engine::MeshRenderer> _renderer;
  std::shared_ptr<engine::Material> _instMat;
  engine::Color _color, _specColor, _rimColor;
};
