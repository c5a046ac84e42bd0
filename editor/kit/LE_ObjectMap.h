#pragma once
// The editor's object maps: designer data naming the object templates the palette offers, by resource
// path, and the maps below each one. A map is an asset (".asset" files, JSON) filed in the engine's
// asset table, so the configuration references it by path and guid like any other asset.
//
// The palette and the editor need each template's LE_Object before anything is placed, as a template of
// its own: made once per map from the template, under an inactive object kept across scene loads, so it
// never wakes and no scene search for active objects finds it.
#include <memory>
#include <string>
#include <vector>

#include "core/config/ObjectRef.h"
#include "editor/kit/LE_Object.h"
#include "engine/base/Object.h"
#include "engine/scene/GameObject.h"

class LE_ObjectMap : public engine::Object {
 public:
  // A reference to another map: its asset path and guid (resolved when asked for).
  struct MapRef {
    std::string path;
    std::string guid;
    template <class V> void fields(V& v) { v("path", path); v("guid", guid); }
    // The same reference as the configuration holds it (for InterfaceConfig::GetRootMapIcon).
    GORef AsGORef() const;
  };

  explicit LE_ObjectMap(std::string name) : engine::Object(std::move(name)) {}

  std::vector<std::string> m_objectPrefabResourcePaths;
  std::vector<MapRef> m_subObjectMaps;

  // The templates' LE_Object, one per resource path (nothing, with an error, where a path names no
  // template or the template has no LE_Object).
  const std::vector<engine::Ptr<LE_Object>>& m_objectPrefabs();
  // The maps below this one, in order; a reference that does not resolve to a map is skipped (logged).
  std::vector<LE_ObjectMap*> SubObjectMaps() const;

  // A map from its file text; nothing (with an error naming `what`) when it does not read.
  static std::shared_ptr<LE_ObjectMap> FromText(const std::string& text, std::string name, const std::string& what);
  // The LE_Object of the template at `path`, made once under the same inactive holder (nothing when the
  // path names no template or one without LE_Object). Reading a template's settings never builds
  // anything in the level.
  static LE_Object* Prefab(const std::string& path);
  static LE_ObjectMap* Resolve(const MapRef& ref);
  static LE_ObjectMap* Resolve(const GORef& ref);
  // Files ".asset" files of the asset folder as maps; before the configuration is read.
  static void RegisterAssetLoader();

  template <class V>
  void fields(V& v) {
    v("m_objectPrefabResourcePaths", m_objectPrefabResourcePaths);
    v("m_subObjectMaps", m_subObjectMaps);
  }

 private:
  std::vector<engine::Ptr<LE_Object>> prefabs_;
  engine::Ptr<engine::GameObject> holder_;  // parent of this map's templates
};
