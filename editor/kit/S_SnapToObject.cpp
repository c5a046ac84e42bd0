/*
 * Runs a snap point's ring of previews: a tap toggles the ring, update animates it and a chosen
 * entry is placed as a real piece. Opening creates the previews, while closing only starts the
 * shrinking and leaves their destruction to update once it ends. Placing from an open ring and
 * disabling the point skip the animation. s_openSelection is shared by all points and names the
 * one whose ring is open.
 */
#include "editor/kit/S_SnapToObject.h"

#include <algorithm>
#include <cmath>

#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/S_SnapToObjectPreview.h"
#include "editor/kit/UtilityClickTouchDetector.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"

using engine::Vector3;

namespace {
std::shared_ptr<engine::Material> ringMaterial(const char* name, engine::Color color) {
  auto m = engine::Material::create("Unlit/Color", name);
  m->setColor(engine::Material::kColor, color);
  return m;
}
}  // namespace

void S_SnapToObject::start() {
  // The points are buttons in the editor only; in a run they are plain markers.
  if (!LE_GUI3dObject::Instance) return;
  if (!m_uiMaterialLine) m_uiMaterialLine = ringMaterial("SnapRingLine", {1, 1, 1, 0.9f});
  if (!m_uiMaterialFill) m_uiMaterialFill = ringMaterial("SnapRingFill", {0.1f, 0.5f, 1, 0.35f});
  // The tap area: its shape only, kept out of the physics world so that nothing drives into it.
  auto& area = gameObject().addComponent<engine::SphereCollider>();
  area.setRadius(kClickRadius);
  // The sphere spans local z from 0 to 5, so it touches the point instead of surrounding it.
  area.setCenter({0, 0, kClickRadius});
  area.setEnabled(false);
  auto& detector = gameObject().addComponent<UtilityClickTouchDetector>();
  detector.m_collider = &area;
  detector.m_onClick.subscribe(*this, [this] { OnClicked(); });
}

Vector3 S_SnapToObject::ClickAreaCentre() const { return transform().transformPoint({0, 0, kClickRadius}); }

engine::Camera* S_SnapToObject::Cam() {
  if (!m_cam) {
    // A miss is not remembered: each call without a main camera searches and logs again.
    m_cam = engine::Camera::main();
    if (!m_cam) engine::Log::error("S_SnapToObject: could not find main camera!");
  }
  return m_cam.get();
}

engine::GameObject& S_SnapToObject::PreviewRoot() {
  if (!m_previewRoot) {
    // The root is not made a child of the point, so update has to carry it along and the point has
    // to destroy it itself.
    engine::GameObject& root = engine::GameObject::create(kPreviewRootName);
    root.transform().setPosition(transform().position());
    m_previewRoot = &root;
  }
  return *m_previewRoot;
}

void S_SnapToObject::OnClicked() {
  if (m_isSelectionOpen)
    CloseSelection();
  else
    OpenSelection();
}

void S_SnapToObject::OpenSelection() {
  // The other ring only begins to close here, so for a moment it shrinks while this one grows.
  if (S_SnapToObject* other = s_openSelection.get(); other && other != this) other->CloseSelection();
  m_isSelectionOpen = true;
  s_openSelection = this;
  m_animState = EAnimState::ZOOM_OUT;
  m_zoomAnimationTime = 0;
  for (std::size_t i = 0; i < m_prefabs.size(); ++i) createPreview(i);
}

void S_SnapToObject::CloseSelection() {
  // The slot is cleared only by the point that holds it; a point closing late must not wipe out
  // the ring that replaced it.
  if (s_openSelection.raw() == this) s_openSelection.reset();
  m_isSelectionOpen = false;
  // The fade runs down from fully open, even if the ring was still opening.
  m_animState = EAnimState::ZOOM_IN;
  m_zoomAnimationTime = 0;
}

void S_SnapToObject::closeAtOnce() {
  DestroyAllPreviews();
  if (s_openSelection.raw() == this) s_openSelection.reset();
  m_isSelectionOpen = false;
  m_animState = EAnimState::IDLE;
  m_zoomAnimationTime = -1;
}

void S_SnapToObject::DestroyAllPreviews() {
  for (S_SnapToObjectPrefab& p : m_prefabs) {
    if (engine::GameObject* go = p.m_currentInstance.get()) engine::GameObject::destroy(go);
    // Both pointers are dropped at once, so DrawRing skips the entry from now on.
    p.m_currentInstance.reset();
    p.m_currentInstancePreviewScript.reset();
  }
}

