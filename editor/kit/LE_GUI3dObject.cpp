/*
 * Turns cursor input into edits of the level's objects: dragging a palette template in, selecting
 * one object or a group, moving, cloning and deleting, and keeping track of which snap points are
 * occupied. SetCursorPosition casts the ray and stores the hit that update and its helpers then
 * work from, so it has to run before update for the frame's cursor to count. Placing, cloning,
 * deleting, snapping and finished handle drags go through UR_CommandMgr as commands, which can be
 * undone. Snap links are held by UID text keys rather than pointers, so they survive an object
 * being destroyed and made again.
 */
#include "editor/kit/LE_GUI3dObject.h"

#include <algorithm>
#include <charconv>

#include "editor/game/EditorObjectClamper.h"
#include "editor/game/GridManager.h"
#include "editor/kit/LE_Commands.h"
#include "editor/kit/LE_EventInterface.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/LE_ObjectEditHandle.h"
#include "editor/kit/S_SnapToGrid.h"
#include "editor/kit/UR_CommandMgr.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

using engine::GameObject;
using engine::Log;
using engine::Vector3;

engine::Ptr<LE_GUI3dObject> LE_GUI3dObject::Instance;

// ---- snap links ----

void LE_SnapLinks::Set(const std::string& key, std::int32_t uid) {
  // A known key keeps its slot and only changes its value, so the insertion order that Entries
  // reports does not move.
  if (auto it = index_.find(key); it != index_.end()) {
    entries_[it->second].second = uid;
    return;
  }
  // The slot number is the size before the append, so this line has to come first: with three
  // slots taken, the new key gets slot 3.
  index_.emplace(key, entries_.size());
  entries_.emplace_back(key, uid);
  alive_.push_back(true);
}

// Erasing only marks the slot dead, because removing it would shift the slots behind it and make
// their numbers in index_ wrong. The table is packed at 65 slots or more when fewer than half are
// live: 65 slots with 32 live ones are packed (64 < 65), with 33 they are not (66).
bool LE_SnapLinks::Erase(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return false;
  alive_[it->second] = false;
  index_.erase(it);
  // Dead entries are dropped once they outnumber the live ones, so erasing stays cheap.
  if (entries_.size() > 64 && index_.size() * 2 < entries_.size()) compact();
  return true;
}

