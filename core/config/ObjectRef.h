#pragma once
// Serialized references from designer data to other assets: a path, a guid and the resolved object.
// The game has no asset database to load from, so a reference yields only the object stored in it.
#include <string>

#include "engine/base/Object.h"

template <class T>
class ObjectRefT {
 public:
  std::string path;  // the asset's path in the project, e.g. "textures/ui/cars/pebble.png"
  std::string guid;  // empty: the reference names no asset
  engine::Ptr<T> _go;  // the resolved object

  // Names an asset: the guid is not empty.
  explicit operator bool() const { return !guid.empty(); }
  // Equal guids (ordinal); the paths do not count.
  friend bool operator==(const ObjectRefT& a, const ObjectRefT& b) { return a.guid == b.guid; }
  // The file name of `path` without folders and extension.
  std::string name() const {
    auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
  }
  // The stored object while it lives; nothing once it is destroyed (there is nothing to reload it from).
  T* obj() {
    if (_go) return _go.get();
    _go.reset();
    return nullptr;
  }

  template <class V> void fields(V& v) { v("path", path); v("guid", guid); }
};

class ObjectRef : public ObjectRefT<engine::Object> {};
class GORef : public ObjectRef {};
class MaterialRef : public GORef {};
class TexureRef : public GORef {};
class AudioClipRef : public GORef {};
class TextRef : public GORef {};
