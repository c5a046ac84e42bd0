/*
 * Carries out and takes back the editor's changes to level objects, so that an undo history can
 * replay them in both directions. Execute and Rollback first ask the base class whether they may
 * run, then look their object up again, because a delete or a redo swaps the instance behind a
 * UID. Placing, cloning, deleting and snapping create or destroy objects and keep the UIDs the
 * next run needs. Transform and colour commands keep signed deltas, while variation and sleeping
 * keep a value from before and one for after. When a group is rebuilt, its parent is selected
 * before its members.
 */
#include "editor/kit/LE_Commands.h"

#include "editor/kit/LE_EventInterface.h"
#include "editor/kit/LE_LogicObjects.h"
#include "editor/kit/LE_ObjectMap.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::GameObject;
using engine::Log;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Group selection on for the length of a command's rebuild, whatever the player had chosen.
class GroupSelectionScope {
 public:
  // The player's flag is read into was_ before the body overwrites it. Emptying the selection
  // matters as much as the flag: the next object selected then starts a fresh group instead of
  // joining whatever was selected before.
  explicit GroupSelectionScope(LE_GUI3dObject& gui) : gui_(gui), was_(gui.MultipleSelection) {
    gui_.MultipleSelection = true;
    gui_.RemoveSelection();
  }
  // Runs on early returns too, so the player's mode comes back even when a rebuild stops halfway.
  // The selection itself stays as the command left it.
  ~GroupSelectionScope() { gui_.MultipleSelection = was_; }
  // A copy would put the flag back a second time, at the end of its own life.
  GroupSelectionScope(const GroupSelectionScope&) = delete;
  GroupSelectionScope& operator=(const GroupSelectionScope&) = delete;

 private:
  // Held by reference, so the gui has to outlive the scope.
  LE_GUI3dObject& gui_;
  bool was_;
};

// Copies the handles, so a command keeps its own list when the object's Children change later.
// Null entries are dropped, which lets the transform constructor dereference the result without a
// check.
std::vector<engine::Ptr<LE_Object>> membersOf(const LE_Object& o) {
  std::vector<engine::Ptr<LE_Object>> out;
  for (const auto& c : o.Children)
    if (c) out.push_back(c);
  return out;
}

std::string uidText(std::int32_t uid) { return std::to_string(uid); }

}  // namespace

// Both stamps are taken when the command is built, not when it runs. Colour merging compares the
// time stamps of two commands.
LE_CmdBase::LE_CmdBase() : m_time(engine::Time::unscaledTime()), m_frame(engine::Time::frameCount()) {}

// Stores the UID beside the pointer, since the pointer dies with the instance. Null is stored as
// -1, which Obj takes to mean that there is nothing to look for.
void LE_CmdObjectLink::Set(LE_Object* object) {
  m_objectInstance = object;
  m_objectInstanceUID = object ? object->m_UID : -1;
}

// Returns the cached instance while it lives and otherwise searches by UID. The result can be
// null, so callers check it on each run and do not keep it between runs.
LE_Object* LE_CmdObjectLink::Obj() {
  LE_Object* o = m_objectInstance.get();
  // An object queued for destruction still has a valid pointer. Without the second test a command
  // could work on an instance that is about to vanish.
  if (o && !o->gameObject().destroyPending()) return o;
  m_objectInstance.reset();
  if (m_objectInstanceUID == -1) return nullptr;
  LE_Object* found = LE_Object::FindByUID(m_objectInstanceUID);
  // The result is cached even when it is null, but the UID stays, so a later call searches again.
  // If the object with UID 3 is deleted and the delete is undone, the new instance carries UID 3
  // and is found here.
  m_objectInstance = found;
  return found;
}

// ---- place ----

LE_CmdPlaceObject::LE_CmdPlaceObject(LE_GUI3dObject* gui, LE_Object* prefab, Vector3 position, Quaternion rotation,
                                     Vector3 scale, std::string resourcePath, bool isDestroyClonedScripts)
    : m_gui3d(gui),
      m_prefab(prefab),
      m_position(position),
      m_rotation(rotation),
      m_scale(scale),
      m_objectResourcePath(std::move(resourcePath)),
      m_isDestroyClonedScripts(isDestroyClonedScripts) {}

