/*
 * Carries out the editor's operations on level objects and mirrors the selected object's state in
 * the interface. The static operations change objects directly and accept a null GUI, while
 * colour, variation and sleep changes from the interface go through UR_CommandMgr as commands.
 * PlaceObject and OnNewObjectSnapped both end in finishPlacement, so new objects get the same
 * treatment however they came about. Update compares the selection with what was last shown and
 * passes on the differences. Events are tied to this object's lifetime: the constructor subscribes
 * and the destructor unsubscribes.
 */
#include "editor/kit/LE_LogicObjects.h"

#include <algorithm>

#include "editor/game/GridManager.h"
#include "editor/game/LE_FingerDragTutorial.h"
#include "editor/kit/LE_Commands.h"
#include "editor/kit/LE_EventInterface.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/LE_LogicLevel.h"
#include "editor/kit/S_SnapToGrid.h"
#include "editor/kit/UR_CommandMgr.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::GameObject;
using engine::Log;
using engine::Vector3;

LE_LogicObjects* LE_LogicObjects::S = nullptr;

namespace {
// What every new object gets, placed or snapped: settling, snapping, the selection and the notices.
void finishPlacement(LE_GUI3dObject* gui, LE_Object& object) {
  // Settling and snapping come before the selection and the events, so OnObjectPlaced listeners
  // receive an object that is already set up.
  object.SolveCollisionAndDeactivateRigidbody();
  LE_LogicObjects::AddSnappingScripts(gui, object);
  if (gui) {
    gui->SelectObject(&object);
    gui->UpdateIsObjectPlaceable();
  }
  LE_EventInterface::OnChangeLevelData(LE_ELevelDataChangeType::OBJECT_PLACE);
  LE_EventInterface::OnObjectPlaced(object);
}
}  // namespace

LE_LogicObjects::LE_LogicObjects(LE_GUI3dObject& gui) : gui_(&gui) {
  S = this;
  if (LE_LogicLevel* level = LE_LogicLevel::S) {
    engine::Ptr<LE_GUI3dObject> g(&gui);
    // The callback holds the GUI by engine::Ptr and not this object, and AddSnappingScripts copes
    // with a null GUI.
    level->AddSnappingScripts = [g](LE_Object& o) { AddSnappingScripts(g.get(), o); };
  }
  LE_GUIInterface* ui = LE_GUIInterface::Instance.get();
  // Leaves ui_ and listeners_ empty, so the destructor has nothing to unsubscribe and Update
  // pushes nothing.
  if (!ui) {
    Log::error("LE_LogicObjects: the scene has no LE_GUIInterface; the object buttons do nothing");
    return;
  }
  ui_ = ui;
  auto& e = ui->events;
  // The order is binding: the destructor matches these ids to their events by index.
  listeners_ = {
      e.OnSelectedObjectDeleteBtn.subscribe([this] { OnSelectedObjectDeleteBtn(); }),
      e.OnSelectedObjectFocusBtn.subscribe([this] { OnSelectedObjectFocusBtn(); }),
      e.OnSelectedObjectDuplicateBtn.subscribe([this] { OnSelectedObjectDuplicateBtn(); }),
      e.OnSelectedPrefabFindBtn.subscribe([this] { OnSelectedPrefabFindBtn(); }),
      e.OnSelectedObjectColorChanged.subscribe([this](engine::Color c) { OnSelectedObjectColorChanged(c); }),
      e.OnSelectedObjectVariationIndexChanged.subscribe([this](int i) { OnSelectedObjectVariationIndexChanged(i); }),
      e.OnSelectedObjectIsSleepOnStartChanged.subscribe([this](bool on) { OnSelectedObjectIsSleepOnStartChanged(on); }),
      e.OnObjectSelectDraggable.subscribe([this](LE_Object* prefab, const std::string& path) {
        if (LE_GUI3dObject* g = gui_.get()) g->SetDraggableObject(prefab, path);
      }),
      e.OnObjectEditModeBtn.subscribe([this](int mode) {
        LE_GUI3dObject* g = gui_.get();
        // The cast below checks nothing, so values outside 0 to 4 are dropped here. The mode is
        // kept in the GUI and copied to the selected object, which has its own.
        if (!g || mode < 0 || mode > 4) return;
        g->m_editMode = static_cast<LE_EObjectEditMode>(mode);
        if (LE_Object* s = g->SelectedObject()) s->m_editMode = g->m_editMode;
      }),
      e.OnObjectEditSpaceBtn.subscribe([this](int space) {
        LE_GUI3dObject* g = gui_.get();
        if (!g || space < 0 || space > 1) return;
        g->m_editSpace = static_cast<LE_EObjectEditSpace>(space);
        if (LE_Object* s = g->SelectedObject()) s->m_editSpace = g->m_editSpace;
      }),
  };
}