// The pointer leads into the entry vector, so it holds only until the next Set, Erase or Clear.
const std::int32_t* LE_SnapLinks::Find(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void LE_SnapLinks::Clear() {
  entries_.clear();
  alive_.clear();
  index_.clear();
}

// Returns copies in insertion order, which lets a caller change the table while walking the
// result.
std::vector<LE_SnapLinks::Entry> LE_SnapLinks::Entries() const {
  std::vector<Entry> out;
  out.reserve(index_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (alive_[i]) out.push_back(entries_[i]);
  return out;
}

// Replaces the whole table. If a key comes twice, the later value wins but stays at the first
// one's position.
void LE_SnapLinks::Assign(const std::vector<Entry>& entries) {
  Clear();
  entries_.reserve(entries.size());
  alive_.reserve(entries.size());
  index_.reserve(entries.size());
  for (const auto& [key, uid] : entries) Set(key, uid);
}

// Moves the live entries together and renumbers them. With slots a, b (dead) and c, c goes from
// slot 2 to slot 1. Erase has already taken dead keys out of index_, so the last loop only
// overwrites numbers and adds no key.
void LE_SnapLinks::compact() {
  std::vector<Entry> kept;
  kept.reserve(index_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (alive_[i]) kept.push_back(std::move(entries_[i]));
  entries_ = std::move(kept);
  alive_.assign(entries_.size(), true);
  for (std::size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].first] = i;
}

// Object 12's snap point 3 gets the key "12_3". ParseSnapPointKey reads the same form back, so the
// two must change together.
std::string LE_GUI3dObject::SnapPointKey(std::int32_t uid, std::int32_t index) {
  return std::to_string(uid) + "_" + std::to_string(index);
}

// Both sides of the last underscore must be whole numbers: "12_3" gives 12 and 3, while "12_",
// "_3" and "12_3x" fail. The outputs can be partly written on failure ("12_x" still sets uid to
// 12), so use them only after a true result.
bool LE_GUI3dObject::ParseSnapPointKey(const std::string& key, std::int32_t& uid, std::int32_t& index) {
  const auto sep = key.rfind('_');
  if (sep == std::string::npos || sep == 0 || sep + 1 >= key.size()) return false;
  const char* b = key.data();
  auto r1 = std::from_chars(b, b + sep, uid);
  auto r2 = std::from_chars(b + sep + 1, b + key.size(), index);
  return r1.ec == std::errc() && r1.ptr == b + sep && r2.ec == std::errc() && r2.ptr == b + key.size();
}

// ---- life ----

void LE_GUI3dObject::awake() {
  Instance = this;
  // A snap point's entry click becomes the undoable snap command.
  m_snapListener = S_SnapToObject::OnGlobalBeforeObjectSnapped.subscribe(
      *this, [this](S_SnapToObject& point, S_SnapToObjectBeforePlacementEventArgs& args) {
        if (!m_isSnapToObjectActive || !args.SnapPrefab) return;
        LE_Object* source = point.gameObject().getComponentInParent<LE_Object>();
        if (!source) return;
        // The command gets the point's position in its owner's list, not a pointer, since an index
        // still fits after undo has re-created the owner. A point that is not in that list is
        // ignored.
        std::int32_t index = -1;
        for (std::size_t i = 0; i < source->m_objectSnapPoints.size(); ++i)
          if (source->m_objectSnapPoints[i].get() == &point) index = static_cast<std::int32_t>(i);
        if (index < 0) return;
        args.IsDelayedPlacePrefab = true;
        UR_CommandMgr::Instance().Execute(
            std::make_unique<LE_CmdSnapObjectToObject>(this, *source, index, *args.SnapPrefab));
      });
}

void LE_GUI3dObject::onDestroy() {
  S_SnapToObject::OnGlobalBeforeObjectSnapped.unsubscribe(m_snapListener);
  destroyPreview();
  // The comparison keeps a newer instance that has already put itself in Instance.
  if (Instance.raw() == this) Instance.reset();
}

// ---- cursor ----

void LE_GUI3dObject::SetCursorPosition(Vector3 screen, engine::Camera* camera) {
  m_cursorScreenCoords = screen;
  m_cursorStampFrame = engine::Time::frameCount();
  engine::Camera* cam = camera ? camera : engine::Camera::main();
  // The old hit is dropped before the camera check, so without a camera the cursor counts as being
  // over nothing instead of over last frame's object.
  m_cursorHitInfo = engine::RaycastHit{};
  m_isCursorOverSomething = false;
  if (!cam) return;
  m_cursorRay = cam->screenPointToRay(screen);
  auto& physics = engine::PhysicsWorld::current();
  // Objects may have been moved since the physics world last took their poses, and the ray would
  // then test the old ones.
  physics.syncTransforms();
  // The nearest hit that is not the preview, an edit handle or a member of a dragged group.
  for (const engine::RaycastHit& hit : physics.raycastAll(m_cursorRay.origin, m_cursorRay.direction)) {
    GameObject* go = hit.gameObject.get();
    if (!go) continue;
    // A hit on the preview would make SmartMove put the preview on its own surface.
    if (GameObject* preview = m_previewInstance.get(); preview && go->transform().isChildOf(preview->transform()))
      continue;
    // The handle component is looked for on the root of the hit's hierarchy only, so an edit
    // handle has to be a root object for its parts to be skipped.
    if (go->transform().root().gameObject().getComponent<LE_ObjectEditHandle>()) continue;
    m_cursorHitInfo = hit;
    m_isCursorOverSomething = true;
    break;
  }
}

// ---- selection ----

void LE_GUI3dObject::SelectObject(LE_Object* object) {
  // Selecting nothing also breaks up the group. The members are released first, then the leader
  // loses its selection.
  if (!object) {
    ReassembleParentObject();
    singleSelect(nullptr);
    return;
  }
  LE_Object* parent = ParentObject.get();
  // The group's leader and its direct children count as selected already, so a tap on one of them
  // changes nothing.
  if (parent && (object == parent || object->transform().parent() == &parent->transform())) {
    Log::info(object->gameObject().name() + " is already selected!");
    return;
  }
  if (MultipleSelection)
    groupSelect(*object);
  else
    singleSelect(object);
}

void LE_GUI3dObject::singleSelect(LE_Object* object) {
  LE_Object* previous = m_selectedObject.get();
  // Selecting the same object again stops here, so listeners get an event only for a real change.
  if (previous == object) return;
  if (previous) previous->ApplySelectionState(false);
  m_selectedObject = object;
  if (object) {
    // The new object takes over the current edit space and mode before its selection state is
    // applied.
    object->m_editSpace = m_editSpace;
    object->m_editMode = m_editMode;
    object->ApplySelectionState(true);
  }
  if (GridManager* grid = GridManager::Instance.get(); grid && !object) grid->SelectedNothing();
  LE_EventInterface::OnObjectSelectedInScene(object, previous);
}

// Sends the members back to the scene root with their world poses kept and their grid snapping on
// again. Members destroyed in the meantime are skipped.
void LE_GUI3dObject::releaseGroupOf(LE_Object& object) {
  for (auto& child : object.Children) {
    LE_Object* c = child.get();
    if (!c) continue;
    c->transform().setParent(nullptr, true);
    c->m_isHighlighted = false;
    setSnappersEnabled(*c, true);
  }
  object.Children.clear();
}

// The first object becomes the leader and the one selected object; later ones become its children
// and follow its transform. The object's own members are released first, so groups do not nest.
void LE_GUI3dObject::groupSelect(LE_Object& object) {
  releaseGroupOf(object);
  LE_Object* parent = ParentObject.get();
  if (parent) {
    object.m_isHighlighted = true;
    // A member's own grid snapping would pull it out of its place relative to the leader.
    setSnappersEnabled(object, false);
    object.transform().setParent(&parent->transform(), true);
    parent->Children.emplace_back(&object);
    // The member with the largest grid cell leads the group, checked a moment later.
    m_regroupAt = engine::Time::time() + 0.1f;
  } else {
    ParentObject = &object;
    singleSelect(&object);
  }
}

void LE_GUI3dObject::setSnappersEnabled(LE_Object& object, bool on) {
  if (auto* grid = object.getComponent<S_SnapToGrid>()) grid->setEnabled(on);
}

// Breaks up the group but leaves m_selectedObject alone, so the former leader stays selected until
// singleSelect is called.
void LE_GUI3dObject::ReassembleParentObject() {
  LE_Object* parent = ParentObject.get();
  if (!parent) {
    ParentObject.reset();
    return;
  }
  releaseGroupOf(*parent);
  ParentObject.reset();
  // A leader check still waiting in update has no group left to look at.
  m_regroupAt = -1;
}

// ---- editing ----

void LE_GUI3dObject::Delete() {
  LE_Object* selected = m_selectedObject.get();
  if (!selected) return;
  UR_CommandMgr::Instance().Execute(std::make_unique<LE_CmdDeleteObject>(this, *selected));
}

void LE_GUI3dObject::CloneObject() {
  LE_Object* selected = m_selectedObject.get();
  if (!selected) return;
  // The object's name stands in for its resource path here, which is also how InstanceCount
  // recognises instances.
  if (!IsObjectPlaceable(selected, selected->gameObject().name())) {
    if (LE_GUIInterface* ui = LE_GUIInterface::Instance.get(); ui && ui->delegates.SetDraggableObjectMessage)
      ui->delegates.SetDraggableObjectMessage(m_dragMessage);
    return;
  }
  UR_CommandMgr::Instance().Execute(std::make_unique<LE_CmdCloneObject>(this, *selected));
}

// Counts by name, so an instance that has been renamed is not counted. Objects waiting for
// destruction are left out, so a deletion frees its place at once.
int LE_GUI3dObject::InstanceCount(const std::string& resourcePath) {
  int count = 0;
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>())
    if (!o->gameObject().destroyPending() && o->gameObject().name() == resourcePath) ++count;
  return count;
}

// A maximum of 0 or less means no limit. With a maximum of 3, counts 0 to 2 allow another instance
// and 3 refuses it. The call also overwrites m_isSceneInstanceFound and m_dragMessage, which
// CloneObject and UpdateIsObjectPlaceable read right after it.
bool LE_GUI3dObject::IsObjectPlaceable(const LE_Object* prefab, const std::string& resourcePath) {
  bool placeable = true;
  if (!prefab || prefab->m_maxInstancesInLevel <= 0) {
    m_isSceneInstanceFound = GameObject::find(resourcePath) != nullptr;
  } else {
    const int count = InstanceCount(resourcePath);
    m_isSceneInstanceFound = count > 0;
    placeable = count < prefab->m_maxInstancesInLevel;
  }
  m_dragMessage = placeable ? "" : kMaxReachedMessage;
  return placeable;
}

void LE_GUI3dObject::UpdateIsObjectPlaceable() {
  if (!m_object && m_objectResourcePath.empty()) return;
  m_isObjectPlaceable = IsObjectPlaceable(m_object.get(), m_objectResourcePath);
  if (LE_GUIInterface* ui = LE_GUIInterface::Instance.get(); ui && ui->delegates.SetDraggableObjectMessage)
    ui->delegates.SetDraggableObjectMessage(m_dragMessage);
}

void LE_GUI3dObject::SetDraggableObject(LE_Object* prefab, const std::string& resourcePath) {
  m_object = prefab;
  m_objectResourcePath = resourcePath;
  UpdateIsObjectPlaceable();
}

// Puts the object at the cursor's hit point. It serves both the preview of a palette drag and a
// selected object in SMART mode.
void LE_GUI3dObject::SmartMove(LE_Object& object) {
  if (!m_isCursorOverSomething) return;
  Vector3 target = m_cursorHitInfo.point;
  // For these two snap types the target is lifted slightly off the surface along its normal: a hit
  // on a level top at y = 2 gives 2.005.
  const auto type = object.m_snapType;
  if (type == LE_Object::ESnapType::SNAP_TO_3D_GRID || type == LE_Object::ESnapType::SNAP_TO_2D_GRID_AND_TERRAIN)
    target = target + m_cursorHitInfo.normal * 0.005f;
  engine::Transform& t = object.transform();
  // The clamp gets the step from the present position as well as the target, so it has to run
  // before setPosition.
  target = EditorObjectClamper::GetClampedPos(object.gameObject(), target - t.position(), target);
  GameObject* hit = m_cursorHitInfo.gameObject.get();
  // Over an object named "Grass", only objects with DontShowGrid set are moved; others stay where
  // they were.
  if (hit && hit->name() == "Grass" && !object.DontShowGrid) return;
  // While a group exists, the object keeps its height and follows the cursor on x and z only.
  if (ParentObject) target.y = t.position().y;
  t.setPosition(target);
  if (object.m_isPlacementRotationByNormal && m_cursorHitInfo.normal.sqrMagnitude() > 0) {
    // fromToRotation replaces the whole rotation, so the turn about y is read first and then put
    // back around the object's new up axis. A hit with a zero normal has no direction to align to
    // and is skipped.
    const float yAngle = t.localEulerAngles().y;
    t.setRotation(engine::Quaternion::fromToRotation(Vector3::up(), m_cursorHitInfo.normal));
    t.rotate(Vector3(0, yAngle, 0), engine::Space::Self);
  }
}

// Moves the camera to three times the object's size away from it. Centre and size are averages
// over the renderers, not their joint box: two renderers with largest sides of 2 and 4 on the same
// axis give 3, so a distance of 9.
void LE_GUI3dObject::Focus() {
  LE_Object* selected = m_selectedObject.get();
  if (!selected) return;
  Vector3 centre, size;
  int count = 0;
  for (auto* r : selected->gameObject().getComponentsInChildren<engine::Renderer>()) {
    if (r->gameObject().transform().root().gameObject().getComponent<LE_ObjectEditHandle>()) continue;
    const engine::Bounds b = r->bounds();
    centre = centre + b.center;
    size = size + b.size();
    ++count;
  }
  // With nothing drawn, a cube of 3 units around the object's position is assumed, which gives a
  // distance of 9.
  if (count == 0) {
    centre = selected->transform().position();
    size = Vector3(3, 3, 3);
  } else {
    centre = centre / static_cast<float>(count);
    size = size / static_cast<float>(count);
  }
  const float m = std::max({size.x, size.y, size.z});
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Transform& ct = cam->transform();
    const Vector3 dir = ct.position() - centre;
    Vector3 at = ct.position();
    // The camera keeps its side of the object and only the distance changes. If it sits exactly at
    // the centre there is no direction to keep, and it stays there.
    if (dir.sqrMagnitude() > 0) at = centre + dir.normalized() * (3 * m);
    // Keeps the camera from ending up below the centre and looking up at the object.
    if (at.y < centre.y) at.y = centre.y;
    ct.setPosition(at);
    ct.lookAt(centre, Vector3::up());
  }
  OnFocused(centre, 3 * m);
}