bool LE_CmdPlaceObject::Execute() {
  // The base class decides whether the command may run now. On false the method leaves before it
  // has touched an object.
  if (!UR_CommandBase::Execute()) return false;
  LE_Object* prefab = m_prefab.get();
  if (!prefab) {
    Log::error("LE_CmdPlaceObject: Execute: could not execute, m_prefab is null!");
    return false;
  }
  return place(prefab);
}

// Shared by placing and cloning. It expects the caller to have passed the base class check
// already, and it returns false before storing anything if the main object cannot be made.
bool LE_CmdPlaceObject::place(LE_Object* prefab) {
  LE_GUI3dObject* gui = m_gui3d.get();
  if (!gui) {
    Log::error("LE_CmdPlaceObject: Execute: could not execute, m_gui3d is null!");
    return false;
  }
  // Lives until the method returns, so the placement and the selections below happen in group
  // mode.
  GroupSelectionScope group(*gui);
  // The link's UID is -1 on the first run and the earlier UID on a redo, so the redone object can
  // take its old identity and later commands in the history still find it. The last argument is
  // true until one placement has succeeded.
  LE_Object* placed =
      LE_LogicObjects::PlaceObject(gui, prefab, m_position, m_rotation, m_scale, m_objectResourcePath,
                                   m_isDestroyClonedScripts, m_objectInstance.UID(), !m_isRandomityApplied);
  if (!placed) return false;
  m_isRandomityApplied = true;
  m_objectInstance.Set(placed);
  // A copied group: every member is placed again and joins the copy's group.
  if (!m_members.empty()) {
    // These lists describe the instances of the previous run, so they are built anew on a redo.
    cmdIDS.clear();
    std::vector<engine::Ptr<LE_Object>> made;
    for (Member& m : m_members) {
      LE_Object* memberPrefab = LE_ObjectMap::Prefab(m.path);
      if (!memberPrefab) {
        Log::error("LE_CmdPlaceObject: Execute: the group member '" + m.path + "' is not a valid resource path!");
        // A member that cannot be made is left out and the rest of the group is still placed.
        continue;
      }
      LE_Object* member = LE_LogicObjects::PlaceObject(gui, memberPrefab, m.position, m.rotation, m.scale, m.path,
                                                       m_isDestroyClonedScripts, m.uid, false);
      if (!member) continue;
      // The UID starts at -1 and is kept here after the first run, so a redo asks for the same
      // one.
      m.uid = member->m_UID;
      LE_LogicObjects::SetColor(*member, m.color);
      LE_LogicObjects::ApplyVariation(*member, m.variation);
      cmdIDS.push_back(member->cmdID);
      made.emplace_back(member);
    }
    // The order counts: the first object selected becomes the group's parent, and the members
    // selected after it join as its children.
    gui->SelectObject(placed);
    for (auto& member : made)
      if (LE_Object* mm = member.get()) gui->SelectObject(mm);
    m_children = made;
    objectFinder = std::make_unique<EditorObjectFinder>(m_children);
    objectFinder->InitChildrenData();
  }
  // Reads back where the object really ended up, including a random turn or scale. A redo skips
  // the random step and starts from these values, so it repeats the same result.
  m_position = placed->transform().position();
  m_rotation = placed->transform().rotation();
  m_scale = placed->transform().localScale();
  return true;
}

