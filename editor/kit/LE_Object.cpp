/*
 * Gives level objects their UIDs, colours and looks, their edit handle and a short physics
 * settling. UIDs come from one shared counter, and a shared map from UID to object speeds up
 * lookups but is never believed without a check. Selecting an object builds a separate handle
 * object for its edit mode, and update() keeps the two in step until deselection or destruction
 * removes the handle. Settling is started by SolveCollisionAndDeactivateRigidbody, fed by
 * noteCollision and run down by fixedUpdate, which puts the body back to sleep.
 */
#include "editor/kit/LE_Object.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "editor/kit/LE_ObjectEditHandle.h"
#include "race/run/MaterialMover.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {
// Not itself a usable UID, so uid + 1 in ReportUsedUID cannot overflow: the largest usable one,
// 2147483646, moves the counter exactly to this value.
constexpr std::int32_t kUIDTop = std::numeric_limits<std::int32_t>::max();

// The static empty string gives the returned reference something to refer to when no scene is
// active.
const std::string& activeSceneName() {
  static const std::string none;
  engine::Scene* s = engine::Engine::current().scenes().activeScene();
  return s ? s->name() : none;
}
}  // namespace

const char* LE_EObjectEditModeName(LE_EObjectEditMode mode) {
  switch (mode) {
    case LE_EObjectEditMode::NO_EDIT: return "NO_EDIT";
    case LE_EObjectEditMode::MOVE: return "MOVE";
    case LE_EObjectEditMode::ROTATE: return "ROTATE";
    case LE_EObjectEditMode::SCALE: return "SCALE";
    case LE_EObjectEditMode::SMART: return "SMART";
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers can warn
  // when a new mode lacks a name.
  return "NO_EDIT";
}

namespace {
// UID -> object, filled as objects take UIDs and as lookups find them; every hit is checked again.
std::unordered_map<std::int32_t, engine::Ptr<LE_Object>>& byUID() {
  static std::unordered_map<std::int32_t, engine::Ptr<LE_Object>> map;
  return map;
}
// The UID is compared again because SetUID leaves the map entry of an object's former UID in
// place. Inactive objects do not count as living.
bool isLiving(const LE_Object* o, std::int32_t uid) {
  return o && o->m_UID == uid && !o->gameObject().destroyPending() && o->gameObject().activeInHierarchy();
}
}  // namespace

// If a living object already holds the UID, it keeps the map entry, so with duplicates the first
// one is found.
void LE_Object::SetUID(std::int32_t uid) {
  m_UID = uid;
  ReportUsedUID(uid);
  auto& map = byUID();
  if (!isLiving(map[uid].get(), uid)) map[uid] = this;
}

LE_Object* LE_Object::FindByUID(std::int32_t uid) {
  auto& map = byUID();
  if (auto it = map.find(uid); it != map.end() && isLiving(it->second.get(), uid)) return it->second.get();
  // A missing or stale entry does not prove that the UID is free: when two objects share one and
  // the mapped object goes, the scan finds the other and maps it.
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>())
    if (isLiving(o, uid)) {
      map[uid] = o;
      return o;
    }
  map.erase(uid);
  return nullptr;
}

bool LE_Object::IsUsableUID(std::int32_t uid) { return uid >= 1 && uid < kUIDTop; }

// The counter only rises: with 5 as the next free UID, reporting 7 makes it 8, and reporting 3
// afterwards changes nothing.
void LE_Object::ReportUsedUID(std::int32_t uid) {
  if (IsUsableUID(uid) && uid >= s_nextFreeUID) s_nextFreeUID = uid + 1;
}

std::int32_t LE_Object::TakeFreeUID() {
  if (s_nextFreeUID < 1) s_nextFreeUID = 1;
  if (s_nextFreeUID < kUIDTop) return s_nextFreeUID++;
  // Every UID up to the top was reported once: take the smallest one no level object holds now.
  std::set<std::int32_t> used;
  // Inactive objects are included, since their UIDs are still taken.
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>(true)) used.insert(o->m_UID);
  std::int32_t uid = 1;
  // The set is sorted, so the first gap ends the walk: for 0, 1, 2, 4 the 0 is skipped, 1 and 2
  // raise uid to 3, and 4 stops it. Nothing is reserved here, so the result must be given to an
  // object before the next call, or the same number comes back.
  for (std::int32_t u : used) {
    if (u < uid) continue;
    if (u > uid) break;
    ++uid;
  }
  return uid;
}

void LE_Object::awake() {
  cmdID = static_cast<std::int32_t>(engine::Random::global().nextUInt());
  if (activeSceneName() == "LevelEditor") m_isHighlighted = false;  // the outline exists, shown on selection
  if (auto* rb = getComponent<engine::Rigidbody>()) m_rigidbody = rb;
}