LE_LogicObjects::~LE_LogicObjects() {
  if (LE_GUIInterface* ui = ui_.get()) {
    auto& e = ui->events;
    // In the order they were subscribed.
    const int n = static_cast<int>(listeners_.size());
    // All ten or none. A new subscription needs its own line here and a new count; otherwise the
    // test fails and every listener stays subscribed.
    if (n == 10) {
      e.OnSelectedObjectDeleteBtn.unsubscribe(listeners_[0]);
      e.OnSelectedObjectFocusBtn.unsubscribe(listeners_[1]);
      e.OnSelectedObjectDuplicateBtn.unsubscribe(listeners_[2]);
      e.OnSelectedPrefabFindBtn.unsubscribe(listeners_[3]);
      e.OnSelectedObjectColorChanged.unsubscribe(listeners_[4]);
      e.OnSelectedObjectVariationIndexChanged.unsubscribe(listeners_[5]);
      e.OnSelectedObjectIsSleepOnStartChanged.unsubscribe(listeners_[6]);
      e.OnObjectSelectDraggable.unsubscribe(listeners_[7]);
      e.OnObjectEditModeBtn.unsubscribe(listeners_[8]);
      e.OnObjectEditSpaceBtn.unsubscribe(listeners_[9]);
    }
  }
  if (S == this) S = nullptr;
}

// Makes an object from the template at resourcePath; prefab supplies only colour and variation and
// may be null. A bad path or a template without LE_Object is logged and gives null, with no
// selection and no change event.
LE_Object* LE_LogicObjects::PlaceObject(LE_GUI3dObject* gui, LE_Object* prefab, Vector3 position,
                                        engine::Quaternion rotation, Vector3 scale, const std::string& resourcePath,
                                        bool isDestroyClonedScripts, std::int32_t uid, bool applyRandomity) {
  if (LE_FingerDragTutorial* hint = LE_FingerDragTutorial::Instance.get()) hint->StopAnimation();
  GameObject* go = engine::Templates::instantiate(resourcePath, position, rotation);
  if (!go) {
    Log::error("LE_LogicObjects: PlaceObject: '" + resourcePath + "' is not a valid resource path!");
    return nullptr;
  }
  // The name doubles as the object's type: SelectNFocusPrefabInstanceInScene compares it with a
  // resource path, and StateOf counts instances by it.
  go->setName(resourcePath);
  go->transform().setLocalScale(scale);
  LE_Object* object = go->getComponent<LE_Object>();
  if (!object) {
    Log::error("LE_LogicObjects: PlaceObject: the template '" + resourcePath + "' has no LE_Object!");
    // Removed at once, so the unusable instance does not linger until the end of the frame.
    GameObject::destroyImmediate(go);
    return nullptr;
  }
  // A copy of a placed object is made from its template: no editor part of the original comes along.
  (void)isDestroyClonedScripts;
  // A given id is kept, such as 42; 0 or a negative one asks for a free id.
  object->SetUID(uid >= 1 ? uid : LE_Object::TakeFreeUID());
  // Done before finishPlacement, so the object settles in its final rotation and scale.
  if (applyRandomity) ApplyRandomity(*object);
  if (prefab) {
    if (prefab->m_isWithColorProperty) SetColor(*object, prefab->m_color);
    ApplyVariation(*object, prefab->m_variationsDefaultIndex);
  }
  finishPlacement(gui, *object);
  return object;
}

// Detaches the object from the GUI, destroys it and reports the change. The GUI steps come first
// because they need the object's id and its number of snap points.
void LE_LogicObjects::DeleteObject(LE_GUI3dObject* gui, LE_Object& object) {
  if (gui) {
    if (gui->SelectedObject() == &object) gui->RemoveSelection();
    // Reopens the snap points tied to this id, so other pieces can be attached there again.
    gui->ReactivateSnapPoints(object.m_UID, static_cast<std::int32_t>(object.m_objectSnapPoints.size()));
  }
  GameObject& go = object.gameObject();
  // The object lives on until the end of the frame; under the new name a search by resource path
  // no longer matches it.
  go.setName("deleted");
  GameObject::destroy(go);
  if (gui) gui->UpdateIsObjectPlaceable();
  LE_EventInterface::OnChangeLevelData(LE_ELevelDataChangeType::OBJECT_DELETE);
}