bool LE_CmdPlaceObject::Rollback() {
  if (!UR_CommandBase::Rollback()) return false;
  LE_Object* placed = m_objectInstance.Obj();
  if (!placed) {
    Log::error("LE_CmdPlaceObject: Rollback: could not rollback, m_objectInstance is null!");
    return false;
  }
  LE_GUI3dObject* gui = m_gui3d.get();
  if (!gui) {
    Log::error("LE_CmdPlaceObject: Rollback: could not rollback, m_gui3d is null!");
    return false;
  }
  // Refreshes the member handles before they are used, as members may have been deleted and made
  // again since the group was placed. Entries can still be null afterwards, so the loop below
  // checks them.
  if (objectFinder) objectFinder->FindMissingChildren(m_children);
  // Done while the object still exists, so the gui does not keep a group whose parent is about to
  // go.
  if (gui->ParentObject.get() == placed) gui->ReassembleParentObject();
  gui->RemoveSelection();
  placed->Children.clear();
  for (auto& c : m_children)
    if (LE_Object* member = c.get()) {
      // Members are detached and deleted one by one before the placed object itself goes.
      member->transform().setParent(nullptr, true);
      LE_LogicObjects::DeleteObject(gui, *member);
    }
  LE_LogicObjects::DeleteObject(gui, *placed);
  return true;
}

// ---- clone ----

LE_CmdCloneObject::LE_CmdCloneObject(LE_GUI3dObject* gui, LE_Object& toClone)
    : LE_CmdPlaceObject(gui, &toClone, toClone.transform().position(), toClone.transform().rotation(),
                        toClone.transform().localScale(), toClone.gameObject().name(), true),
      m_instanceToClone(&toClone) {
  // Members are recorded by value, so a redo does not depend on the originals still being there.
  // The object's name doubles as its template path, and the scale is the world scale because place
  // makes a member without naming a parent for it.
  for (const auto& c : toClone.Children) {
    const LE_Object* m = c.get();
    if (!m) continue;
    Member member;
    member.path = m->gameObject().name();
    member.position = m->transform().position();
    member.rotation = m->transform().rotation();
    member.scale = m->transform().lossyScale();
    member.color = m->m_color;
    member.variation = m->m_variationsDefaultIndex;
    m_members.push_back(member);
  }
}

// Goes to the base class and place directly instead of through LE_CmdPlaceObject::Execute. That
// one uses m_prefab, a plain handle that goes dead once the original is deleted, whereas the link
// finds a re-created original by UID. Rollback is inherited unchanged.
bool LE_CmdCloneObject::Execute() {
  if (!UR_CommandBase::Execute()) return false;
  LE_Object* original = m_instanceToClone.Obj();
  if (!original) {
    Log::error("LE_CmdCloneObject: Execute: could not execute, object that needed to be cloned with UID '" +
               uidText(m_instanceToClone.UID()) + "' was not found!");
    return false;
  }
  if (!place(original)) return false;
  // The copy keeps the original's look.
  if (LE_Object* copy = m_objectInstance.Obj()) {
    LE_LogicObjects::SetColor(*copy, original->m_color);
    LE_LogicObjects::ApplyVariation(*copy, original->m_variationsDefaultIndex);
  }
  return true;
}

// ---- delete ----

LE_CmdDeleteObject::LE_CmdDeleteObject(LE_GUI3dObject* gui, LE_Object& object)
    : m_gui3d(gui), m_objectInstance(&object), m_objectResourcePath(object.gameObject().name()) {
  // Checked up front because undo rebuilds the object from this path. Execute refuses to delete
  // when the template is unknown, as the object could not be brought back.
  m_isValidPath = engine::Templates::has(m_objectResourcePath);
  if (!m_isValidPath)
    Log::error("LE_CmdDeleteObject: '" + m_objectResourcePath +
               "' is not a valid resource path! Command will fail on execution!");
  Children = membersOf(object);
  objectFinder = std::make_unique<EditorObjectFinder>(Children);
  objectFinder->InitChildrenData();
}

// Takes the world scale, since recreate sets it on an object without a parent. A member with local
// scale 1 under a parent scaled by 2 is recorded as 2 and keeps its size when it comes back.
LE_CmdDeleteObject::Recorded LE_CmdDeleteObject::record(const LE_Object& o) {
  Recorded r;
  r.path = o.gameObject().name();
  r.position = o.transform().position();
  r.rotation = o.transform().rotation();
  r.scale = o.transform().lossyScale();
  r.sleeping = o.m_isRigidbodySleepingStart;
  r.color = o.m_color;
  r.variation = o.m_variationsDefaultIndex;
  r.uid = o.m_UID;
  r.cmdID = o.cmdID;
  return r;
}

// Records everything first and destroys afterwards, because poses, colours and snap links can no
// longer be read once the objects are gone.
bool LE_CmdDeleteObject::Execute() {
  if (!UR_CommandBase::Execute()) return false;
  LE_Object* object = m_objectInstance.Obj();
  LE_GUI3dObject* gui = m_gui3d.get();
  if (!object || !gui || !m_isValidPath) {
    Log::error(std::string("LE_CmdDeleteObject: Execute: could not execute, ") +
               (!m_isValidPath ? "the resource path is not valid!" : !object ? "m_objectInstance is null!" : "m_gui3d is null!"));
    return false;
  }
  m_self = record(*object);
  // Replaces the world scale from record with the local one, the value recreate writes back with
  // setLocalScale.
  m_self.scale = object->transform().localScale();
  // Has to be read before the delete. Rollback hands the links back under the same UID.
  m_snapPointLinks = gui->GetSnapPointsToReactivate(object->m_UID);
  objectFinder->FindMissingChildren(Children);
  // Emptied because a redo comes through here again and would otherwise record members twice.
  m_members.clear();
  for (auto& c : Children)
    if (const LE_Object* m = c.get()) m_members.push_back(record(*m));
  // Members placed under the object after the command was made go with it and come back with the undo.
  objectFinder->FindNewChildren(*object, Children);
  for (const auto& fresh : objectFinder->NewChildren) {
    // The finder reports a newcomer by its command id, so the matching object is searched for
    // below the parent. The first match is recorded and the search stops.
    for (LE_Object* o : object->gameObject().getComponentsInChildren<LE_Object>())
      if (o != object && o->cmdID == fresh.ChildrenID) {
        m_members.push_back(record(*o));
        break;
      }
  }
  // The members and everything under the object go with it.
  std::vector<engine::Ptr<LE_Object>> going = Children;
  for (LE_Object* o : object->gameObject().getComponentsInChildren<LE_Object>())
    if (o != object) going.emplace_back(o);
  if (gui->ParentObject.get() == object) gui->ReassembleParentObject();
  // A member can be listed twice, once from Children and once as a descendant. The null and
  // destroyPending tests are there to skip an entry that is already on its way out.
  for (auto& g : going)
    if (LE_Object* o = g.get(); o && !o->gameObject().destroyPending()) {
      o->transform().setParent(nullptr, true);
      LE_LogicObjects::DeleteObject(gui, *o);
    }
  LE_LogicObjects::DeleteObject(gui, *object);
  return true;
}

// Builds one object from its record, or returns null if the template is missing or carries no
// LE_Object.
LE_Object* LE_CmdDeleteObject::recreate(LE_GUI3dObject* gui, const Recorded& r) {
  GameObject* go = engine::Templates::instantiate(r.path, r.position, r.rotation);
  if (!go) return nullptr;
  // The name must be the template path again, because record and the clone constructor read the
  // path from it.
  go->setName(r.path);
  go->transform().setLocalScale(r.scale);
  LE_Object* o = go->getComponent<LE_Object>();
  if (!o) {
    // Without this the half-made object would stay in the scene with nothing pointing to it.
    GameObject::destroy(go);
    return nullptr;
  }
  // The old UID and command id are what links and finders search by, so earlier commands in the
  // history work on the new instance.
  o->SetUID(r.uid);
  o->cmdID = r.cmdID;
  o->m_isRigidbodySleepingStart = r.sleeping;
  // Kinematic bodies are not moved by gravity or impacts, so the piece stays at its recorded pose.
  for (auto* rb : go->getComponentsInChildren<engine::Rigidbody>(true)) rb->setKinematic(true);
  LE_LogicObjects::SetColor(*o, r.color);
  LE_LogicObjects::ApplyVariation(*o, r.variation);
  (void)gui;
  return o;
}