LE_ObjectEditHandle* LE_Object::EditHandle() const {
  return dynamic_cast<LE_ObjectEditHandle*>(m_editHandle.get());
}

// The handle is created without a parent, so it would outlive the object if it were not destroyed
// here.
void LE_Object::onDestroy() {
  if (engine::Component* h = m_editHandle.get()) engine::GameObject::destroy(h->gameObject());
  m_editHandle.reset();
}

// Inactive children are coloured too, so a look that is switched on later already has the colour.
void LE_Object::SetColorProperty(engine::Color c) {
  m_color = c;
  // Each renderer gets its own material copies, so the template's shared materials keep their colour.
  for (auto* r : gameObject().getComponentsInChildren<engine::Renderer>(true))
    for (auto& m : r->materials())
      if (m) m->setColor(c);
}

// A look may consist of materials, of objects or of both, so the longer list sets the count.
std::int32_t LE_Object::VariationCount() const {
  return static_cast<std::int32_t>(std::max(m_variationsActivateDeactivate.size(), m_variationsMaterial.size()));
}

// Without variations any index is stored and accepted. Otherwise an index out of range returns
// false before anything has changed.
bool LE_Object::ApplyVariation(std::int32_t index) {
  const std::int32_t count = VariationCount();
  if (count == 0) {
    m_variationsDefaultIndex = index;
    return true;
  }
  if (index < 0 || index >= count) {
    engine::Log::error("LE_LogicObjects: ApplyVariation: p_variationIndex '" + std::to_string(index) +
                       "' is out of bounds [0," + std::to_string(count) + "]");
    return false;
  }
  m_variationsDefaultIndex = index;
  const auto at = static_cast<std::size_t>(index);
  if (at < m_variationsMaterial.size()) {
    const auto& materials = m_variationsMaterial[at].m_materials;
    for (auto* r : gameObject().getComponentsInChildren<engine::Renderer>(true)) {
      // Works on a copy of the slot list and puts it back whole. Slots beyond the look's list, or
      // with a null entry there, keep their material: a look with 2 materials leaves the third
      // slot of a renderer alone.
      std::vector<std::shared_ptr<engine::Material>> slots = r->materials();
      for (std::size_t i = 0; i < slots.size() && i < materials.size(); ++i)
        if (materials[i]) slots[i] = materials[i]->copy();
      r->setMaterials(std::move(slots));
    }
  }
  if (m_variationsActivateDeactivate.empty()) return true;
  // Deactivate every other look first, so objects shared between looks end up active.
  for (std::size_t i = 0; i < m_variationsActivateDeactivate.size(); ++i)
    if (i != at)
      for (auto& o : m_variationsActivateDeactivate[i].m_objsToActivate)
        if (o) o->setActive(false);
  if (at < m_variationsActivateDeactivate.size())
    for (auto& o : m_variationsActivateDeactivate[at].m_objsToActivate)
      if (o) o->setActive(true);
  return true;
}

void LE_Object::ApplySelectionState(bool selected) {
  m_isSelected = selected;
  m_isHighlighted = selected;
  if (!selected) {
    if (engine::Component* h = m_editHandle.get()) engine::GameObject::destroy(h->gameObject());
    m_editHandle.reset();
    m_handleMode = LE_EObjectEditMode::NO_EDIT;
  } else {
    refreshEditHandle();
  }
}

bool LE_Object::AllowsEditMode(LE_EObjectEditMode mode) const {
  switch (mode) {
    case LE_EObjectEditMode::NO_EDIT: return true;
    case LE_EObjectEditMode::MOVE: return m_isMovable;
    case LE_EObjectEditMode::ROTATE: return m_isRotatable;
    case LE_EObjectEditMode::SCALE: return m_isScaleable;
    case LE_EObjectEditMode::SMART: return m_isSmartMove;
  }
  return false;
}

