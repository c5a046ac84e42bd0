#pragma once
// Level objects made and destroyed by their distance to the viewer: what the level loader needs of the
// streaming kit (a distance trigger, the instantiate/destroy managed object, the per-scene manager).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class LS_ITrigger {
 public:
  virtual ~LS_ITrigger() = default;
  virtual bool IsVisible() = 0;
};

class LS_ITriggerByUpdatedPosition : public LS_ITrigger {
 public:
  virtual void Update(engine::Vector3 position) = 0;
};

// Visible once the viewer is within the spawn distance, hidden once it is as far as the despawn distance
// (between the two the answer stays); checked every m_updateFrequency + 1 calls, the first check after a
// random count so that many objects spread their checks over frames. Without a viewer the answer is
// visible: a level loaded before its camera exists still shows its objects.
class LS_DistanceUpdatedTrigger : public LS_ITriggerByUpdatedPosition {
 public:
  LS_DistanceUpdatedTrigger(std::int32_t updateFrequency, engine::Transform* viewer, float spawnDistance,
                            float despawnDistance, bool isAlwaysVisibleWithOrthoCam = false);
  bool IsVisible() override;
  void Update(engine::Vector3 position) override { m_triggeredObjectPosition = position; }

  std::int32_t m_updateFrequency;
  engine::Ptr<engine::GameObject> m_playerOrCameraTransform;  // the viewer's object
  engine::Vector3 m_triggeredObjectPosition;
  float m_spawnDistance;    // m
  float m_despawnDistance;  // m
  bool m_isAlwaysVisibleWithOrthoCam = false;
  bool m_isVisible = false;
  std::int32_t m_updateCounter = 0;
};

// The same rule for an object already in the scene; between the distances it answers whether the object
// is active now.
class LS_DistanceTrigger : public LS_ITrigger {
 public:
  LS_DistanceTrigger(std::int32_t updateFrequency, engine::Transform* viewer, engine::Transform* triggeredObject,
                     float spawnDistance, float despawnDistance);
  bool IsVisible() override;

  std::int32_t m_updateFrequency;
  engine::Ptr<engine::GameObject> m_playerOrCameraTransform;
  engine::Ptr<engine::GameObject> m_triggeredObjectTransform;
  float m_spawnDistance;
  float m_despawnDistance;
  bool m_isVisible = false;
  std::int32_t m_updateCounter = 0;
};

class LS_ManagedObjectBase {
 public:
  explicit LS_ManagedObjectBase(std::unique_ptr<LS_ITrigger> trigger);
  virtual ~LS_ManagedObjectBase() = default;
  std::int32_t ID() const { return m_id; }
  bool IsVisible() const { return m_isVisible; }
  LS_ITrigger& Trigger() { return *m_trigger; }

  virtual void Update();
  void ForceShow();
  void ForceHide();

  std::vector<std::function<void(LS_ManagedObjectBase&)>> m_onShow;
  std::vector<std::function<void(LS_ManagedObjectBase&)>> m_onHide;

 protected:
  virtual void Show() = 0;
  virtual void Hide() = 0;
  std::int32_t m_id;
  std::unique_ptr<LS_ITrigger> m_trigger;
  bool m_isVisible = false;

 private:
  static inline std::int32_t s_nextFreeID = 1;
};

// Made from its resource when shown, destroyed (its pose remembered) when hidden.
class LS_ManagedObjectInstantiateDestroy : public LS_ManagedObjectBase {
 public:
  using Action = std::function<void(std::int32_t id, engine::GameObject& instance)>;
  LS_ManagedObjectInstantiateDestroy(std::string resourcePath, engine::Vector3 position, engine::Quaternion rotation,
                                     engine::Vector3 scale, std::unique_ptr<LS_ITriggerByUpdatedPosition> trigger,
                                     Action onInstantiated, Action onDestroyed);
  void Update() override;
  engine::GameObject* Instance() const { return m_instance.get(); }
  LS_ITriggerByUpdatedPosition& UpdatedTrigger() { return *m_updatedTrigger; }

  std::string m_resourcePath;
  engine::Vector3 m_position;
  engine::Quaternion m_rotation;
  engine::Vector3 m_scale;
  std::vector<Action> m_onInstantiated;
  std::vector<Action> m_onDestroyed;

 protected:
  void Show() override;
  void Hide() override;
  // Makes the object at the remembered pose (nothing, logged, when the resource is missing).
  void instantiate();

  LS_ITriggerByUpdatedPosition* m_updatedTrigger;
  engine::Ptr<engine::GameObject> m_instance;
};

// Made the first time it shows; later hidden by deactivating and shown by activating it again.
class LS_ManagedObjectInstantiateDeactivate : public LS_ManagedObjectInstantiateDestroy {
 public:
  using LS_ManagedObjectInstantiateDestroy::LS_ManagedObjectInstantiateDestroy;

 protected:
  void Show() override;
  void Hide() override;
};

// An object already in the scene, activated and deactivated.
class LS_ManagedObjectActivateDeactivate : public LS_ManagedObjectBase {
 public:
  LS_ManagedObjectActivateDeactivate(engine::GameObject& go, std::unique_ptr<LS_ITrigger> trigger);
  engine::Ptr<engine::GameObject> m_go;

 protected:
  void Show() override;
  void Hide() override;
};

class LS_LevelStreamingSceneManager : public engine::Component {
 public:
  // The scene's manager, made (on a new object of the current scene) when none exists.
  static LS_LevelStreamingSceneManager& Instance();
  static bool IsInstanceSet() { return static_cast<bool>(s_instance); }

  std::int32_t AddManagedObject(std::unique_ptr<LS_ManagedObjectBase> object);
  LS_ManagedObjectBase* GetManagedObject(std::int32_t id);
  bool RemoveManagedObject(std::int32_t id);
  void RemoveManagedObjectAtFrameEnd(std::int32_t id) { m_managedObjectsToRemoveAtFrameEnd.push_back(id); }
  void RemoveAllManagedObjects();
  void ForceShowAllManagedObjects();
  void ForceHideAllManagedObjects();
  std::size_t Count() const { return m_managedObjects.size(); }

  void awake() override;
  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  std::map<std::int32_t, std::unique_ptr<LS_ManagedObjectBase>> m_managedObjects;
  std::vector<std::int32_t> m_managedObjectsToRemoveAtFrameEnd;
  static inline engine::Ptr<LS_LevelStreamingSceneManager> s_instance;
};
