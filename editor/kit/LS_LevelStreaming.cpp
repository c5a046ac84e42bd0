/*
 * Shows and hides level objects by their distance to a viewer. Each frame the manager calls Update
 * on its managed objects; each asks its trigger and, only when the answer differs from its current
 * state, runs Show or Hide and then the callbacks. Triggers measure the distance on some calls and
 * repeat their last answer on the others. Objects whose instance has vanished are queued during
 * update and erased in lateUpdate.
 */
#include "editor/kit/LS_LevelStreaming.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Scene.h"

namespace {
// The first check comes after a random count, so that the checks of many objects spread over frames.
std::int32_t firstCount(std::int32_t frequency) {
  return frequency >= 1 ? engine::Random::global().range(0, frequency) : 0;
}

// Counts a check down; true when this call is a check (the counter starts again).
bool checkDue(std::int32_t& counter, std::int32_t frequency) {
  // With frequency 10 the counter goes from 10 to 0 over ten calls that answer false, and the
  // eleventh is the check.
  if (counter > 0) {
    --counter;
    return false;
  }
  counter = frequency;
  return true;
}

// Visible within the spawn distance, hidden from the despawn distance on; between them `between`.
bool byDistance(float d, float spawn, float despawn, bool between) {
  // With limits 100 and 120, a distance of 110 returns `between`, so an object near one limit does
  // not flicker. The spawn test comes first and wins if both limits are met.
  if (d <= spawn) return true;
  if (d >= despawn) return false;
  return between;
}
}  // namespace

LS_DistanceUpdatedTrigger::LS_DistanceUpdatedTrigger(std::int32_t updateFrequency, engine::Transform* viewer,
                                                     float spawnDistance, float despawnDistance,
                                                     bool isAlwaysVisibleWithOrthoCam)
    : m_updateFrequency(updateFrequency),
      m_playerOrCameraTransform(viewer ? &viewer->gameObject() : nullptr),
      m_spawnDistance(spawnDistance),
      m_despawnDistance(despawnDistance),
      m_isAlwaysVisibleWithOrthoCam(isAlwaysVisibleWithOrthoCam),
      m_updateCounter(firstCount(updateFrequency)) {}

bool LS_DistanceUpdatedTrigger::IsVisible() {
  // Until the first check this is the initial false, so an object can start hidden for up to
  // m_updateFrequency - 1 calls.
  if (!checkDue(m_updateCounter, m_updateFrequency)) return m_isVisible;
  engine::GameObject* viewer = m_playerOrCameraTransform.get();
  if (!viewer) return m_isVisible = true;  // no viewer: keep everything shown
  if (m_isAlwaysVisibleWithOrthoCam)
    if (auto* cam = viewer->getComponent<engine::Camera>(); cam && cam->orthographic) return m_isVisible = true;
  const float d = engine::Vector3::distance(viewer->transform().position(), m_triggeredObjectPosition);
  return m_isVisible = byDistance(d, m_spawnDistance, m_despawnDistance, m_isVisible);
}

LS_DistanceTrigger::LS_DistanceTrigger(std::int32_t updateFrequency, engine::Transform* viewer,
                                       engine::Transform* triggeredObject, float spawnDistance, float despawnDistance)
    : m_updateFrequency(updateFrequency),
      m_playerOrCameraTransform(viewer ? &viewer->gameObject() : nullptr),
      m_triggeredObjectTransform(triggeredObject ? &triggeredObject->gameObject() : nullptr),
      m_spawnDistance(spawnDistance),
      m_despawnDistance(despawnDistance),
      m_isVisible(triggeredObject && triggeredObject->gameObject().activeSelf()),
      m_updateCounter(firstCount(updateFrequency)) {}

bool LS_DistanceTrigger::IsVisible() {
  if (!checkDue(m_updateCounter, m_updateFrequency)) return m_isVisible;
  engine::GameObject* viewer = m_playerOrCameraTransform.get();
  engine::GameObject* watched = m_triggeredObjectTransform.get();
  // Unlike the trigger above, a missing viewer keeps the last answer, which starts as the object's
  // active state.
  if (!viewer || !watched) return m_isVisible;
  const float d = engine::Vector3::distance(viewer->transform().position(), watched->transform().position());
  // The live active state decides between the distances, so a change made by other code is
  // respected.
  return m_isVisible = byDistance(d, m_spawnDistance, m_despawnDistance, watched->activeSelf());
}