bool LE_CmdDeleteObject::Rollback() {
  if (!UR_CommandBase::Rollback()) return false;
  LE_GUI3dObject* gui = m_gui3d.get();
  if (!gui) {
    Log::error("LE_CmdDeleteObject: Rollback: could not rollback, m_gui3d is null!");
    return false;
  }
  GroupSelectionScope group(*gui);
  // The main object comes first: it is selected before the members and so becomes the group's
  // parent again. If it cannot be made, no member is created either.
  LE_Object* object = recreate(gui, m_self);
  if (!object) {
    Log::error("LE_CmdDeleteObject: Rollback: could not rollback, '" + m_self.path + "' could not be made again!");
    return false;
  }
  m_objectInstance.Set(object);
  gui->RestoreSnapPointLinks(object->m_UID, m_snapPointLinks);
  LE_LogicObjects::AddSnappingScripts(gui, *object);
  gui->SelectObject(object);
  LE_EventInterface::OnChangeLevelData(LE_ELevelDataChangeType::OBJECT_PLACE);
  LE_EventInterface::OnObjectPlaced(*object);
  // The old handles point to destroyed objects. The list is refilled with the new instances, now
  // including late members, so that a redo deletes the whole group.
  Children.clear();
  for (const Recorded& r : m_members) {
    LE_Object* member = recreate(gui, r);
    // A member that cannot be made is skipped, and the undo still counts as done.
    if (!member) continue;
    LE_LogicObjects::AddSnappingScripts(gui, *member);
    gui->SelectObject(member);
    LE_EventInterface::OnObjectPlaced(*member);
    Children.emplace_back(member);
  }
  objectFinder = std::make_unique<EditorObjectFinder>(Children);
  objectFinder->InitChildrenData();
  gui->UpdateIsObjectPlaceable();
  return true;
}

// ---- transform ----

LE_CmdTransformObject::LE_CmdTransformObject(LE_Object& object, Vector3 deltaPos, Quaternion deltaRot,
                                             Vector3 deltaLocalScale)
    : m_object(&object), m_deltaPos(deltaPos), m_deltaRot(deltaRot), m_deltaLocalScale(deltaLocalScale) {
  m_children = membersOf(object);
  for (auto& c : m_children) cmdIDS.push_back(c->cmdID);
  objectFinder = std::make_unique<EditorObjectFinder>(m_children);
  objectFinder->InitChildrenData();
}

// Serves both directions: sign is 1 for Execute and -1 for Rollback. Position (0,0,0) with delta
// (4,0,2) goes to (4,0,2) and back to (0,0,0). Without a gui the selection step is skipped and the
// transform is still applied.
bool LE_CmdTransformObject::apply(float sign, const char* what) {
  LE_Object* object = m_object.Obj();
  if (!object) {
    Log::error(std::string("LE_CmdTransformObject: ") + what + ": could not execute, m_object is null!");
    return false;
  }
  objectFinder->FindMissingChildren(m_children);
  LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get();
  const bool hasMembers = !m_children.empty();
  // The group is rebuilt around the object first, so its members keep their places relative to it.
  if (gui) {
    if (hasMembers) {
      // This scope ends before the object is moved. The rebuilt group stays selected, while the
      // player's selection mode is already back.
      GroupSelectionScope group(*gui);
      gui->SelectObject(object);
      for (auto& c : m_children)
        if (LE_Object* m = c.get()) gui->SelectObject(m);
    } else {
      gui->SelectObject(object);
    }
  }
  engine::Transform& t = object->transform();
  t.setPosition(t.position() + m_deltaPos * sign);
  // A rotation cannot be negated by a factor, so undo multiplies by the inverse. Both multiply
  // from the left, the same side, so the inverse cancels the turn: inverse(d) * (d * r) = r.
  t.setRotation(sign > 0 ? m_deltaRot * t.rotation() : Quaternion::inverse(m_deltaRot) * t.rotation());
  t.setLocalScale(t.localScale() + m_deltaLocalScale * sign);
  object->SolveCollisionAndDeactivateRigidbody();
  LE_EventInterface::OnChangeLevelData(LE_ELevelDataChangeType::OBJECT_TRANSFORM);
  return true;
}

