/*
 * Gives one preview a tap area that follows a wanted screen size and, if asked, a flat ring behind
 * it. Init stores the settings and the click handler, and start builds the collider, ring object
 * and tap detector from them, so Init must come first. Each update then measures the wanted size
 * in world units, resizes the collider and redraws the ring. The owning snap point scales the
 * preview by that same measured radius.
 */
#include "editor/kit/S_SnapToObjectPreview.h"

#include <cmath>

#include "editor/kit/UtilityClickTouchDetector.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

using engine::Vector3;

void S_SnapToObjectPreview::Init(bool p_isDrawUI, float p_relativeScreenSize, std::function<void()> p_onClick,
                                 std::shared_ptr<engine::Material> p_uiMaterialLine,
                                 std::shared_ptr<engine::Material> p_uiMaterialFill) {
  m_isDrawUI = p_isDrawUI;
  m_relativeScreenSize = p_relativeScreenSize;
  m_onClick = std::move(p_onClick);
  m_uiMaterialLine = std::move(p_uiMaterialLine);
  m_uiMaterialFill = std::move(p_uiMaterialFill);
  if (m_isDrawUI && (!m_uiMaterialLine || !m_uiMaterialFill))
    engine::Log::error("S_SnapToObjectPreview: Init: IsDrawUI is set to 'true', but no UImaterial was passed!");
}

void S_SnapToObjectPreview::start() {
  // The tap area: its shape only, out of the physics world like the point's own.
  // Centred on the preview's own origin, where the ring puts it: the track pieces' origins are their entry
  // ends, and a centre at their looks' middle would lie behind the camera once the preview faces it.
  auto& sphere = gameObject().addComponent<engine::SphereCollider>();
  sphere.setEnabled(false);
  m_collider = &sphere;
  if (m_isDrawUI) {
    engine::GameObject& ui = engine::GameObject::createChild(gameObject(), kUiName);
    ui.transform().setLocalPosition({0, 0, 0});
    ui.transform().setLocalRotation(engine::Quaternion::identity());
    ui.transform().setLocalScale({1, 1, 1});
    m_uiMesh = std::make_shared<engine::Mesh>("S_SnapToObjectPreview Ring");
    ui.addComponent<engine::MeshFilter>().setMesh(m_uiMesh);
    // The order matters: updateRing puts the fill in submesh 0 and the line in submesh 1.
    ui.addComponent<engine::MeshRenderer>().setSharedMaterials({m_uiMaterialFill, m_uiMaterialLine});
  }
  if (m_onClick) {
    auto& detector = gameObject().addComponent<UtilityClickTouchDetector>();
    detector.m_collider = &sphere;
    detector.m_onClick.subscribe(*this, [this] {
      if (m_onClick) m_onClick();
    });
  } else {
    engine::Log::error("S_SnapToObjectPreview: Start: you have to call 'Init' before 'Start' and pass a valid "
                       "p_onClick parameter!");
  }
}

void S_SnapToObjectPreview::update() {
  if (!m_cam) m_cam = engine::Camera::main();
  engine::Camera* cam = m_cam.get();
  if (!cam) return;
  const Vector3 at = transform().position();
  Vector3 screen = cam->worldToScreenPoint(at);
  // Shifts the point sideways at unchanged depth, by 200 pixels for 0.2 of a screen 1000 high; the
  // world distance between the two points is the radius.
  screen.x -= m_relativeScreenSize * static_cast<float>(engine::Camera::screenHeight());
  m_worldRadius = Vector3::distance(at, cam->screenToWorldPoint(screen));
  const float scale = transform().lossyScale().magnitude();
  if (engine::SphereCollider* sphere = m_collider.get(); sphere && scale > 0) sphere->setRadius(m_worldRadius / scale);
  updateRing(*cam);
}

void S_SnapToObjectPreview::updateRing(engine::Camera& cam) {
  engine::Mesh* mesh = m_uiMesh.get();
  engine::SphereCollider* sphere = m_collider.get();
  // There is no mesh when drawing is off, so such a preview stops here.
  if (!mesh || !sphere) return;
  engine::Transform& t = transform();
  const Vector3 c = t.transformPoint(sphere->center());
  Vector3 d = c - cam.transform().position();
  d = d.magnitude() < 0.00001f ? Vector3() : d.normalized();
  const float r = t.lossyScale().magnitude();
  m_uiVerts.resize(kRingVertices);
  for (int i = 0; i < kRingVertices; ++i) {
    const float alpha = 360.0f / kRingVertices * static_cast<float>(i) * engine::math::kDeg2Rad;
    const Vector3 around = cam.transform().transformDirection({std::sin(alpha), std::cos(alpha), 0});
    // The ring lies r beyond the centre as seen from the camera, in a plane square to its view. At
    // a uniform scale of 1, r is about 1.73 and the ring's radius about 2.6. The points go back to
    // local space because the ring object sits unturned and unscaled under the preview.
    m_uiVerts[static_cast<std::size_t>(i)] = t.inverseTransformPoint(c + d * r + around * (1.5f * r));
  }
  mesh->setVertices(m_uiVerts);
  // The vertex count is fixed, so the indices are set once, after the first vertices they refer
  // to.
  if (!m_isUiMeshIndicesSet) {
    mesh->setSubMeshCount(2);
    std::vector<int> fan, outline;
    // 28 triangles from vertex 0 fill the 30 corners, the last being 0, 28, 29; this bound must
    // change along with kRingVertices.
    for (int i = 1; i <= 28; ++i) fan.insert(fan.end(), {0, i, i + 1});
    for (int i = 0; i < kRingVertices; ++i) outline.push_back(i);
    // Back to the first vertex, since a line strip does not close itself.
    outline.push_back(0);
    mesh->setTriangles(fan, 0);
    mesh->setIndices(outline, engine::MeshTopology::LineStrip, 1);
    m_isUiMeshIndicesSet = true;
  }
  // The vertices move with the camera, so bounds from an earlier frame would no longer fit them.
  mesh->recalculateBounds();
}