LS_ManagedObjectBase::LS_ManagedObjectBase(std::unique_ptr<LS_ITrigger> trigger)
    : m_id(s_nextFreeID++), m_trigger(std::move(trigger)) {}

// A state set by ForceShow or ForceHide lasts only until an Update whose trigger answer differs
// from it.
void LS_ManagedObjectBase::Update() {
  bool visible = m_trigger->IsVisible();
  if (!visible && m_isVisible) ForceHide();
  if (visible && !m_isVisible) ForceShow();
}

void LS_ManagedObjectBase::ForceShow() {
  if (m_isVisible) return;
  m_isVisible = true;
  Show();
  for (auto& fn : m_onShow) fn(*this);
}

void LS_ManagedObjectBase::ForceHide() {
  if (!m_isVisible) return;
  m_isVisible = false;
  Hide();
  for (auto& fn : m_onHide) fn(*this);
}

LS_ManagedObjectInstantiateDestroy::LS_ManagedObjectInstantiateDestroy(
    std::string resourcePath, engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale,
    std::unique_ptr<LS_ITriggerByUpdatedPosition> trigger, Action onInstantiated, Action onDestroyed)
    : LS_ManagedObjectBase(nullptr),
      m_resourcePath(std::move(resourcePath)),
      m_position(position),
      m_rotation(rotation),
      m_scale(scale) {
  // The raw pointer is taken before the move, to keep access to the interface that accepts
  // positions. m_trigger owns the object, so this pointer is valid only while m_trigger holds it.
  // The trigger must not be null.
  m_updatedTrigger = trigger.get();
  m_trigger = std::move(trigger);
  if (onInstantiated) m_onInstantiated.push_back(std::move(onInstantiated));
  if (onDestroyed) m_onDestroyed.push_back(std::move(onDestroyed));
}

void LS_ManagedObjectInstantiateDestroy::Update() {
  engine::GameObject* go = m_instance.get();
  // The position goes in before the base asks for visibility, so the distance is measured to where
  // the instance is now, or to the remembered place while there is none.
  m_updatedTrigger->Update(go ? go->transform().position() : m_position);
  LS_ManagedObjectBase::Update();
  // A Show that could not make an instance ends here too. The removal waits for lateUpdate,
  // because erasing now would delete this object in the middle of its own call.
  if (m_isVisible && !m_instance && LS_LevelStreamingSceneManager::IsInstanceSet())
    LS_LevelStreamingSceneManager::Instance().RemoveManagedObjectAtFrameEnd(m_id);  // deleted from outside
}

void LS_ManagedObjectInstantiateDestroy::Show() {
  if (engine::GameObject* old = m_instance.get()) {
    engine::Log::error("LS_ManagedObjectInstantiateDestroy: Show: object instance was already instantiated!");
    engine::GameObject::destroy(old);
  }
  instantiate();
}

void LS_ManagedObjectInstantiateDestroy::instantiate() {
  if (!engine::Templates::has(m_resourcePath)) {
    engine::Log::error("LS_ManagedObjectInstantiateDestroy: Show: could not load the resource '" + m_resourcePath + "'!");
    return;
  }
  engine::GameObject* go = engine::Templates::instantiate(m_resourcePath, m_position, m_rotation);
  if (!go) return;
  go->transform().setLocalScale(m_scale);
  // Set before the callbacks, so one that asks Instance() gets the new object. The loop runs over
  // a copy of the list, so a callback may change m_onInstantiated.
  m_instance = go;
  for (auto& fn : std::vector(m_onInstantiated)) fn(m_id, *go);
}

void LS_ManagedObjectInstantiateDestroy::Hide() {
  engine::GameObject* go = m_instance.get();
  if (!go) {
    engine::Log::error("LS_ManagedObjectInstantiateDestroy: Hide: object instance is already destroyed!");
    return;
  }
  // The pose must be read while the object exists: the next Show rebuilds from it, and Update
  // measures to it meanwhile.
  m_position = go->transform().position();
  m_rotation = go->transform().rotation();
  m_scale = go->transform().localScale();
  for (auto& fn : std::vector(m_onDestroyed)) fn(m_id, *go);
  engine::GameObject::destroy(go);
  // Destruction takes effect only at the end of the frame, so the pointer is cleared here to make
  // Instance() null at once.
  m_instance.reset();
}

