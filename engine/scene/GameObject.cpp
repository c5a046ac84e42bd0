#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), transform_(*this), scene_(scene) {}

GameObject::~GameObject() {
  // Components go in reverse order of addition.
  while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::create(std::string name) {
  SceneManager& sm = Engine::current().scenes();
  return sm.adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), sm.targetScene())));
}

GameObject& GameObject::create(std::string name, Scene& scene) {
  SceneManager& sm = Engine::current().scenes();
  return sm.adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene)));
}

GameObject& GameObject::createChild(GameObject& parent, std::string name) {
  GameObject& go = create(std::move(name), parent.scene_ ? *parent.scene_ : *Engine::current().scenes().targetScene());
  go.transform().setParent(&parent.transform(), false);
  return go;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  Engine& e = Engine::current();
  e.registerComponent(raw);
  raw->refreshLive();
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
  Transform* p = transform_.parent();
  bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  std::vector<Ptr<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& pc : comps) {
    Component* c = pc.get();
    if (!c) continue;
    if (!now) Engine::current().routines().stopAll(*c);  // routines end with their object's activity
    c->refreshLive();
  }
  auto kids = transform_.children();
  for (Transform* k : kids) k->gameObject().refreshActiveInHierarchy();
}

void GameObject::setSceneRecursive(Scene* s) {
  scene_ = s;
  for (Transform* k : transform_.children()) k->gameObject().setSceneRecursive(s);
}

bool GameObject::sendMessage(std::string_view method, const MessageArgs& args) {
  std::vector<Ptr<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  bool any = false;
  for (auto& pc : comps)
    if (Component* c = pc.get()) any |= c->receiveMessage(method, args);
  return any;
}

void GameObject::destroy(Object* object) {
  if (!object) return;
  SceneManager& sm = Engine::current().scenes();
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
    sm.queueDestroy(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    sm.queueDestroy(*c);
  }
}

void GameObject::destroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    go->destroyNow();
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    Engine::current().scenes().destroyComponentNow(*c);
  }
}

void GameObject::destroyNow() {
  // Callbacks for the whole subtree first (disable, destroy), then the objects go.
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    subtree.push_back(g);
    for (auto it = g->transform_.children().rbegin(); it != g->transform_.children().rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
  std::vector<Ptr<GameObject>> alive;
  for (GameObject* g : subtree) alive.emplace_back(g);
  for (GameObject* g : subtree) {
    g->destroyPending_ = true;
    std::vector<Ptr<Component>> comps;
    for (auto& c : g->components_) comps.emplace_back(c.get());
    for (auto& pc : comps)
      if (Component* c = pc.get()) c->runDestroyCallbacks();
  }
  if (!alive.front()) return;  // a callback destroyed it already
  if (Transform* p = transform_.parent()) std::erase(p->children_, &transform_);
  transform_.parent_ = nullptr;
  transform_.forgetWorld();
  SceneManager& sm = Engine::current().scenes();
  for (auto it = alive.rbegin(); it != alive.rend(); ++it)
    if (GameObject* g = it->get()) {
      g->markDestroyed();
      g->transform_.children_.clear();
      sm.release(*g);
    }
}

GameObject* GameObject::find(std::string_view name) {
  for (auto& o : Engine::current().scenes().objects())
    if (o && o->alive() && o->activeInHierarchy_ && o->name() == name && o->scene_ && o->scene_->isLoaded())
      return o.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::findWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (auto& o : Engine::current().scenes().objects())
    if (o && o->alive() && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

}  // namespace engine
