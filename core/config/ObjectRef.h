#pragma once
// Serialized references from designer data to other assets: a path, a guid and the resolved object.
// When a record is read from JSON each reference resolves through the engine's asset table (by guid,
// else by path); at run time there is no asset database to reload from, so a reference whose object
// is gone yields nothing from then on.
#include <memory>
#include <string>
#include <type_traits>

#include "core/config/ZelmAssetDatabase.h"
#include "engine/assets/Assets.h"
#include "engine/base/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace engine {
class AudioClip;  // engine/audio
}

template <class T>
class ObjectRefT {
 public:
  std::string path;  // the asset's path in the project, e.g. "textures/ui/cars/pebble.png"
  std::string guid;  // empty: the reference names no asset
  // The resolved object (a weak pointer: nothing once the object is destroyed).
  mutable engine::Ptr<T> _go;

  ObjectRefT() = default;

  // Names an asset: the guid is not empty.
  explicit operator bool() const { return !guid.empty(); }
  // Equal guids (ordinal); the paths do not count.
  friend bool operator==(const ObjectRefT& a, const ObjectRefT& b) { return a.guid == b.guid; }
  // The same for references that may be missing: a missing reference equals nothing, not even another
  // missing one, and differs from everything.
  static bool Equal(const ObjectRefT* a, const ObjectRefT* b) { return a && b && a->guid == b->guid; }
  static bool NotEqual(const ObjectRefT* a, const ObjectRefT* b) { return !a || !b || a->guid != b->guid; }
  static bool IsSet(const ObjectRefT* r) { return r && static_cast<bool>(*r); }

  // The file name of `path` without folders and extension.
  std::string name() const {
    auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
  }

  // The stored object while it lives; else what the asset database loads for the path (nothing at run
  // time), which is then stored.
  T* obj() const {
    if (T* live = _go.get()) return live;
    if (path.empty()) return nullptr;
    T* loaded = ZelmAssetDatabase::LoadAssetAtPath<T>(path);
    _go = engine::Ptr<T>(loaded);
    _keep.reset();
    return _go.get();
  }

  template <class V>
  void fields(V& v) {
    v("path", path);
    v("guid", guid);
  }
  // After a read: the object the path and guid name in the asset table, or nothing.
  void onFieldsRead() { store(engine::AssetTable::resolve(path, guid)); }

 protected:
  void store(std::shared_ptr<engine::Object> object) {
    T* typed = dynamic_cast<T*>(object.get());
    _go = engine::Ptr<T>(typed);
    _keep = typed ? std::move(object) : nullptr;
  }
  // Holds a shared asset alive as long as a reference names it.
  mutable std::shared_ptr<engine::Object> _keep;
};

class ObjectRef : public ObjectRefT<engine::Object> {};

class GORef : public ObjectRef {
 public:
  // A scene object (or an object template's root) the reference holds.
  operator engine::GameObject*() const { return dynamic_cast<engine::GameObject*>(obj()); }
};

class MaterialRef : public GORef {
 public:
  operator engine::Material*() const { return dynamic_cast<engine::Material*>(obj()); }
};

class TexureRef : public GORef {
 public:
  TexureRef() = default;
  // A reference to a texture made at run time: it resolves to the texture, but names no asset.
  template <class Tex>
    requires std::is_base_of_v<engine::Texture, Tex>
  TexureRef(std::shared_ptr<Tex> texture) {
    store(std::move(texture));
  }
  operator engine::Texture*() const { return dynamic_cast<engine::Texture*>(obj()); }
  // The texture as widgets hold it (shared), or nothing.
  std::shared_ptr<engine::Texture2D> texture2D() const {
    if (auto held = std::dynamic_pointer_cast<engine::Texture2D>(_keep)) return held;
    return engine::AssetTable::resolveAs<engine::Texture2D>(path, guid);
  }
};

class AudioClipRef : public GORef {
 public:
  // Resolved where the audio clip type is known.
  template <class C>
    requires std::is_same_v<C, engine::AudioClip>
  operator C*() const {
    return dynamic_cast<C*>(obj());
  }
};

class TextRef : public GORef {
 public:
  operator engine::TextAsset*() const { return dynamic_cast<engine::TextAsset*>(obj()); }
  // The text of the asset, or the empty text when it resolves to nothing.
  std::string text() const {
    auto* t = static_cast<engine::TextAsset*>(*this);
    return t ? t->text() : std::string();
  }
};
