#pragma once
// The editor's prioritised load and save extension points, and the file-selection loader that the
// editor and the run scene load levels through. What loading needs of them; the level store's listing,
// saving and deleting come with the editor.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "editor/levels/LE_LevelDatabase_Default.h"
#include "engine/base/Log.h"
#include "engine/codecs/Bytes.h"
#include "engine/scene/Component.h"

// The DATA and META blocks of a level, or nothing when it could not be read.
using LevelBytes = std::optional<std::pair<engine::Bytes, engine::Bytes>>;
using LevelLoadedCallback = std::function<void(LevelBytes)>;

using LoadDelegate = std::function<void(engine::Component* sender, LevelLoadedCallback callback, bool reload)>;
using SaveDelegate = std::function<void(engine::Component* sender, const engine::Bytes& data, const engine::Bytes& meta,
                                        std::int32_t removedDuplicates)>;

template <class D>
class LE_ExtensionDelegate {
 public:
  explicit LE_ExtensionDelegate(const char* typeName) : typeName_(typeName) {}
  // Replaces the held delegate unless the held one has an equal or higher priority.
  void SetDelegate(int priority, D delegate) {
    if (delegate_ && priority_ >= priority) return;
    priority_ = priority;
    delegate_ = std::move(delegate);
  }
  // The held delegate; an empty one (with an error) when none is held.
  const D& Delegate() const {
    if (!delegate_)
      engine::Log::error(std::string("LE_ExtensionMethod: get Delegate: extension delegate is missing for '") +
                         typeName_ + "'!");
    return delegate_;
  }
  bool HasDelegate() const { return static_cast<bool>(delegate_); }
  void Clear() {
    delegate_ = nullptr;
    priority_ = 0;
  }

 private:
  const char* typeName_;
  int priority_ = 0;
  D delegate_;
};

class FileSelectionExtensionLoader {
 public:
  static constexpr int kPriority = 10;
  // Registers its own load handler at priority 10.
  void Register();

  // With reload: the level loaded last (ReloadLevelName). The level list without reload comes with the
  // editor's track list.
  void SelectAndLoadFile(engine::Component* sender, LevelLoadedCallback callback, bool reload);
  // Reads the level text at `path` through a routine on `sender` and hands its blocks to the callback.
  void LoadFile(engine::Component* sender, const std::string& path, LevelLoadedCallback callback);
  // Loads the run record's track into the editor scene just opened (routines on `sender`); sets
  // ObjectsLoaded once its objects are in place. Returns at once.
  void LoadLevel(engine::Component* sender);

  LE_LevelDatabase_Default LevelDB;
  bool ObjectsLoaded = false;
  std::string ReloadLevelName;
};

class LE_ExtensionInterface {
 public:
  static LE_ExtensionDelegate<LoadDelegate>& Load();
  static LE_ExtensionDelegate<SaveDelegate>& Save();
  // The one file-selection loader (the editor and the run scene share it), registered on first use.
  static FileSelectionExtensionLoader& FileSelectionInstance();
  // Back to a fresh state (tests, session reset).
  static void Reset();
};