void LE_GUI3dObject::PlaceObject() {
  GameObject* preview = m_previewInstance.get();
  LE_Object* prefab = m_object.get();
  if (!preview || !prefab) {
    destroyPreview();
    return;
  }
  // The pose is copied out because the preview is destroyed before the command runs; the command
  // places a new object from the template.
  const Vector3 position = preview->transform().position();
  const engine::Quaternion rotation = preview->transform().rotation();
  const Vector3 scale = preview->transform().localScale();
  destroyPreview();
  UR_CommandMgr::Instance().Execute(
      std::make_unique<LE_CmdPlaceObject>(this, prefab, position, rotation, scale, m_objectResourcePath));
}

// The preview is removed at once rather than at the end of the frame, so that searches and rays
// later in the same frame do not meet it.
void LE_GUI3dObject::destroyPreview() {
  if (GameObject* p = m_previewInstance.get()) GameObject::destroyImmediate(p);
  m_previewInstance.reset();
}

// Runs one palette drag over several frames. While the drag lasts it keeps the preview under the
// cursor; m_wasDragged marks the first frame after it, which either places the object or drops the
// preview.
void LE_GUI3dObject::updateDrag() {
  LE_GUIInterface* ui = LE_GUIInterface::Instance.get();
  const bool dragged = ui && ui->delegates.IsObjectDragged && ui->delegates.IsObjectDragged();
  const bool overUI = ui && ui->delegates.IsCursorOverUI && ui->delegates.IsCursorOverUI();
  LE_Object* prefab = m_object.get();
  if (dragged && prefab) {
    m_wasDragged = true;
    if (GridManager* grid = GridManager::Instance.get()) grid->StartDrag = true;
    // Only the preview goes here. The drag goes on, and a new preview is made when the cursor is
    // back over the level.
    if (overUI || !m_isCursorOverSomething) {
      destroyPreview();
      return;
    }
    if (!m_previewInstance) {
      GameObject* go = engine::Templates::instantiate(m_objectResourcePath);
      if (!go) return;
      // With a name of its own the preview does not match the resource path and so does not use up
      // one of the allowed instances.
      go->setName(kPreviewName);
      for (auto* t : go->getComponentsInChildren<engine::Transform>(true)) t->gameObject().setLayer(engine::Layers::kIgnoreRaycast);
      m_previewInstance = go;
    }
    GameObject* preview = m_previewInstance.get();
    if (LE_Object* le = preview->getComponent<LE_Object>()) SmartMove(*le);
    LE_ObjectDragEvent drag;
    drag.ObjectPrefab = prefab;
    drag.ObjectPreview = preview;
    drag.IsObjectPlaceable = m_isObjectPlaceable;
    drag.Message = m_dragMessage;
    drag.CursorHitInfo = m_cursorHitInfo;
    LE_EventInterface::OnObjectDragged(drag);
    // The listeners' answer is stored because the release frame raises no drag event and decides
    // by this flag.
    m_isObjectPlaceable = drag.IsObjectPlaceable;
    return;
  }
  if (!m_wasDragged) return;
  m_wasDragged = false;
  if (GridManager* grid = GridManager::Instance.get()) grid->StartDrag = false;
  if (!overUI && m_isCursorOverSomething && m_isObjectPlaceable && m_previewInstance)
    PlaceObject();
  else
    destroyPreview();
  // The drop may have used the last allowed instance, so the flag and the message are worked out
  // again for the next drag.
  UpdateIsObjectPlaceable();
}

void LE_GUI3dObject::update() {
  // Comes first because the tap handling below tests m_wasDragged, which this call sets and
  // clears.
  updateDrag();
  // A tap on a level object selects it (a tap elsewhere on the level clears the selection).
  // A finger on a handle's grip works the handle, not the selection.
  if (m_isCursorAction && LE_ObjectEditHandle::AnyGripAt({m_cursorScreenCoords.x, m_cursorScreenCoords.y}))
    m_isCursorAction = false;
  if (m_isCursorAction && !m_wasDragged) {
    LE_Object* selected = m_selectedObject.get();
    // In SMART mode a tap moves the selected object, so it must not be used up here as a new
    // selection.
    const bool smartMoving = selected && selected->m_editMode == LE_EObjectEditMode::SMART;
    if (!smartMoving) {
      m_isCursorAction = false;
      GameObject* hit = m_isCursorOverSomething ? m_cursorHitInfo.gameObject.get() : nullptr;
      LE_Object* tapped = hit ? hit->getComponentInParent<LE_Object>() : nullptr;
      // A tap that hits no level object leaves tapped null, which makes SelectObject clear the
      // selection and the group.
      if (tapped != selected) SelectObject(tapped);
    }
  }
  if (LE_Object* selected = m_selectedObject.get();
      selected && selected->m_editMode == LE_EObjectEditMode::SMART && m_isCursorAction && m_isCursorOverSomething) {
    const auto type = selected->m_snapType;
    // These two snap types follow the cursor only over the terrain layer; the others accept
    // whatever surface was hit.
    const bool terrainOnly =
        type == LE_Object::ESnapType::SNAP_TO_TERRAIN || type == LE_Object::ESnapType::SNAP_TO_2D_GRID_AND_TERRAIN;
    GameObject* hit = m_cursorHitInfo.gameObject.get();
    if (!terrainOnly || (hit && hit->layer() == TERRAIN_LAYER)) SmartMove(*selected);
  }
  // A negative m_regroupAt means that no check is waiting. Each added member sets the time anew,
  // so the check runs once after a quick series of taps.
  if (m_regroupAt >= 0 && engine::Time::time() >= m_regroupAt) {
    m_regroupAt = -1;
    LE_Object* parent = ParentObject.get();
    if (!parent) return;
    // Only a strictly larger cell takes over, so on a tie the present leader stays. A cell of (1,
    // 1, 1) has length 1.73 and loses to (2, 1, 2) with length 3.
    LE_Object* largest = parent;
    for (auto& child : parent->Children)
      if (LE_Object* c = child.get(); c && c->m_snapGridCellSize.magnitude() > largest->m_snapGridCellSize.magnitude())
        largest = c;
    if (largest == parent) return;
    // Rebuilt with the largest member first.
    std::vector<LE_Object*> members{largest, parent};
    for (auto& child : parent->Children)
      if (LE_Object* c = child.get(); c && c != largest) members.push_back(c);
    // The members were gathered beforehand because this call empties the Children list.
    ReassembleParentObject();
    singleSelect(nullptr);
    // With ParentObject empty, the first object in the list becomes the leader and the rest its
    // children.
    for (LE_Object* m : members) groupSelect(*m);
    // groupSelect has set the timer again for each added member; without this line the same check
    // would run once more.
    m_regroupAt = -1;
  }
}