// Adds a difference, so the same delta can be taken back with the opposite sign: red 0.2 with
// delta 0.3 and sign 1 asks for 0.5, and from there sign -1 asks for 0.2.
void LE_LogicObjects::ApplyColor(LE_Object& object, engine::Color delta, float sign) {
  const engine::Color c = object.m_color + delta * sign;
  object.SetColorProperty(c);
  LE_EventInterface::OnChangeLevelData(LE_ELevelDataChangeType::OBJECT_COLOR);
}

// Sets an absolute colour and, unlike ApplyColor, raises no event; PlaceObject uses it and reports
// the placement as a whole.
void LE_LogicObjects::SetColor(LE_Object& object, engine::Color color) {
  if (object.m_color == color) return;
  object.SetColorProperty(color);
}

bool LE_LogicObjects::ApplyVariation(LE_Object& object, std::int32_t index) {
  // An object without variations counts as success, but nothing changed and so no event is raised.
  if (object.VariationCount() == 0) return true;
  const bool ok = object.ApplyVariation(index);
  if (ok) LE_EventInterface::OnChangeLevelData(LE_ELevelDataChangeType::OBJECT_VARIATION);
  return ok;
}

void LE_LogicObjects::ApplyRandomity(LE_Object& object) {
  // The setting is the full width of the range and the random part runs both ways: 90 gives 45, a
  // turn between -45 and 45 degrees. A negative setting becomes 0.
  auto half = [](float range) { return std::clamp(range * 0.5f, 0.0f, 360.0f); };
  const Vector3 halves{half(object.m_rotationRndEulerX), half(object.m_rotationRndEulerY),
                       half(object.m_rotationRndEulerZ)};
  engine::Random& random = engine::Random::global();
  engine::Transform& t = object.transform();
  if (halves.sqrMagnitude() > 0.0001f) {
    // The three parts come from one point inside a unit sphere, so the axes cannot all reach their
    // limits together.
    const Vector3 r = random.insideUnitSphere();
    t.setLocalEulerAngles(t.localEulerAngles() + Vector3(r.x * halves.x, r.y * halves.y, r.z * halves.z));
  }
  if (object.m_uniformScaleRnd > 0) {
    // A setting of 0.4 gives a change between -0.2 and 0.2. The same amount is added to each
    // scaleable axis, so the proportions shift if the axes had different scales.
    const float d = object.m_uniformScaleRnd * (random.value() - 0.5f);
    Vector3 s = t.localScale();
    if (object.m_isScaleableOnX) s.x += d;
    if (object.m_isScaleableOnY) s.y += d;
    if (object.m_isScaleableOnZ) s.z += d;
    t.setLocalScale(s);
  }
}

// Gives the object the snapping its m_snapType asks for: snap points are registered with the GUI,
// while grid types get a configured S_SnapToGrid. Other types are left as they are.
void LE_LogicObjects::AddSnappingScripts(LE_GUI3dObject* gui, LE_Object& object) {
  using T = LE_Object::ESnapType;
  switch (object.m_snapType) {
    case T::SNAP_TO_OBJECT:
      if (gui) gui->RegisterSnapPoints(object);
      break;
    case T::SNAP_TO_3D_GRID:
    case T::SNAP_TO_2D_GRID_AND_TERRAIN: {
      // An existing component is reused, so a repeated call updates the settings instead of adding
      // a second one.
      S_SnapToGrid* grid = object.getComponent<S_SnapToGrid>();
      if (!grid) grid = &object.gameObject().addComponent<S_SnapToGrid>();
      grid->m_gridOffset = object.m_snapGridOffset;
      grid->m_gridCellSize = object.m_snapGridCellSize;
      grid->GridClampBorders = object.GridClampBorders;
      grid->m_isSnapAxisXRotation = object.SnapX;
      grid->m_isSnapAxisYRotation = object.SnapY;
      grid->m_isSnapAxisZRotation = object.SnapZ;
      grid->m_rotationStepSize = object.GridSnapRotation;
      grid->m_snapCondition = S_SnapToGrid::ESnapCondition::WHEN_STILL;
      grid->m_isInstantSnap = false;
      // Height is released from the grid for this type; for the 3D grid the component's own Y
      // setting stays.
      if (object.m_snapType == T::SNAP_TO_2D_GRID_AND_TERRAIN) grid->m_isSnapAxisY = false;
      object.SnapScript = grid;
      break;
    }
    default: break;
  }
}