void LS_ManagedObjectInstantiateDeactivate::Show() {
  engine::GameObject* go = m_instance.get();
  if (!go) {
    instantiate();
    return;
  }
  go->setActive(true);
  // The m_onInstantiated callbacks run on each return to view here, not only when the object is
  // first made.
  for (auto& fn : std::vector(m_onInstantiated)) fn(m_id, *go);
}

void LS_ManagedObjectInstantiateDeactivate::Hide() {
  engine::GameObject* go = m_instance.get();
  if (!go) {
    engine::Log::error("LS_ManagedObjectInstantiateDestroy: Hide: object instance is already destroyed!");
    return;
  }
  // m_instance is kept, so the next Show reuses the object, and Update goes on reading its
  // position.
  go->setActive(false);
  for (auto& fn : std::vector(m_onDestroyed)) fn(m_id, *go);
}

LS_ManagedObjectActivateDeactivate::LS_ManagedObjectActivateDeactivate(engine::GameObject& go,
                                                                       std::unique_ptr<LS_ITrigger> trigger)
    : LS_ManagedObjectBase(std::move(trigger)), m_go(&go) {
  // Starting from the real state means the first Update acts only if the trigger disagrees.
  m_isVisible = go.activeSelf();
}

void LS_ManagedObjectActivateDeactivate::Show() {
  if (engine::GameObject* go = m_go.get()) go->setActive(true);
}

void LS_ManagedObjectActivateDeactivate::Hide() {
  if (engine::GameObject* go = m_go.get()) go->setActive(false);
}

LS_LevelStreamingSceneManager& LS_LevelStreamingSceneManager::Instance() {
  // awake must have run by the time addComponent returns, since awake is what sets s_instance.
  if (!s_instance) engine::GameObject::create("LS_LevelStreamingSceneManager").addComponent<LS_LevelStreamingSceneManager>();
  return *s_instance;
}

void LS_LevelStreamingSceneManager::awake() { s_instance = this; }

void LS_LevelStreamingSceneManager::onDestroy() {
  if (s_instance.get() == this) s_instance.reset();
}

std::int32_t LS_LevelStreamingSceneManager::AddManagedObject(std::unique_ptr<LS_ManagedObjectBase> object) {
  if (!object) {
    engine::Log::error("LS_LevelStreamingSceneManager: AddManagedObject: parameter is null!");
    return -1;
  }
  std::int32_t id = object->ID();
  if (m_managedObjects.count(id)) {
    engine::Log::error("LS_LevelStreamingSceneManager: AddManagedObject: object with ID(" + std::to_string(id) +
                       ") is already added!");
    return -1;
  }
  m_managedObjects[id] = std::move(object);
  return id;
}

LS_ManagedObjectBase* LS_LevelStreamingSceneManager::GetManagedObject(std::int32_t id) {
  auto it = m_managedObjects.find(id);
  return it == m_managedObjects.end() ? nullptr : it->second.get();
}

bool LS_LevelStreamingSceneManager::RemoveManagedObject(std::int32_t id) { return m_managedObjects.erase(id) > 0; }

void LS_LevelStreamingSceneManager::RemoveAllManagedObjects() {
  std::vector<std::int32_t> ids;
  // The ids are copied first because erasing inside this loop would invalidate its iterator.
  for (auto& [id, o] : m_managedObjects) ids.push_back(id);
  for (std::int32_t id : ids) RemoveManagedObject(id);
}

void LS_LevelStreamingSceneManager::ForceShowAllManagedObjects() {
  for (auto& [id, o] : m_managedObjects) o->ForceShow();
}

void LS_LevelStreamingSceneManager::ForceHideAllManagedObjects() {
  for (auto& [id, o] : m_managedObjects) o->ForceHide();
}

void LS_LevelStreamingSceneManager::update() {
  // Update can run callbacks that add or remove objects, so the loop goes over a copy of the ids
  // and looks each one up again; objects added meanwhile wait for the next frame.
  std::vector<std::int32_t> ids;
  for (auto& [id, o] : m_managedObjects) ids.push_back(id);
  for (std::int32_t id : ids)
    if (auto* o = GetManagedObject(id)) o->Update();
}

void LS_LevelStreamingSceneManager::lateUpdate() {
  // An id queued twice or already removed does nothing here, as erase then finds no entry.
  for (std::int32_t id : m_managedObjectsToRemoveAtFrameEnd) RemoveManagedObject(id);
  m_managedObjectsToRemoveAtFrameEnd.clear();
}
