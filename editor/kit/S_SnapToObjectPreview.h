#pragma once
// A preview in a snap point's ring: a tap area sized on screen (a sphere around its renderers) and, when
// asked, a ring drawn around it facing the camera.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class SphereCollider;
}  // namespace engine

class S_SnapToObjectPreview : public engine::Component {
 public:
  static constexpr int kRingVertices = 30;
  static constexpr const char* kUiName = "S_SnapToObjectPreview UI";

  engine::Ptr<engine::Camera> m_cam;
  engine::Ptr<engine::SphereCollider> m_collider;
  bool m_isDrawUI = false;
  float m_relativeScreenSize = 0.2f;  // of the screen height
  std::function<void()> m_onClick;
  std::shared_ptr<engine::Material> m_uiMaterialLine, m_uiMaterialFill;
  std::shared_ptr<engine::Mesh> m_uiMesh;
  std::vector<engine::Vector3> m_uiVerts;
  bool m_isUiMeshIndicesSet = false;
  float m_worldRadius = 1;  // m

  float WorldRadius() const { return m_worldRadius; }
  void Init(bool p_isDrawUI, float p_relativeScreenSize, std::function<void()> p_onClick,
            std::shared_ptr<engine::Material> p_uiMaterialLine, std::shared_ptr<engine::Material> p_uiMaterialFill);

  void start() override;
  void update() override;

 private:
  void updateRing(engine::Camera& cam);
};
