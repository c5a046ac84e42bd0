/*
 * Builds the template objects for the resource paths an object map lists, and reads and finds the
 * maps themselves. Templates are made on first use under one inactive root that survives scene
 * loads, and are then handed out from caches that are refilled once their holder object is gone.
 * Maps are parsed from JSON by the loader registered for ".asset" files, and references to them
 * are resolved through the asset table.
 */
#include "editor/kit/LE_ObjectMap.h"

#include <map>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"

namespace {
// The shared parent of every map's templates: inactive, so nothing under it wakes.
engine::Ptr<engine::GameObject> g_templatesRoot;

engine::GameObject& templatesRoot() {
  if (engine::GameObject* root = g_templatesRoot.get()) return *root;
  engine::GameObject& root = engine::GameObject::create("LE_ObjectMap Templates");
  root.setActive(false);
  engine::Engine::current().scenes().dontDestroyOnLoad(root);
  g_templatesRoot = &root;
  return root;
}
}  // namespace

// Gives the one shared template for a path, not a fresh copy, so a change to it shows for every
// caller. Null for an unknown path or a template without LE_Object.
LE_Object* LE_ObjectMap::Prefab(const std::string& path) {
  static std::map<std::string, engine::Ptr<LE_Object>, std::less<>> made;
  static engine::Ptr<engine::GameObject> holder;
  if (!holder) {
    made.clear();
    holder = &engine::GameObject::createChild(templatesRoot(), "Prefabs");
  }
  // One destroyed from outside (a sweep over every level object) is made again.
  if (auto it = made.find(path); it != made.end() && it->second) return it->second.get();
  if (!engine::Templates::has(path)) return nullptr;
  engine::GameObject* go = engine::Templates::instantiate(path, &holder->transform());
  if (!go) return nullptr;
  LE_Object* le = go->getComponent<LE_Object>();
  made[path] = le;
  return le;
}

GORef LE_ObjectMap::MapRef::AsGORef() const {
  GORef ref;
  ref.path = path;
  ref.guid = guid;
  return ref;
}

// Entry i belongs to path i. The list is also rebuilt when the number of paths has changed.
const std::vector<engine::Ptr<LE_Object>>& LE_ObjectMap::m_objectPrefabs() {
  // Made again once their objects are gone (a session reset, a new engine).
  bool alive = holder_.get() != nullptr && prefabs_.size() == m_objectPrefabResourcePaths.size();
  if (alive) return prefabs_;
  prefabs_.clear();
  engine::GameObject& holder = engine::GameObject::createChild(templatesRoot(), name());
  holder_ = &holder;
  for (const std::string& path : m_objectPrefabResourcePaths) {
    engine::GameObject* go = engine::Templates::has(path) ? engine::Templates::instantiate(path, &holder.transform())
                                                           : nullptr;
    LE_Object* le = go ? go->getComponent<LE_Object>() : nullptr;
    // A level object carries its resource path as its name.
    if (go) go->setName(path);
    if (!le)
      engine::Log::error("LE_ObjectMap: '" + name() + "': the resource path '" + path +
                         (go ? "' names a template without LE_Object!" : "' names no object template!"));
    // A failed path still adds a null entry: with three paths and the second unknown, the list is
    // first, null, third. Without it the sizes would differ and each call would rebuild the list.
    // Callers must check for null.
    prefabs_.emplace_back(le);
  }
  return prefabs_;
}

// Unresolved references are logged and left out, so positions here may not match those in
// m_subObjectMaps. Goes one level deep only.
std::vector<LE_ObjectMap*> LE_ObjectMap::SubObjectMaps() const {
  std::vector<LE_ObjectMap*> out;
  for (const MapRef& ref : m_subObjectMaps) {
    if (LE_ObjectMap* map = Resolve(ref))
      out.push_back(map);
    else
      engine::Log::error("LE_ObjectMap: '" + name() + "': the sub map '" + ref.path + "' is not an object map!");
  }
  return out;
}

std::shared_ptr<LE_ObjectMap> LE_ObjectMap::FromText(const std::string& text, std::string name,
                                                     const std::string& what) {
  auto json = engine::parseJson(text, what);
  if (!json || !json->is_object()) {
    engine::Log::error("LE_ObjectMap: '" + what + "' is not a JSON object");
    return nullptr;
  }
  // A name in the file wins over the one passed in; one that is not a string is ignored.
  if (auto it = json->find("name"); it != json->end() && it->is_string()) name = it->get<std::string>();
  auto map = std::make_shared<LE_ObjectMap>(std::move(name));
  engine::readJson(*json, *map, what);
  return map;
}

LE_ObjectMap* LE_ObjectMap::Resolve(const MapRef& ref) {
  // The cast gives null both for a missing asset and for one of another type.
  return dynamic_cast<LE_ObjectMap*>(engine::AssetTable::resolve(ref.path, ref.guid).get());
}

LE_ObjectMap* LE_ObjectMap::Resolve(const GORef& ref) { return Resolve(MapRef{ref.path, ref.guid}); }

void LE_ObjectMap::RegisterAssetLoader() {
  engine::AssetTable::registerLoader(".asset", [](const std::string& file) -> std::shared_ptr<engine::Object> {
    auto text = engine::readTextFile(file);
    if (!text) return nullptr;
    // The file name is the fallback map name: "maps/a.b.asset" gives "a.b". Without a slash, npos
    // + 1 wraps to 0 and the whole string is kept.
    std::string stem = file.substr(file.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find_last_of('.'));
    return FromText(*text, stem, file);
  });
}