// ---- handle drags ----

void LE_GUI3dObject::OnBeginTransform(LE_Object& object) {
  // The starting pose is the base for the deltas in OnEndTransform and for the turn back in
  // TurnGroupBackWhenOutsideTheGrid, so this must run before the handle moves the object.
  engine::Transform& t = object.transform();
  object.m_beginTransformPosition = t.position();
  object.m_beginTransformRotation = t.rotation();
  object.m_beginTransformScale = t.localScale();
}

void LE_GUI3dObject::OnTransform(LE_Object& object, LE_EObjectEditMode) {
  if (GridManager* grid = GridManager::Instance.get())
    grid->UpdateGridYPos(object.transform().position() - object.m_snapGridOffset, &object.gameObject());
}

// Acts for the group's leader only and returns true when the turn was undone. One member outside
// is enough. Only the rotation goes back to the start of the drag, not the position or scale.
bool LE_GUI3dObject::TurnGroupBackWhenOutsideTheGrid(LE_Object& object) {
  if (ParentObject.get() != &object) return false;
  bool outside = EditorObjectClamper::OutsideTheGrid(object.gameObject());
  for (auto& child : object.Children)
    if (LE_Object* c = child.get(); c && EditorObjectClamper::OutsideTheGrid(c->gameObject())) outside = true;
  if (outside) object.transform().setRotation(object.m_beginTransformRotation);
  return outside;
}

void LE_GUI3dObject::OnEndTransform(LE_Object& object) {
  engine::Transform& t = object.transform();
  const Vector3 deltaPos = t.position() - object.m_beginTransformPosition;
  // Multiplying this delta from the left onto the starting rotation gives the present one: from 30
  // to 75 degrees about y it is a turn of 45.
  const engine::Quaternion deltaRot = t.rotation() * engine::Quaternion::inverse(object.m_beginTransformRotation);
  const Vector3 deltaScale = t.localScale() - object.m_beginTransformScale;
  auto cmd = std::make_unique<LE_CmdTransformObject>(object, deltaPos, deltaRot, deltaScale);
  // The drag has already moved the object, so the command must not apply its deltas a second time
  // when it is added.
  cmd->MarkExecuted();
  UR_CommandMgr::Instance().Add(std::move(cmd), true);
  object.SolveCollisionAndDeactivateRigidbody();
  LE_EventInterface::OnChangeLevelData(LE_ELevelDataChangeType::OBJECT_TRANSFORM);
}

// ---- snap links ----

void LE_GUI3dObject::ClearLevelData() {
  m_snapPointUIDsToObjUIDs.Clear();
  m_snapPointUIDsToSnapPoints.clear();
}

void LE_GUI3dObject::SetSnapPointUIDsToObjUIDs(const std::vector<LE_SnapLinks::Entry>& links) {
  m_snapPointUIDsToObjUIDs.Assign(links);
}