bool LE_CmdTransformObject::Execute() {
  if (!UR_CommandBase::Execute()) return false;
  return apply(1, "Execute");
}

bool LE_CmdTransformObject::Rollback() {
  if (!UR_CommandBase::Rollback()) return false;
  return apply(-1, "Rollback");
}

// ---- snap ----

LE_CmdSnapObjectToObject::LE_CmdSnapObjectToObject(LE_GUI3dObject* gui, LE_Object& source,
                                                   std::int32_t sourceSnapPointIndex, S_SnapToObjectPrefab snapPrefab)
    : m_gui3d(gui), m_sourceObj(&source), m_sourceSnapPointIndex(sourceSnapPointIndex), m_snapPrefab(std::move(snapPrefab)) {}

// Looks up the snap point again on each run, because the source may be a new instance by then.
bool LE_CmdSnapObjectToObject::Execute() {
  if (!UR_CommandBase::Execute()) return false;
  LE_Object* source = m_sourceObj.Obj();
  if (!source) {
    Log::error("LE_CmdSnapObjectToObject: Execute: could not execute, m_sourceObj is null!");
    return false;
  }
  if (m_snapPrefab.m_prefabResourcePath.empty()) {
    Log::error("LE_CmdSnapObjectToObject: Execute: could not execute, m_snapPrefab is null!");
    return false;
  }
  const auto count = source->m_objectSnapPoints.size();
  // A null slot means the index is outside the list; a slot that holds null, tested below, means
  // the index is good but the snap point is gone.
  const auto* slot = engine::checkedAt(source->m_objectSnapPoints, m_sourceSnapPointIndex);
  if (!slot) {
    Log::error("LE_CmdSnapObjectToObject: Execute: could not execute, m_sourceSnapPointIndex('" +
               std::to_string(m_sourceSnapPointIndex) + "') is not a valid[0," + std::to_string(count) +
               "] snap point index!");
    return false;
  }
  S_SnapToObject* point = slot->get();
  if (!point) {
    Log::error("LE_CmdSnapObjectToObject: Execute: could not execute, m_sourceSnapPointIndex('" +
               std::to_string(m_sourceSnapPointIndex) + "') leads to a null SnapSystemInstance!");
    return false;
  }
  GameObject* piece = point->PlacePrefab(m_snapPrefab);
  if (!piece) return false;
  // Passes on the UID of the piece from the earlier run, or -1 the first time, so that a redo can
  // reuse it.
  LE_Object* snapped =
      LE_LogicObjects::OnNewObjectSnapped(m_gui3d.get(), *source, m_sourceSnapPointIndex, *piece, m_snappedObj.UID());
  m_snappedObj.Set(snapped);
  return snapped != nullptr;
}

bool LE_CmdSnapObjectToObject::Rollback() {
  if (!UR_CommandBase::Rollback()) return false;
  LE_Object* snapped = m_snappedObj.Obj();
  if (!snapped) {
    Log::error("LE_CmdSnapObjectToObject: Rollback: could not rollback, m_snappedObj is null!");
    return false;
  }
  LE_GUI3dObject* gui = m_gui3d.get();
  if (!gui) {
    Log::error("LE_CmdSnapObjectToObject: Rollback: could not rollback, m_gui3d is null!");
    return false;
  }
  // Clears the selection only when the piece itself is selected; another selected object stays
  // selected.
  if (gui->SelectedObject() == snapped) gui->RemoveSelection();
  LE_LogicObjects::DeleteObject(gui, *snapped);
  return true;
}

// ---- colour, variation, sleeping ----

LE_CmdChangeObjectColor::LE_CmdChangeObjectColor(LE_Object& object, engine::Color deltaColor)
    : m_object(&object), m_deltaColor(deltaColor) {}