void S_SnapToObject::createPreview(std::size_t index) {
  S_SnapToObjectPrefab& entry = m_prefabs[index];
  // Reopening a ring that is still closing finds the old previews here; they are replaced so that
  // an entry never holds two.
  if (engine::GameObject* old = entry.m_currentInstance.get()) {
    engine::Log::warning("S_SnapToObject: the preview of '" + entry.m_prefabResourcePath + "' was still there!");
    engine::GameObject::destroy(old);
  }
  const std::string& path = entry.m_prefabResourcePath;
  if (path.empty() || !engine::Templates::has(path)) {
    engine::Log::error("S_SnapToObject: could not load the preview resource '" + path + "'!");
    return;
  }
  engine::GameObject* preview = nullptr;
  {
    engine::ConstructionScope scope;
    preview = engine::Templates::instantiate(path, &PreviewRoot().transform());
    if (!preview) return;
    preview->setName(path + " (preview)");
    preview->transform().setLocalPosition({0, 0, 0});
    if (entry.m_isCollidersDisabledInPreview)
      for (engine::Collider* c : preview->getComponentsInChildren<engine::Collider>(true)) c->setEnabled(false);
    for (auto* body : preview->getComponentsInChildren<engine::Rigidbody>(true)) body->setKinematic(true);
    // Snap points inside the previewed piece are switched off, as it is only there to be looked
    // at.
    for (auto* point : preview->getComponentsInChildren<S_SnapToObject>(true))
      if (point != this) point->setEnabled(false);
    // Tiny but not zero, because the preview script divides by the scale and maps points back
    // through the inverse transform.
    preview->transform().setLocalScale(MIN_SCALE);
    auto& script = preview->addComponent<S_SnapToObjectPreview>();
    // The handler keeps a checked pointer and an index: the preview hangs under a separate root
    // and may outlast the point, and OnEntryClicked rejects an index that the list no longer has.
    engine::Ptr<S_SnapToObject> self(this);
    // Init has to come before the script's start, which builds the tap area and the ring from
    // these values.
    script.Init(m_isDrawUI, PREVIEW_RELATIVE_SCREEN_CLICK_AREA,
                [self, index] {
                  if (S_SnapToObject* point = self.get()) point->OnEntryClicked(index);
                },
                m_uiMaterialLine, m_uiMaterialFill);
    entry.m_currentInstance = preview;
    entry.m_currentInstancePreviewScript = &script;
  }
  // A preview is a picture, never a level object that a save would write.
  for (auto* le : preview->getComponentsInChildren<LE_Object>(true)) engine::GameObject::destroyImmediate(le);
  S_SnapToObjectEventArgs args{this, preview};
  OnGlobalPreviewObjectInstantiated(*this, args);
  OnPreviewObjectInstantiated(*this, args);
}

void S_SnapToObject::update() {
  // While the closing animation runs neither branch applies: the root must stay until the previews
  // under it have shrunk.
  if (m_isSelectionOpen) {
    if (engine::GameObject* root = m_previewRoot.get()) root->transform().setPosition(transform().position());
  } else if (m_animState == EAnimState::IDLE) {
    if (engine::GameObject* root = m_previewRoot.get()) engine::GameObject::destroy(root);
    m_previewRoot.reset();
  }
  const float dt = engine::Time::deltaTime();
  switch (m_animState) {
    case EAnimState::ZOOM_OUT:
      m_zoomAnimationTime += dt;
      if (m_zoomAnimationTime < ZOOM_OUT_TIME) {
        DrawRing(m_zoomAnimationTime / ZOOM_OUT_TIME);
      } else {
        // The last step draws at exactly 1, so a frame that overshoots the time still ends on the
        // full ring.
        m_animState = EAnimState::IDLE;
        DrawRing(1);
      }
      break;
    case EAnimState::IDLE:
      if (m_isSelectionOpen) DrawRing(1);
      break;
    case EAnimState::ZOOM_IN:
      m_zoomAnimationTime += dt;
      if (m_zoomAnimationTime < ZOOM_IN_TIME) {
        DrawRing(1 - m_zoomAnimationTime / ZOOM_IN_TIME);
      } else {
        m_animState = EAnimState::IDLE;
        DestroyAllPreviews();
      }
      break;
  }
}

void S_SnapToObject::DrawRing(float phi) {
  engine::Camera* cam = Cam();
  if (!cam) return;
  const float a = engine::math::clamp01(phi);
  const Vector3 at = transform().position();
  const Vector3 s = cam->worldToScreenPoint(at);
  const float h = static_cast<float>(engine::Camera::screenHeight());
  const float n = static_cast<float>(std::max<std::size_t>(1, m_prefabs.size()));
  const Vector3 camPos = cam->transform().position();
  for (std::size_t i = 0; i < m_prefabs.size(); ++i) {
    S_SnapToObjectPrefab& entry = m_prefabs[i];
    engine::GameObject* preview = entry.m_currentInstance.get();
    if (!preview) continue;
    // The spacing grows with phi, so the entries fan out from angle 0: with three of them, entry 1
    // stands at 60 degrees when phi is 0.5 and at 120 when it is 1.
    const float angle = 360.0f / n * static_cast<float>(i) * phi * engine::math::kDeg2Rad;
    // The offset is in pixels, 300 on a screen 1000 high, and its z of 0 keeps the point's own
    // screen depth.
    const Vector3 ring = s + Vector3(std::cos(angle), std::sin(angle), 0) * (PREVIEW_RELATIVE_SCREEN_DISTANCE * h);
    const Vector3 w = cam->screenToWorldPoint(ring);
    // Halfway along the line to the camera, which brings the preview in front of the scene and, in
    // a perspective view, leaves it at the same place on screen.
    const Vector3 target = w * (1 - PREVIEW_RELATIVE_MOVE_TO_CAMERA_DISTANCE) + camPos * PREVIEW_RELATIVE_MOVE_TO_CAMERA_DISTANCE;
    engine::Transform& t = preview->transform();
    t.setPosition(at + (target - at) * a);
    const S_SnapToObjectPreview* script = entry.m_currentInstancePreviewScript.get();
    const float radius = script ? script->WorldRadius() : 1;
    // Scaling by the preview's measured radius keeps its screen size steady with distance: a
    // preview scale of 0.25 and a radius of 4 give 1 at full fade.
    t.setLocalScale(MIN_SCALE + (entry.m_previewScale * radius - MIN_SCALE) * a);
    // The entry's own rotation is applied first, then the result is turned to face the camera.
    t.setRotation(engine::Quaternion::lookRotation(camPos - t.position(), Vector3::up()) *
                  engine::Quaternion::euler(entry.m_previewEulerRotation));
  }
}

// Drops everything at once instead of leaving a closing animation for update to finish.
void S_SnapToObject::onDisable() {
  DestroyAllPreviews();
  if (engine::GameObject* root = m_previewRoot.get()) engine::GameObject::destroy(root);
  m_previewRoot.reset();
  if (s_openSelection.raw() == this) s_openSelection.reset();
  m_isSelectionOpen = false;
  m_animState = EAnimState::IDLE;
  m_zoomAnimationTime = -1;
}

bool S_SnapToObject::OnEntryClicked(std::size_t index) {
  if (index >= m_prefabs.size()) return false;
  S_SnapToObjectBeforePlacementEventArgs args;
  args.Source = this;
  // Points into m_prefabs, so a handler that keeps it must not outlast a change to that list.
  args.SnapPrefab = &m_prefabs[index];
  OnGlobalBeforeObjectSnapped(*this, args);
  OnBeforeObjectSnapped(*this, args);
  // Read after both events, so a handler of either one can hold the placement back.
  if (!args.IsDelayedPlacePrefab) PlacePrefab(m_prefabs[index]);
  return true;
}

engine::GameObject* S_SnapToObject::PlacePrefab(const S_SnapToObjectPrefab& prefab) {
  if (m_isSelectionOpen) closeAtOnce();
  const std::string& path = prefab.m_prefabResourcePath;
  if (path.empty() || !engine::Templates::has(path)) {
    engine::Log::error("S_SnapToObject: PlacePrefab: could not load the resource '" + path + "'!");
    return nullptr;
  }
  engine::GameObject* go = engine::Templates::instantiate(path);
  if (!go) return nullptr;
  if (m_isSetNameToResourcePath) go->setName(path);
  engine::Transform& point = transform();
  engine::Transform& piece = go->transform();
  const engine::Vector3 templatePosition = piece.position();
  const engine::Quaternion rotation = point.rotation() * engine::Quaternion::euler(prefab.m_localEulerRotation);
  const engine::Vector3 ps = point.lossyScale();
  const engine::Vector3 scale{prefab.m_localScale.x * ps.x, prefab.m_localScale.y * ps.y, prefab.m_localScale.z * ps.z};
  // The piece is created without a parent, so the point's world rotation and scale go in as local
  // values.
  piece.setLocalRotation(rotation);
  piece.setLocalScale(scale);
  const engine::Vector3 offset{prefab.m_localPosition.x * scale.x, prefab.m_localPosition.y * scale.y,
                               prefab.m_localPosition.z * scale.z};
  // The offset is scaled and turned with the piece, the template's own position is added as it is.
  // For an unrotated point at (10, 0, 0) with scale 2, a local position of (0, 0, 3) gives (10, 0,
  // 6) plus the template's position.
  piece.setPosition(point.position() + templatePosition + rotation * offset);
  // Counted before the events, so their handlers see the point in its used state.
  IncSnapCounter();
  S_SnapToObjectEventArgs args{this, go};
  OnGlobalAfterObjectSnapped(*this, args);
  OnAfterObjectSnapped(*this, args);
  return go;
}

// Hiding wins when both flags are set, and only a hidden point can return. The counter and the
// events in PlacePrefab still use the point after destroy, so this relies on destroy not freeing
// it on the spot.
void S_SnapToObject::IncSnapCounter() {
  if (m_isDeactivatedAfterSnap)
    gameObject().setActive(false);
  else if (m_isDestroyedAfterSnap)
    engine::GameObject::destroy(gameObject());
  ++m_snapCounter;
}

void S_SnapToObject::DecSnapCounter() {
  // A release too many is ignored, so the count never drops below 0 here. With two pieces
  // attached, the first release leaves the point hidden and the second shows it.
  if (m_snapCounter <= 0) return;
  --m_snapCounter;
  if (m_snapCounter == 0 && m_isDeactivatedAfterSnap) gameObject().setActive(true);
}
