#pragma once
// A scene object: name, tag, layer, active flag, transform hierarchy and components.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  // New objects go into the scene being built, else the active scene.
  static GameObject& create(std::string name = "GameObject");
  static GameObject& create(std::string name, Scene& scene);
  // A new object under `parent`, at the parent's pose.
  static GameObject& createChild(GameObject& parent, std::string name);

  ~GameObject() override;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its children depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named message on every component of this object that takes it; true if any did.
  bool sendMessage(std::string_view method, const MessageArgs& args = {});

  // Destruction at the end of this frame (components: just that one); immediate destruction now.
  static void destroy(Object* object);
  static void destroy(Object& object) { destroy(&object); }
  static void destroyImmediate(Object* object);
  bool destroyPending() const { return destroyPending_; }

  // First active object with that name in the loaded scenes, or nullptr.
  static GameObject* find(std::string_view name);
  static std::vector<GameObject*> findWithTag(std::string_view tag);

 private:
  friend class SceneManager;
  friend class Transform;
  friend class Engine;
  friend class Component;
  explicit GameObject(std::string name, Scene* scene);
  void attach(std::unique_ptr<Component> c);
  void refreshActiveInHierarchy();
  void setSceneRecursive(Scene* s);
  void destroyNow();

  Transform transform_;
  Scene* scene_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  size_t slot_ = 0;  // index in the scene manager's object list
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
  return gameObject_->getComponent<T>();
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = getComponent<T>()) return t;
  for (Transform* c : transform_.children())
    if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (Transform* c : transform_.children()) {
    auto sub = c->gameObject().getComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (auto* c = t->gameObject().getComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine
