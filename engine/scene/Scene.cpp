#include "engine/scene/Scene.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "engine/base/Log.h"

namespace engine {

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : Engine::current().scenes().objects())
    if (o && o->alive() && o->scene() == this && !o->transform().parent()) out.push_back(o.get());
  return out;
}

void SceneLoad::onCompleted(std::function<void(SceneLoad&)> fn) {
  if (done_)
    fn(*this);
  else
    completed_.push_back(std::move(fn));
}

SceneManager::SceneManager() {
  persistent_ = &makeScene("DontDestroyOnLoad", -1);
  persistent_->persistent_ = true;
  active_ = &makeScene("Untitled", -1);
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::makeScene(std::string name, int buildIndex) {
  auto s = std::make_unique<Scene>();
  s->name_ = std::move(name);
  s->buildIndex_ = buildIndex;
  s->handle_ = nextHandle_++;
  s->loaded_ = true;
  Scene& ref = *s;
  scenes_.push_back(std::move(s));
  return ref;
}

int SceneManager::registerScene(std::string name, Builder builder) {
  definitions_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(definitions_.size()) - 1;
}

bool SceneManager::hasScene(std::string_view name) const {
  return std::any_of(definitions_.begin(), definitions_.end(), [&](auto& d) { return d.name == name; });
}

std::shared_ptr<SceneLoad> SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
  for (size_t i = 0; i < definitions_.size(); ++i)
    if (definitions_[i].name == name) return loadScene(static_cast<int>(i), mode);
  Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build");
  auto op = std::make_shared<SceneLoad>();
  op->done_ = true;
  return op;
}

std::shared_ptr<SceneLoad> SceneManager::loadScene(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoad>();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(definitions_.size())) {
    Log::error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    op->done_ = true;
    return op;
  }
  pending_.push_back({buildIndex, mode, false, op});
  return op;
}

std::shared_ptr<SceneLoad> SceneManager::unloadScene(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  for (size_t i = 0; i < definitions_.size(); ++i)
    if (definitions_[i].name == name) {
      pending_.push_back({static_cast<int>(i), LoadSceneMode::Additive, true, op});
      return op;
    }
  op->done_ = true;
  return op;
}

bool SceneManager::setActiveScene(Scene& scene) {
  if (!scene.loaded_ || scene.persistent_) return false;
  active_ = &scene;
  return true;
}

int SceneManager::sceneCount() const {
  int n = 0;
  for (auto& s : scenes_)
    if (!s->persistent_) ++n;
  return n;
}

Scene* SceneManager::sceneAt(int index) const {
  int n = 0;
  for (auto& s : scenes_) {
    if (s->persistent_) continue;
    if (n++ == index) return s.get();
  }
  return nullptr;
}

Scene* SceneManager::sceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (!s->persistent_ && s->name_ == name) return s.get();
  return nullptr;
}

void SceneManager::dontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  root.setSceneRecursive(persistent_);
}

std::vector<GameObject*> SceneManager::persistentObjects() const { return persistent_->rootObjects(); }

int SceneManager::addSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> fn) {
  int id = nextListener_++;
  loadedListeners_.emplace_back(id, std::move(fn));
  return id;
}

void SceneManager::removeSceneLoadedListener(int id) {
  std::erase_if(loadedListeners_, [&](auto& p) { return p.first == id; });
}

GameObject& SceneManager::adopt(std::unique_ptr<GameObject> object) {
  GameObject& ref = *object;
  ref.slot_ = objects_.size();
  objects_.push_back(std::move(object));
  return ref;
}

void SceneManager::release(GameObject& object) {
  if (object.slot_ < objects_.size() && objects_[object.slot_].get() == &object) {
    objects_[object.slot_].reset();
    ++releasedSlots_;
  }
}

void SceneManager::queueDestroy(GameObject& object) { destroyQueue_.emplace_back(&object); }
void SceneManager::queueDestroy(Component& component) { componentDestroyQueue_.emplace_back(&component); }

void SceneManager::destroyComponentNow(Component& component) {
  component.runDestroyCallbacks();
  GameObject& owner = component.gameObject();
  auto& v = owner.components_;
  auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == &component; });
  if (it != v.end()) v.erase(it);
}

void SceneManager::processPendingDestroys() {
  // Destruction callbacks may destroy more; run until nothing is left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& pc : comps)
      if (Component* c = pc.get()) destroyComponentNow(*c);
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& po : objs)
      if (GameObject* g = po.get()) g->destroyNow();
  }
  if (releasedSlots_ > 0) {
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    releasedSlots_ = 0;
  }
}