// Completes a piece that already exists, where PlaceObject makes its own. A piece without
// LE_Object is logged and stays in the scene.
LE_Object* LE_LogicObjects::OnNewObjectSnapped(LE_GUI3dObject* gui, LE_Object& source, std::int32_t sourceIndex,
                                               GameObject& piece, std::int32_t uid) {
  LE_Object* object = piece.getComponent<LE_Object>();
  if (!object) {
    Log::error("LE_LogicObjects: the snapped piece '" + piece.name() + "' has no LE_Object!");
    return nullptr;
  }
  // The id is set before the snap point is marked as used, since DeleteObject later reopens points
  // by id.
  object->SetUID(uid >= 1 ? uid : LE_Object::TakeFreeUID());
  if (gui) gui->MarkSnapPointAsUsed(source, sourceIndex, *object);
  finishPlacement(gui, *object);
  return object;
}

// Like the delete button, but silent when nothing is selected.
void LE_LogicObjects::DeleteNow() {
  LE_GUI3dObject* gui = gui_.get();
  if (gui && gui->SelectedObject()) gui->Delete();
}

void LE_LogicObjects::OnSelectedObjectDeleteBtn() {
  LE_GUI3dObject* gui = gui_.get();
  if (!gui || !gui->SelectedObject()) {
    Log::error(
        "LE_LogicObject: OnSelectedObjectDeleteBtn: you have triggered the delete button behaviour, but there is no "
        "object selected! You should listen to the LE_GUIInterface.delegates.SetIsSelectedObjectDeleteBtnInteractable "
        "and change the button's state accordingly. This will prevent users from getting irritated by not working "
        "buttons.");
    return;
  }
  gui->Delete();
}

void LE_LogicObjects::OnSelectedObjectFocusBtn() {
  LE_GUI3dObject* gui = gui_.get();
  if (!gui || !gui->SelectedObject()) {
    Log::error(
        "LE_LogicObject: OnSelectedObjectFocusBtn: you have triggered the focus button behaviour, but there is no "
        "object selected! You should listen to the LE_GUIInterface.delegates.SetIsSelectedObjectFocusBtnInteractable "
        "and change the button's state accordingly. This will prevent users from getting irritated by not working "
        "buttons.");
    return;
  }
  gui->Focus();
}

void LE_LogicObjects::OnSelectedObjectDuplicateBtn() {
  if (LE_GUI3dObject* gui = gui_.get()) gui->CloneObject();
}

void LE_LogicObjects::OnSelectedPrefabFindBtn() { SelectNFocusPrefabInstanceInScene(); }

// Steps through the placed instances of the prefab chosen in the palette, selecting and framing
// the next one at each call.
void LE_LogicObjects::SelectNFocusPrefabInstanceInScene() {
  LE_GUI3dObject* gui = gui_.get();
  if (!gui || gui->m_objectResourcePath.empty()) return;
  std::vector<LE_Object*> candidates;
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>())
    if (!o->gameObject().destroyPending() && o->gameObject().name() == gui->m_objectResourcePath)
      candidates.push_back(o);
  if (candidates.empty()) return;
  LE_Object* taken = candidates.front();
  auto it = std::find(candidates.begin(), candidates.end(), gui->SelectedObject());
  // With candidates A, B and C, a selected B leads to C and a selected C wraps round to A; a
  // selection outside the list starts at A.
  if (it != candidates.end()) taken = (it + 1 == candidates.end()) ? candidates.front() : *(it + 1);
  if (!gui->MultipleSelection) gui->SelectObject(taken);
  LE_Object* selected = gui->SelectedObject();
  if (gui->MultipleSelection) {
    // The selection stays; only the camera frames the found object.
    gui->m_selectedObject = taken;
    gui->Focus();
    gui->m_selectedObject = selected;
    return;
  }
  gui->Focus();
}