// Works with a difference and a sign instead of stored colours, which lets merged commands simply
// add their deltas.
bool LE_CmdChangeObjectColor::apply(float sign, const char* what) {
  LE_Object* object = m_object.Obj();
  if (!object) {
    Log::error(std::string("LE_CmdChangeObjectColor: ") + what + ": could not execute, m_object is null!");
    return false;
  }
  LE_LogicObjects::ApplyColor(*object, m_deltaColor, sign);
  return true;
}

bool LE_CmdChangeObjectColor::Execute() {
  if (!UR_CommandBase::Execute()) return false;
  return apply(1, "Execute");
}

bool LE_CmdChangeObjectColor::Rollback() {
  if (!UR_CommandBase::Rollback()) return false;
  return apply(-1, "Rollback");
}

// Folds the next change into this command by adding the deltas, without touching the object. This
// command keeps its own time stamp, so the window runs from the first change and is not extended
// by later ones.
bool LE_CmdChangeObjectColor::CombineWithNext(UR_ICommand& next) {
  auto* other = dynamic_cast<LE_CmdChangeObjectColor*>(&next);
  if (!other || other->m_time - m_time >= kMergeSeconds) return false;
  const engine::Color& a = m_deltaColor;
  const engine::Color& b = other->m_deltaColor;
  // The next change may touch only the channels this one changes.
  const bool channels[4][2] = {{a.r != 0, b.r != 0}, {a.g != 0, b.g != 0}, {a.b != 0, b.b != 0}, {a.a != 0, b.a != 0}};
  // Red followed by red merges. Red followed by green does not, because green is zero here and
  // non-zero in the next command.
  for (const auto& c : channels)
    if (!c[0] && c[1]) return false;
  m_deltaColor = engine::Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
  return true;
}

// The old index is read at construction, so the command has to be built before the variation
// changes.
LE_CmdChangeObjectVariation::LE_CmdChangeObjectVariation(LE_Object& object, std::int32_t variationIndex)
    : m_object(&object), m_variationIndex(variationIndex), m_variationIndexBefore(object.m_variationsDefaultIndex) {}

bool LE_CmdChangeObjectVariation::apply(std::int32_t index, const char* what) {
  LE_Object* object = m_object.Obj();
  if (!object) {
    Log::error(std::string("LE_CmdChangeObjectVariation: ") + what + ": could not execute, m_object is null!");
    return false;
  }
  LE_LogicObjects::ApplyVariation(*object, index);
  return true;
}

bool LE_CmdChangeObjectVariation::Execute() {
  if (!UR_CommandBase::Execute()) return false;
  return apply(m_variationIndex, "Execute");
}

bool LE_CmdChangeObjectVariation::Rollback() {
  if (!UR_CommandBase::Rollback()) return false;
  return apply(m_variationIndexBefore, "Rollback");
}

// As with the variation, the value that undo restores is taken when the command is built.
LE_CmdChangeObjectIsSleepingStart::LE_CmdChangeObjectIsSleepingStart(LE_Object& object, bool isSleepingStart)
    : m_object(&object), m_isSleepingStart(isSleepingStart), m_isSleepingStartBefore(object.m_isRigidbodySleepingStart) {}

bool LE_CmdChangeObjectIsSleepingStart::apply(bool value, const char* what) {
  LE_Object* object = m_object.Obj();
  if (!object) {
    Log::error(std::string("LE_CmdChangeObjectIsSleepingStart: ") + what + ": could not execute, m_object is null!");
    return false;
  }
  // Writes an absolute value, so repeating the call leaves the same state.
  object->m_isRigidbodySleepingStart = value;
  LE_EventInterface::OnChangeLevelData(LE_ELevelDataChangeType::OBJECT_RIGIDBODY_SLEEPING_START);
  return true;
}

bool LE_CmdChangeObjectIsSleepingStart::Execute() {
  if (!UR_CommandBase::Execute()) return false;
  return apply(m_isSleepingStart, "Execute");
}

bool LE_CmdChangeObjectIsSleepingStart::Rollback() {
  if (!UR_CommandBase::Rollback()) return false;
  return apply(m_isSleepingStartBefore, "Rollback");
}
