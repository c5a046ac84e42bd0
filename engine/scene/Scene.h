#pragma once
// Scenes by name and build index, loaded alone or added, at the end of the frame that asked; objects kept
// across loads; find by type; broadcast of a named call once per scene object; object templates.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }  // -1 for scenes made at run time
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> rootObjects() const;
  int handle() const { return handle_; }

 private:
  friend class SceneManager;
  friend class GameObject;
  std::string name_;
  int buildIndex_ = -1;
  int handle_ = 0;
  bool loaded_ = false;
  bool persistent_ = false;
};

// The progress of an asked scene load.
class SceneLoad {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  Scene* scene() const { return scene_; }
  // Runs when the load is done (at once when it already is).
  void onCompleted(std::function<void(SceneLoad&)> fn);

 private:
  friend class SceneManager;
  bool done_ = false;
  Scene* scene_ = nullptr;
  std::vector<std::function<void(SceneLoad&)>> completed_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  SceneManager();
  ~SceneManager();

  // Build indices follow registration order from 0.
  int registerScene(std::string name, Builder builder);
  bool hasScene(std::string_view name) const;
  int sceneCountInBuild() const { return static_cast<int>(definitions_.size()); }

  // The load happens at the end of this frame; an unknown scene logs an error and gives a done load
  // without a scene.
  std::shared_ptr<SceneLoad> loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneLoad> loadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneLoad> unloadScene(std::string_view name);

  Scene* activeScene() const { return active_; }
  bool setActiveScene(Scene& scene);
  int sceneCount() const;  // loaded scenes, the persistent one not counted
  Scene* sceneAt(int index) const;
  Scene* sceneByName(std::string_view name) const;
  // The scene that new objects go into right now (being built, else active).
  Scene* targetScene() const { return building_ ? building_ : active_; }

  // Objects kept across scene loads.
  void dontDestroyOnLoad(GameObject& object);
  std::vector<GameObject*> persistentObjects() const;
  Scene& persistentScene() { return *persistent_; }

  // Listeners of finished loads: (scene, mode).
  int addSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> fn);
  void removeSceneLoadedListener(int id);

  // All live scene objects, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Internal to the engine.
  void processPendingLoads();
  void processPendingDestroys();
  void destroyAll();
  void queueDestroy(GameObject& object);
  void queueDestroy(Component& component);
  void destroyComponentNow(Component& component);
  GameObject& adopt(std::unique_ptr<GameObject> object);
  void release(GameObject& object);

 private:
  struct Definition {
    std::string name;
    Builder builder;
  };
  struct Pending {
    int buildIndex;
    LoadSceneMode mode;
    bool unload;
    std::shared_ptr<SceneLoad> op;
  };
  Scene& makeScene(std::string name, int buildIndex);
  void unload(Scene& scene);
  void runLoad(const Pending& p);

  std::vector<Definition> definitions_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded ones (the persistent one first)
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Ptr<GameObject>> destroyQueue_;
  std::vector<Ptr<Component>> componentDestroyQueue_;
  size_t releasedSlots_ = 0;
  std::vector<Pending> pending_;
  std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> loadedListeners_;
  Scene* persistent_ = nullptr;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  int nextHandle_ = 1;
  int nextListener_ = 1;
};

// Components of type T on objects of the loaded scenes, in creation order (inactive objects too when asked).
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : Engine::current().components()) {
    if (!c) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}
template <class T>
T* findObjectOfType(bool includeInactive = false) {
  for (Component* c : Engine::current().components()) {
    if (!c) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

// Calls the named message on every component of every active scene object, once per object.
void broadcastMessage(std::string_view method, const MessageArgs& args = {});

// Object templates, instantiated by resource path.
class Templates {
 public:
  using Build = std::function<void(GameObject& root)>;
  static void registerTemplate(std::string path, Build build);
  static bool has(std::string_view path);
  static void clear();
  // nullptr (with an error logged) when no template has that path.
  static GameObject* instantiate(std::string_view path, Transform* parent = nullptr);
  static GameObject* instantiate(std::string_view path, Vector3 position, Quaternion rotation,
                                 Transform* parent = nullptr);
};

}  // namespace engine