// Tries the registered pointer first, then searches the scene, inactive objects included. Objects
// waiting for destruction are passed over, since a re-created object can carry the same UID.
S_SnapToObject* LE_GUI3dObject::snapPointOf(std::int32_t uid, std::int32_t index) {
  if (auto it = m_snapPointUIDsToSnapPoints.find(SnapPointKey(uid, index)); it != m_snapPointUIDsToSnapPoints.end())
    if (S_SnapToObject* p = it->second.get()) return p;
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>(true)) {
    if (o->m_UID != uid || o->gameObject().destroyPending()) continue;
    if (auto* p = engine::checkedAt(o->m_objectSnapPoints, index)) return p->get();
  }
  return nullptr;
}

// Makes an object's points findable by key and brings their counters in line with the link table.
// A point with a link goes from 0 to 1; the test for 0 keeps a second registration from counting
// it twice.
void LE_GUI3dObject::RegisterSnapPoints(LE_Object& object) {
  for (std::size_t i = 0; i < object.m_objectSnapPoints.size(); ++i) {
    S_SnapToObject* point = object.m_objectSnapPoints[i].get();
    if (!point) continue;
    const std::string key = SnapPointKey(object.m_UID, static_cast<std::int32_t>(i));
    m_snapPointUIDsToSnapPoints[key] = point;
    if (m_snapPointUIDsToObjUIDs.Contains(key) && point->SnapCounter() == 0) point->IncSnapCounter();
  }
}

