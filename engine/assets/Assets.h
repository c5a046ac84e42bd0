#pragma once
// The asset table: every engine asset that designer data may name, by its project path and by its
// guid. References in configuration records resolve through it when they are read. Text assets live
// here too.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/codecs/Bytes.h"

namespace engine {

// A text file of the project (level files, medal runs, racing lines, locale tables).
class TextAsset : public Object {
 public:
  TextAsset(std::string name, std::string text) : Object(std::move(name)), text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  ByteView bytes() const { return asBytes(text_); }

 private:
  std::string text_;
};

class AssetTable {
 public:
  // Makes an asset from a file of the asset folder (full path given); nullptr when it cannot.
  using Loader = std::function<std::shared_ptr<Object>(const std::string& file)>;

  // Adds (or replaces) an asset; an empty guid files it by path only.
  static void add(std::string path, std::string guid, std::shared_ptr<Object> asset);
  static std::shared_ptr<Object> findByPath(std::string_view path);
  static std::shared_ptr<Object> findByGuid(std::string_view guid);
  static std::string pathOfGuid(std::string_view guid);
  static std::string guidOfPath(std::string_view path);

  // By guid when the table knows it, else by path. A path not in the table is loaded once from the
  // asset folder (TextResources::root()) when a loader takes its extension, and kept: ".txt", ".json",
  // ".bytes" and ".csv" files become TextAsset, ".png" and ".jpg" files Texture2D, ".wav", ".ogg" and
  // ".mp3" files AudioClip. Unsafe paths and
  // misses give nullptr.
  static std::shared_ptr<Object> resolve(std::string_view path, std::string_view guid);
  template <class T>
  static std::shared_ptr<T> resolveAs(std::string_view path, std::string_view guid) {
    return std::dynamic_pointer_cast<T>(resolve(path, guid));
  }

  // Extension with its dot, lower case: ".ogg".
  static void registerLoader(std::string extension, Loader loader);
  // Forgets every asset (loaders stay).
  static void clear();
};

}  // namespace engine
