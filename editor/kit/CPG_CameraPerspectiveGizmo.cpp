/*
 * Builds the axis widget from a template and keeps its camera turned like the target camera.
 * Create sets the target and layer, and start reads them to place the viewport and choose the
 * mask. A tap goes from a part's detector through its reporter to ReportClick, which moves the
 * target camera by ToogleAxis or ToggleOrtho. lateUpdate then carries the new view over to the
 * widget's camera, and destroys the widget once either camera is gone.
 */
#include "editor/kit/CPG_CameraPerspectiveGizmo.h"

#include <algorithm>

#include "editor/kit/UtilityClickTouchDetector.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::Vector3;
using EButtonTypes = CPG_CameraPerspectiveGizmo::EButtonTypes;

namespace {
// Far below any level, so nothing of a track is ever near the widget's parts.
const Vector3 kGizmoHome{0, -20000, 0};
}  // namespace

void CPG_CameraPerspectiveGizmo::RegisterTemplate() {
  engine::Templates::registerTemplate(kTemplate, [](engine::GameObject& root) {
    root.transform().setPosition(kGizmoHome);
    auto& gizmo = root.addComponent<CPG_CameraPerspectiveGizmo>();
    auto& cam = engine::GameObject::createChild(root, "GizmoCamera").addComponent<engine::Camera>();
    cam.depth = 10;  // drawn over the editor's view, and its parts take taps before the level's
    cam.nearClipPlane = 0.1f;
    // The camera stands 5.2 units from the centre and the parts reach about 1.4 units out, so the
    // whole widget lies between the planes at 0.1 and 20.
    cam.farClipPlane = 20;
    struct PartDef {
      const char* name;
      EButtonTypes type;
      Vector3 at;
      Vector3 size;
    };
    // Positive ends are 0.6 wide and negative ends 0.4, which is what tells the two directions
    // apart, as both share a colour. The centre reaches out to 0.4 and a positive part begins at
    // 0.7, so the two do not overlap.
    const PartDef parts[] = {{"Centre", EButtonTypes::TOGGLE_ORTHO, {0, 0, 0}, {0.8f, 0.8f, 0.8f}},
                             {"X+", EButtonTypes::X_POS, {1, 0, 0}, {0.6f, 0.6f, 0.6f}},
                             {"X-", EButtonTypes::X_NEG, {-1, 0, 0}, {0.4f, 0.4f, 0.4f}},
                             {"Y+", EButtonTypes::Y_POS, {0, 1, 0}, {0.6f, 0.6f, 0.6f}},
                             {"Y-", EButtonTypes::Y_NEG, {0, -1, 0}, {0.4f, 0.4f, 0.4f}},
                             {"Z+", EButtonTypes::Z_POS, {0, 0, 1}, {0.6f, 0.6f, 0.6f}},
                             {"Z-", EButtonTypes::Z_NEG, {0, 0, -1}, {0.4f, 0.4f, 0.4f}}};
    for (const PartDef& p : parts) {
      engine::GameObject& part = engine::GameObject::createChild(root, p.name);
      part.transform().setLocalPosition(p.at);
      part.addComponent<engine::MeshFilter>().setSharedMesh(engine::primitives::box(p.size));
      auto look = engine::Material::create("Unlit/Color", p.name);
      // The colour depends on which coordinate is not 0, whatever its sign; the centre has none
      // and falls through to light grey.
      look->setColor(p.at.x != 0 ? engine::Color{0.9f, 0.2f, 0.2f, 1}
                     : p.at.y != 0 ? engine::Color{0.2f, 0.9f, 0.2f, 1}
                     : p.at.z != 0 ? engine::Color{0.2f, 0.4f, 0.95f, 1}
                                   : engine::Color{0.9f, 0.9f, 0.9f, 1});
      part.addComponent<engine::MeshRenderer>().setSharedMaterial(look);
      // The tap area only: kept out of the physics world.
      auto& box = part.addComponent<engine::BoxCollider>();
      box.setSize(p.size);
      box.setEnabled(false);
      auto& reporter = part.addComponent<CPG_MouseReporter>();
      reporter.m_parent = &gizmo;
      reporter.m_type = p.type;
    }
  });
}