// Collects what the interface shows about an object; null gives the default state, which is how an
// empty selection is displayed.
LE_LogicObjects::SelectedObjectState LE_LogicObjects::StateOf(LE_Object* o) {
  SelectedObjectState s;
  if (!o) return s;
  s.focus = s.remove = true;
  // A copy must fit under the template's limit (what CloneObject asks, without touching the drag's state).
  s.duplicate = o->m_maxInstancesInLevel <= 0 || LE_GUI3dObject::InstanceCount(o->gameObject().name()) < o->m_maxInstancesInLevel;
  // The flag alone is not enough: there must be a rigidbody on the object or below it for the
  // setting to act on.
  s.sleepEditable = o->m_isRigidbodySleepingStartEditable &&
                    !o->gameObject().getComponentsInChildren<engine::Rigidbody>(true).empty();
  s.sleeping = o->m_isRigidbodySleepingStart;
  s.colourEditable = o->m_isWithColorProperty;
  s.colour = o->m_color;
  s.variation = o->m_variationsDefaultIndex;
  // The looks by name: the longer of the two lists names them (VariationCount).
  const bool byObjects = o->m_variationsActivateDeactivate.size() >= o->m_variationsMaterial.size();
  for (std::int32_t i = 0; i < o->VariationCount(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    // The index stays in range because byObjects picks the longer list, whose length is the count.
    s.variations.push_back(byObjects ? o->m_variationsActivateDeactivate[at].m_name : o->m_variationsMaterial[at].m_name);
  }
  return s;
}

// Runs once per frame from LE_LevelEditorMain. Sending only differences spares the interface a
// refresh of each control in every frame.
void LE_LogicObjects::Update() {
  LE_GUI3dObject* gui = gui_.get();
  LE_Object* selected = gui ? gui->SelectedObject() : nullptr;
  if (!selected)
    if (GridManager* grid = GridManager::Instance.get()) grid->SelectedNothing();
  LE_GUIInterface* ui = ui_.get();
  if (!ui) return;
  const SelectedObjectState now = StateOf(selected);
  // Null before the first pass, which makes the comparisons below send the whole state once.
  const SelectedObjectState* was = shown_ ? &*shown_ : nullptr;
  auto& d = ui->delegates;
  auto push = [](auto& delegate, auto&&... args) {
    // An unset delegate is skipped, yet the state is still stored as shown; a delegate should
    // therefore be set before the first pass, or it waits for the next change.
    if (delegate) delegate(args...);
  };
  if (!was || was->focus != now.focus) push(d.SetIsSelectedObjectFocusBtnInteractable, now.focus);
  if (!was || was->duplicate != now.duplicate) push(d.SetIsSelectedObjectDuplicateBtnInteractable, now.duplicate);
  if (!was || was->remove != now.remove) push(d.SetIsSelectedObjectDeleteBtnInteractable, now.remove);
  if (!was || was->sleepEditable != now.sleepEditable)
    push(d.SetIsSelectedObjectSleepPropertyInteractable, now.sleepEditable);
  if (!was || was->sleeping != now.sleeping) push(d.SetSelectedObjectIsSleepOnStartPropertyValue, now.sleeping);
  if (!was || was->colourEditable != now.colourEditable)
    push(d.SetIsSelectedObjectColorPropertyInteractable, now.colourEditable);
  // Sent also when the colour has just become editable, even if its value equals the one last
  // stored; objects without a colour property send none.
  if (now.colourEditable && (!was || !was->colourEditable || !(was->colour == now.colour)))
    push(d.SetSelectedObjectColorPropertyValue, now.colour);
  if (!was || was->variation != now.variation || was->variations != now.variations)
    push(d.SetSelectedObjectVariationPropertyValue, now.variation, now.variations);
  // Stored last, as was points into shown_ and the comparisons above still read the old state.
  shown_ = now;
}

void LE_LogicObjects::OnSelectedObjectColorChanged(engine::Color color) {
  LE_GUI3dObject* gui = gui_.get();
  LE_Object* selected = gui ? gui->SelectedObject() : nullptr;
  if (!selected) return;
  const engine::Color c = selected->m_color;
  // The command receives the change, not the new colour: red going from 0.2 to 0.5 is passed as
  // 0.3, the form ApplyColor works with.
  const engine::Color delta(color.r - c.r, color.g - c.g, color.b - c.b, color.a - c.a);
  UR_CommandMgr::Instance().Execute(std::make_unique<LE_CmdChangeObjectColor>(*selected, delta));
}

void LE_LogicObjects::OnSelectedObjectVariationIndexChanged(int index) {
  LE_GUI3dObject* gui = gui_.get();
  LE_Object* selected = gui ? gui->SelectedObject() : nullptr;
  if (!selected) return;
  // The index goes on unchecked; the static ApplyVariation reports through its result whether the
  // object accepted one.
  UR_CommandMgr::Instance().Execute(std::make_unique<LE_CmdChangeObjectVariation>(*selected, index));
}

void LE_LogicObjects::OnSelectedObjectIsSleepOnStartChanged(bool on) {
  LE_GUI3dObject* gui = gui_.get();
  LE_Object* selected = gui ? gui->SelectedObject() : nullptr;
  if (!selected) return;
  // Run as a command like colour and variation, so the change enters the undo history; the new
  // state reaches the interface in the next Update.
  UR_CommandMgr::Instance().Execute(std::make_unique<LE_CmdChangeObjectIsSleepingStart>(*selected, on));
}
