#pragma once
// The editor's prioritised load and save extension points, and the file-selection loader that the
// editor and the run scene load and save levels through.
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

// The level store behind the editor's extension points: it lists, loads and saves the player's own tracks
// (LE_LevelDatabase_Default) and keeps the path of the level loaded or saved last.
class FileSelectionExtensionLoader {
 public:
  using LevelFile = ::LevelFile;
  static constexpr int kPriority = 10;
  // Registers its own load and save handlers at priority 10.
  void Register();

  // With reload: the level loaded or saved last (ReloadLevelName). Without: the track list of
  // EditorLevelsLoader's mode goes to EditorLevelsLoader::SetFiles; nothing is loaded, so the callback
  // is not called. A load that cannot start answers the callback with nothing.
  void SelectAndLoadFile(engine::Component* sender, LevelLoadedCallback callback, bool reload);
  // Reads the level text at `path` through a routine on `sender` and hands its blocks to the callback.
  void LoadFile(engine::Component* sender, const std::string& path, LevelLoadedCallback callback);
  // Loads the run record's track into the editor scene just opened: the store's entry of that name, its
  // blocks handed to ExampleGame_Editor::LoadLevelObjects (routines on `sender`). Returns at once.
  void LoadLevel(engine::Component* sender);
  // Saves the blocks as the run record's track. The store's listing runs on the persistent holder when
  // there is one, so a scene switch right after cannot lose the save.
  // `done`, when given, hears whether the level file was written.
  void SelectAndSaveFile(engine::Component* sender, const engine::Bytes& data, const engine::Bytes& meta,
                         std::int32_t removedDuplicates, std::function<void(bool)> done = {});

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