CPG_CameraPerspectiveGizmo* CPG_CameraPerspectiveGizmo::Create(engine::Camera* targetCamera, int layer) {
  if (!targetCamera) {
    engine::Log::error("CPG_CameraPerspectiveGizmo: Create: p_targetCamera is null!");
    return nullptr;
  }
  if (!engine::Templates::has(kTemplate)) {
    engine::Log::error(std::string("CPG_CameraPerspectiveGizmo: Create: could not load the resource '") + kTemplate + "'!");
    return nullptr;
  }
  engine::GameObject* go = nullptr;
  {
    engine::ConstructionScope scope;
    go = engine::Templates::instantiate(kTemplate);
    if (!go) return nullptr;
    auto* gizmo = go->getComponent<CPG_CameraPerspectiveGizmo>();
    if (!gizmo) return nullptr;
    // Both fields have to be filled before start runs: it moves the parts to the layer and sizes
    // the viewport from the target once, and later changes to the layer are not picked up.
    gizmo->m_targetCamera = targetCamera;
    gizmo->m_layerToUse = layer;
  }
  return go->getComponent<CPG_CameraPerspectiveGizmo>();
}

// Covers the whole subtree, the camera object included. The widget's camera draws a single layer,
// so a part left on another one would not show.
void CPG_CameraPerspectiveGizmo::MoveToLayer(engine::Transform& root, int layer) {
  root.gameObject().setLayer(layer);
  for (engine::Transform* child : root.children()) MoveToLayer(*child, layer);
}

// Falls back to the main camera when the target is unset or gone, and stores it. lateUpdate reads
// the stored pointer directly and so does not trigger this fallback.
engine::Camera* CPG_CameraPerspectiveGizmo::TargetCamera() {
  if (!m_targetCamera) m_targetCamera = engine::Camera::main();
  return m_targetCamera.get();
}

// Searched on first use and then kept, so a part's reporter can ask for the camera before the
// gizmo's own start has run.
engine::Camera* CPG_CameraPerspectiveGizmo::OwnCamera() {
  if (!m_ownCamera)
    for (engine::Transform* child : transform().children())
      if (auto* cam = child->gameObject().getComponentInChildren<engine::Camera>(true)) {
        m_ownCamera = cam;
        break;
      }
  return m_ownCamera.get();
}

void CPG_CameraPerspectiveGizmo::start() {
  MoveToLayer(transform(), m_layerToUse);
  engine::Camera* own = OwnCamera();
  if (!own) {
    engine::Log::error("CPG_CameraPerspectiveGizmo: Start: the gizmo needs a camera among its children!");
    return;
  }
  own->setAspect(1);
  engine::Camera* target = TargetCamera();
  const engine::Rect px = target ? target->pixelRect() : engine::Rect{};
  if (target && px.width > 1 && px.height > 1) {
    const engine::Rect r = target->rect();
    const float s = m_relativeScreenSize;
    // Dividing by the target's aspect makes the viewport square in pixels, matching the aspect of
    // 1 set above. At 1920 x 1080 with size 0.1, w is 0.05625 and h is 0.1, which is 108 pixels
    // each way.
    const float w = r.width * s / target->aspect(), h = r.height * s;
    // The half size is taken off so that the relative position names the widget's centre. When the
    // target fills the screen the bracket is 0, and left is 0.85 - 0.028125 = 0.821875.
    const float left = r.x + m_relativeScreenPos.x - (1 - r.x - r.width) - w / 2;
    const float bottom = r.y + m_relativeScreenPos.y - (1 - r.y - r.height) - h / 2;
    own->setRect({left, bottom, w, h});
  } else {
    engine::Log::error("CPG_CameraPerspectiveGizmo: Start: could not find any camera with a non empty view rect! "
                       "Will destroy self now!");
    engine::GameObject::destroy(gameObject());
  }
  // The mask holds 32 layers, so the index is kept to 0..31 before the shift; layer 30 gives the
  // single bit 1 << 30.
  own->cullingMask = 1u << static_cast<unsigned>(m_layerToUse & 31);
}