void LE_Object::refreshEditHandle() {
  // Runs each frame while selected, so it stops here if the handle fits the mode. A handle that
  // was destroyed elsewhere fails the test and is built again.
  if (m_handleMode == m_editMode && (m_editHandle || m_editMode == LE_EObjectEditMode::NO_EDIT)) return;
  if (engine::Component* h = m_editHandle.get()) engine::GameObject::destroy(h->gameObject());
  m_editHandle.reset();
  m_handleMode = m_editMode;
  if (m_editMode == LE_EObjectEditMode::NO_EDIT || !AllowsEditMode(m_editMode)) return;
  std::string name = std::string("ObjectEditHandle") + LE_EObjectEditModeName(m_editMode);
  if (m_editMode == LE_EObjectEditMode::SCALE && m_isUniformScale) name += "_UNIFORM";
  engine::GameObject& go = engine::GameObject::create(name);
  go.transform().setPositionAndRotation(transform().position(), transform().rotation());
  auto& handle = go.addComponent<LE_ObjectEditHandle>();
  handle.m_editMode = m_editMode;
  handle.m_editSpace = m_editSpace;
  handle.m_target = &gameObject();
  // The axis flags are copied once, so later changes on the object wait for the next handle. SMART
  // sets none and keeps the handle's defaults.
  switch (m_editMode) {
    case LE_EObjectEditMode::MOVE:
      handle.m_isAxisXEnabled = m_isMovableOnX, handle.m_isAxisYEnabled = m_isMovableOnY,
      handle.m_isAxisZEnabled = m_isMovableOnZ;
      break;
    case LE_EObjectEditMode::ROTATE:
      handle.m_isAxisXEnabled = m_isRotatableAroundX, handle.m_isAxisYEnabled = m_isRotatableAroundY,
      handle.m_isAxisZEnabled = m_isRotatableAroundZ;
      break;
    case LE_EObjectEditMode::SCALE:
      handle.m_isAxisXEnabled = m_isScaleableOnX, handle.m_isAxisYEnabled = m_isScaleableOnY,
      handle.m_isAxisZEnabled = m_isScaleableOnZ;
      break;
    default: break;
  }
  m_editHandle = &handle;
}

void LE_Object::update() {
  if (m_isSelected) refreshEditHandle();
}

// Opens the settling window. fixedUpdate counts down before it tests for a value below 0, so a
// counter of 8 gives nine fixed steps.
void LE_Object::SolveCollisionAndDeactivateRigidbody() {
  engine::Rigidbody* rb = m_rigidbody.get();
  if (!rb) return;
  rb->setKinematic(false);
  m_hasCollision = false;
  m_solveCollisionCounter = 8;
}

// The counter of -1 also closes the window early, as fixedUpdate and noteCollision ignore the
// object from then on.
void LE_Object::DeactivateRigidbody() {
  m_solveCollisionCounter = -1;
  if (engine::Rigidbody* rb = m_rigidbody.get()) {
    rb->setKinematic(true);
    rb->sleep();
  }
}

// Keeps one normal per step: the first contact of the last collision reported.
void LE_Object::noteCollision(const engine::Collision& c) {
  if (m_solveCollisionCounter < 0 || c.contacts.empty()) return;
  m_hasCollision = true;
  m_collisionNormal = c.contacts.front().normal;
}

void LE_Object::fixedUpdate() {
  if (m_solveCollisionCounter < 0) return;
  --m_solveCollisionCounter;
  engine::Rigidbody* rb = m_rigidbody.get();
  // Stops the body and pushes it out along the normal by as many units as the step has seconds,
  // for example 0.02 for a step of 0.02 s. Clearing the flag means that a further push needs a new
  // contact.
  if (rb && m_hasCollision) {
    rb->setVelocity({0, 0, 0});
    rb->setAngularVelocity({0, 0, 0});
    transform().setPosition(transform().position() + m_collisionNormal * engine::Time::fixedDeltaTime());
    m_hasCollision = false;
  }
  if (m_solveCollisionCounter < 0) DeactivateRigidbody();
}

// Picks the first setting that matches both the original material's name and the type. Without a
// match the object keeps the mover it has.
void LE_Object::ChangeMover(std::int32_t type, const std::string& name) {
  const auto* config = ConfigContainer::GetConfigFile<MaterialMoverSettings>();
  if (!config) return;
  const MoverSettings* chosen = nullptr;
  for (const MoverSettings& s : config->MovementSettings) {
    const engine::Material* original = s.OriginalMaterial;
    if (original && original->name() == name && static_cast<std::int32_t>(s.MovementType) == type) {
      chosen = &s;
      break;
    }
  }
  if (!chosen) {
    engine::Log::error("LE_Object: ChangeMover: no mover of type " + std::to_string(type) + " for the material '" +
                       name + "'");
    return;
  }
  MaterialMoverCaller* caller = getComponent<MaterialMoverCaller>();
  if (!caller) caller = &gameObject().addComponent<MaterialMoverCaller>();
  caller->Mover = std::make_unique<MaterialMover>(*chosen);
  const auto& instance = caller->Mover->MSettings().InstanceMaterial;
  // A negative index is raised to 0 before the cast, which would otherwise turn -1 into a huge
  // slot number.
  const auto slot = static_cast<std::size_t>(std::max(0, chosen->MaterialIndex));
  // Every look of the object shows the moving copy in that slot.
  for (VariationMaterial& look : m_variationsMaterial)
    if (slot < look.m_materials.size()) look.m_materials[slot] = instance;
}
