#include "editor/kit/LS_LevelStreaming.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

LS_DistanceUpdatedTrigger::LS_DistanceUpdatedTrigger(std::int32_t updateFrequency, engine::Transform* viewer,
                                                     float spawnDistance, float despawnDistance)
    : m_updateFrequency(updateFrequency),
      m_playerOrCameraTransform(viewer ? &viewer->gameObject() : nullptr),
      m_spawnDistance(spawnDistance),
      m_despawnDistance(despawnDistance) {}

bool LS_DistanceUpdatedTrigger::IsVisible() {
  // The first call decides at once; later ones every m_updateFrequency frames.
  if (m_updateCounter-- > 0) return m_isVisible;
  m_updateCounter = m_updateFrequency;
  engine::GameObject* viewer = m_playerOrCameraTransform.get();
  if (!viewer) return m_isVisible = true;  // no viewer: keep everything shown
  float d = engine::Vector3::distance(viewer->transform().position(), m_triggeredObjectPosition);
  if (m_isVisible && d > m_despawnDistance) m_isVisible = false;
  if (!m_isVisible && d < m_spawnDistance) m_isVisible = true;
  return m_isVisible;
}

LS_ManagedObjectBase::LS_ManagedObjectBase(std::unique_ptr<LS_ITrigger> trigger)
    : m_id(s_nextFreeID++), m_trigger(std::move(trigger)) {}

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
  m_updatedTrigger = trigger.get();
  m_trigger = std::move(trigger);
  if (onInstantiated) m_onInstantiated.push_back(std::move(onInstantiated));
  if (onDestroyed) m_onDestroyed.push_back(std::move(onDestroyed));
}

void LS_ManagedObjectInstantiateDestroy::Update() {
  engine::GameObject* go = m_instance.get();
  m_updatedTrigger->Update(go ? go->transform().position() : m_position);
  LS_ManagedObjectBase::Update();
  if (m_isVisible && !m_instance && LS_LevelStreamingSceneManager::IsInstanceSet())
    LS_LevelStreamingSceneManager::Instance().RemoveManagedObjectAtFrameEnd(m_id);  // deleted from outside
}

void LS_ManagedObjectInstantiateDestroy::Show() {
  if (engine::GameObject* old = m_instance.get()) {
    engine::Log::error("LS_ManagedObjectInstantiateDestroy: Show: object instance was already instantiated!");
    engine::GameObject::destroy(old);
  }
  engine::GameObject* go = engine::Templates::instantiate(m_resourcePath, m_position, m_rotation);
  if (!go) return;  // the template table logged the missing path
  go->transform().setLocalScale(m_scale);
  m_instance = go;
  for (auto& fn : m_onInstantiated) fn(m_id, *go);
}

void LS_ManagedObjectInstantiateDestroy::Hide() {
  engine::GameObject* go = m_instance.get();
  if (!go) return;
  m_position = go->transform().position();
  m_rotation = go->transform().rotation();
  m_scale = go->transform().localScale();
  for (auto& fn : m_onDestroyed) fn(m_id, *go);
  engine::GameObject::destroy(go);
  m_instance.reset();
}

LS_LevelStreamingSceneManager& LS_LevelStreamingSceneManager::Instance() {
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

void LS_LevelStreamingSceneManager::RemoveAllManagedObjects() { m_managedObjects.clear(); }

void LS_LevelStreamingSceneManager::ForceShowAllManagedObjects() {
  for (auto& [id, o] : m_managedObjects) o->ForceShow();
}

void LS_LevelStreamingSceneManager::ForceHideAllManagedObjects() {
  for (auto& [id, o] : m_managedObjects) o->ForceHide();
}

void LS_LevelStreamingSceneManager::update() {
  std::vector<std::int32_t> ids;
  for (auto& [id, o] : m_managedObjects) ids.push_back(id);
  for (std::int32_t id : ids)
    if (auto* o = GetManagedObject(id)) o->Update();
}

void LS_LevelStreamingSceneManager::lateUpdate() {
  for (std::int32_t id : m_managedObjectsToRemoveAtFrameEnd) RemoveManagedObject(id);
  m_managedObjectsToRemoveAtFrameEnd.clear();
}