void CPG_CameraPerspectiveGizmo::lateUpdate() {
  engine::Camera* target = m_targetCamera.get();
  engine::Camera* own = m_ownCamera.get();
  if (!target || !own) {
    engine::Log::warning("CPG_CameraPerspectiveGizmo: Update: lost reference to camera ! Will destroy self now!");
    engine::GameObject::destroy(gameObject());
    return;
  }
  // Copied each frame, so the widget changes its projection together with the editor's view.
  own->orthographic = target->orthographic;
  // The widget is seen from where the editor camera looks, 5.2 units out.
  own->transform().setLocalPosition(target->transform().forward() * -5.2f);
  // The offset above is a world direction used as a local position, so the root must stay
  // unrotated and unscaled. For an unrotated target the camera stands at (0, 0, -5.2), nearest to
  // the Z- part.
  own->transform().setRotation(target->transform().rotation());
}

void CPG_CameraPerspectiveGizmo::onDestroy() {
  m_onBeforeSwitchToOrthographic.clear();
  m_onAfterSwitchToOrthographic.clear();
  m_onBeforeSwitchToPerspective.clear();
  m_onAfterSwitchToPerspective.clear();
}

void CPG_CameraPerspectiveGizmo::ReportClick(EButtonTypes type) {
  switch (type) {
    case EButtonTypes::TOGGLE_ORTHO: ToggleOrtho(); break;
    case EButtonTypes::X_POS: ToogleAxis({1, 0, 0}); break;
    case EButtonTypes::X_NEG: ToogleAxis({-1, 0, 0}); break;
    case EButtonTypes::Y_POS: ToogleAxis({0, 1, 0}); break;
    case EButtonTypes::Y_NEG: ToogleAxis({0, -1, 0}); break;
    case EButtonTypes::Z_POS: ToogleAxis({0, 0, 1}); break;
    case EButtonTypes::Z_NEG: ToogleAxis({0, 0, -1}); break;
    default: break;
  }
}

// Puts the camera on the given side of the pivot, looking back at it, so X_POS looks along -x. The
// present distance is kept unless it is below the minimum: with 15 as the minimum, 40 stays 40 and
// 5 becomes 15.
void CPG_CameraPerspectiveGizmo::ToogleAxis(Vector3 axis) {
  engine::Camera* cam = TargetCamera();
  if (!cam) return;
  engine::Transform& t = cam->transform();
  float d = Vector3::distance(t.position(), m_pivot);
  // Even with a minimum of 0 the camera then ends up off the pivot, and lookAt has a direction to
  // work with.
  if (d == 0) d = 1;
  float m = m_minDistToPivot;
  // The orthographic view stands back by the offset, so the minimum grows with it: 15 and an
  // offset of 50 give 65.
  if (cam->orthographic) m += m_orthoOffset;
  t.setPosition(m_pivot + axis * std::max(m, d));
  t.lookAt(m_pivot);
}

// The events before the switch see the old mode and position, the ones after it see both changed.
// The mode is read once at the start, so the step and the new mode agree even if a handler touches
// the flag.
void CPG_CameraPerspectiveGizmo::ToggleOrtho() {
  engine::Camera* cam = TargetCamera();
  if (!cam) return;
  const bool wasOrtho = cam->orthographic;
  if (wasOrtho)
    m_onBeforeSwitchToPerspective(*this);
  else
    m_onBeforeSwitchToOrthographic(*this);
  engine::Transform& t = cam->transform();
  // Steps back when entering the orthographic view and forward by the same amount when leaving, so
  // two toggles without a turn between them return to the same place.
  t.setPosition(t.position() + t.forward() * (wasOrtho ? m_orthoOffset : -m_orthoOffset));
  cam->orthographic = !wasOrtho;
  if (cam->orthographic)
    m_onAfterSwitchToOrthographic(*this);
  else
    m_onAfterSwitchToPerspective(*this);
}

void CPG_MouseReporter::start() {
  auto& detector = gameObject().addComponent<UtilityClickTouchDetector>();
  // The parts are seen through the widget's camera and not the main one, so taps have to be
  // matched against that view.
  if (CPG_CameraPerspectiveGizmo* gizmo = m_parent.get()) detector.m_camera = gizmo->OwnCamera();
  detector.m_onClick.subscribe(*this, [this] {
    if (CPG_CameraPerspectiveGizmo* gizmo = m_parent.get()) gizmo->ReportClick(m_type);
  });
}