void SceneManager::unload(Scene& scene) {
  for (GameObject* g : scene.rootObjects()) g->destroyNow();
  scene.loaded_ = false;
  if (active_ == &scene) active_ = nullptr;
  std::erase_if(scenes_, [&](auto& s) { return s.get() == &scene; });
  if (!active_)
    for (auto& s : scenes_)
      if (!s->persistent_) {
        active_ = s.get();
        break;
      }
}

void SceneManager::runLoad(const Pending& p) {
  const Definition& def = definitions_[static_cast<size_t>(p.buildIndex)];
  if (p.unload) {
    if (Scene* s = sceneByName(def.name)) unload(*s);
    p.op->done_ = true;
    for (auto& fn : p.op->completed_) fn(*p.op);
    return;
  }
  if (p.mode == LoadSceneMode::Single) {
    std::vector<Scene*> old;
    for (auto& s : scenes_)
      if (!s->persistent_) old.push_back(s.get());
    for (Scene* s : old) unload(*s);
  }
  Scene& scene = makeScene(def.name, p.buildIndex);
  if (p.mode == LoadSceneMode::Single || !active_) active_ = &scene;
  Scene* outer = building_;
  building_ = &scene;
  {
    ConstructionScope batch;
    try {
      def.builder(scene);
    } catch (const std::exception& e) {
      Log::exception("scene " + def.name + ": " + e.what());
    }
    building_ = outer;
  }
  p.op->scene_ = &scene;
  p.op->done_ = true;
  auto listeners = loadedListeners_;
  for (auto& [id, fn] : listeners) fn(scene, p.mode);
  for (auto& fn : p.op->completed_) fn(*p.op);
}

void SceneManager::processPendingLoads() {
  while (!pending_.empty()) {
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& p : batch) runLoad(p);
    processPendingDestroys();
  }
}

void SceneManager::destroyAll() {
  for (int pass = 0; pass < 4; ++pass) {
    std::vector<Ptr<GameObject>> roots;
    for (auto& o : objects_)
      if (o && !o->transform().parent()) roots.emplace_back(o.get());
    if (roots.empty()) break;
    for (auto& r : roots)
      if (GameObject* g = r.get()) g->destroyNow();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
  }
  objects_.clear();
}

void broadcastMessage(std::string_view method, const MessageArgs& args) {
  std::vector<Ptr<Component>> comps;
  for (Component* c : Engine::current().components())
    if (c) comps.emplace_back(c);
  std::unordered_set<const GameObject*> visited;
  for (auto& pc : comps) {
    Component* c = pc.get();
    if (!c) continue;
    GameObject& go = c->gameObject();
    if (!go.activeInHierarchy() || !go.scene() || !go.scene()->isLoaded()) continue;
    if (!visited.insert(&go).second) continue;
    go.sendMessage(method, args);
  }
}

namespace {
std::map<std::string, Templates::Build, std::less<>>& templateTable() {
  static std::map<std::string, Templates::Build, std::less<>> t;
  return t;
}
std::string fileStem(std::string_view path) {
  size_t slash = path.find_last_of('/');
  std::string_view f = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = f.find_last_of('.');
  return std::string(dot == std::string_view::npos ? f : f.substr(0, dot));
}
}  // namespace

void Templates::registerTemplate(std::string path, Build build) { templateTable()[std::move(path)] = std::move(build); }
bool Templates::has(std::string_view path) { return templateTable().find(path) != templateTable().end(); }
void Templates::clear() { templateTable().clear(); }

GameObject* Templates::instantiate(std::string_view path, Transform* parent) {
  auto it = templateTable().find(path);
  if (it == templateTable().end()) {
    Log::error("No object template at \"" + std::string(path) + "\"");
    return nullptr;
  }
  ConstructionScope batch;
  GameObject& go = GameObject::create(fileStem(path));
  if (parent) go.transform().setParent(parent, false);
  try {
    it->second(go);
  } catch (const std::exception& e) {
    Log::exception("template " + std::string(path) + ": " + e.what());
  }
  return &go;
}

GameObject* Templates::instantiate(std::string_view path, Vector3 position, Quaternion rotation, Transform* parent) {
  ConstructionScope batch;
  GameObject* go = instantiate(path, parent);
  if (go) go->transform().setPositionAndRotation(position, rotation);
  return go;
}

}  // namespace engine