// Writes the link from both ends. If point 2 of object 5 receives object 9, whose root point is 0,
// the table gets "5_2" with 9 and "9_0" with 5. Without a valid root point only the first is
// written.
void LE_GUI3dObject::MarkSnapPointAsUsed(LE_Object& source, std::int32_t sourceIndex, LE_Object& snapped) {
  m_snapPointUIDsToObjUIDs.Set(SnapPointKey(source.m_UID, sourceIndex), snapped.m_UID);
  const std::int32_t root = snapped.m_rootSnapPointIndex;
  if (root >= 0 && root < static_cast<std::int32_t>(snapped.m_objectSnapPoints.size()))
    m_snapPointUIDsToObjUIDs.Set(SnapPointKey(snapped.m_UID, root), source.m_UID);
}

// Collects the links on both sides of an object: those under its own keys and those of other
// objects that name it. For object 9 in a table with "5_2" to 9 and "9_0" to 5, that is both.
std::vector<LE_SnapLinks::Entry> LE_GUI3dObject::GetSnapPointsToReactivate(std::int32_t uid) const {
  std::vector<LE_SnapLinks::Entry> out;
  for (const auto& entry : m_snapPointUIDsToObjUIDs.Entries()) {
    std::int32_t keyUID = 0, index = 0;
    const bool own = ParseSnapPointKey(entry.first, keyUID, index) && keyUID == uid;
    if (own || entry.second == uid) out.push_back(entry);
  }
  return out;
}

// Frees the points an object was attached to. For object 9 attached to "5_2", object 5's point 2
// is counted down, and both links are erased. To bring the links back later, take them from
// GetSnapPointsToReactivate before this call.
void LE_GUI3dObject::ReactivateSnapPoints(std::int32_t uid, std::int32_t snapPointCount) {
  for (const auto& [key, attached] : GetSnapPointsToReactivate(uid)) {
    std::int32_t keyUID = 0, index = 0;
    const bool parsed = ParseSnapPointKey(key, keyUID, index);
    if (parsed && keyUID != uid)
      if (S_SnapToObject* point = snapPointOf(keyUID, index)) point->DecSnapCounter();
    m_snapPointUIDsToObjUIDs.Erase(key);
  }
  // The object's registered pointers are dropped too, so snapPointOf does not return a point of
  // the old object. The count must cover all its points.
  for (std::int32_t i = 0; i < snapPointCount; ++i) m_snapPointUIDsToSnapPoints.erase(SnapPointKey(uid, i));
}

// The reverse of ReactivateSnapPoints: links return to the table and the points of other objects
// are counted up again. The object's own points are left to RegisterSnapPoints, which counts them
// only if their links are already in the table.
void LE_GUI3dObject::RestoreSnapPointLinks(std::int32_t uid, const std::vector<LE_SnapLinks::Entry>& links) {
  for (const auto& [key, attached] : links) {
    m_snapPointUIDsToObjUIDs.Set(key, attached);
    std::int32_t keyUID = 0, index = 0;
    if (ParseSnapPointKey(key, keyUID, index) && keyUID != uid)
      if (S_SnapToObject* point = snapPointOf(keyUID, index)) point->IncSnapCounter();
  }
}
