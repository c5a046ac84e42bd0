#pragma once
// The editor's process-wide events: saving and loading, level changes, selection, placement and the
// drag of a palette template. Subscribe with an owner: the subscription ends with it.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/codecs/Bytes.h"
#include "engine/physics/Collision.h"

class LE_Object;
namespace engine {
class GameObject;
}

enum class LE_ELevelDataChangeType {
  TERRAIN_LOADED_DEFAULT = 0, TERRAIN_HEIGHTS = 1, TERRAIN_ALPHAMAPS = 2, TERRAIN_TEXTURES = 3,
  TERRAIN_SELECTION = 4, OBJECT_PLACE = 5, OBJECT_TRANSFORM = 6, OBJECT_RIGIDBODY_SLEEPING_START = 7,
  OBJECT_COLOR = 8, OBJECT_VARIATION = 9, OBJECT_DELETE = 10, LEVEL_ICON = 11,
};

// Filled by the listeners before a save: the level's key-value metadata.
struct LE_CollectMetaDataEvent {
  std::vector<std::pair<std::string, std::string>> LevelMetadata;
};

struct LE_SaveEvent {
  engine::Bytes SavedLevelData;
  engine::Bytes SavedLevelMeta;
  std::int32_t RemovedDuplicatesCount = 0;
};

// What the OnLoad handler calls with the bytes it found: the DATA block, then the META block.
struct LE_LoadEvent {
  std::function<void(const engine::Bytes&)> LoadLevelDataFromBytesCallback;
  std::function<void(const engine::Bytes&)> LoadLevelMetaFromBytesCallback;
};

// Raised each frame a palette template is dragged over the level; listeners may veto the placement.
struct LE_ObjectDragEvent {
  LE_Object* ObjectPrefab = nullptr;
  engine::GameObject* ObjectPreview = nullptr;
  bool IsObjectPlaceable = true;
  std::string Message;
  engine::RaycastHit CursorHitInfo;
};

class LE_EventInterface {
 public:
  static inline engine::Event<LE_CollectMetaDataEvent&> OnCollectMetaDataBeforeSave;
  static inline engine::Event<const LE_SaveEvent&> OnSave;
  static inline engine::Event<const LE_LoadEvent&> OnLoad;
  static inline engine::Event<> OnLoadedLevelInEditor;
  static inline engine::Event<LE_ELevelDataChangeType> OnChangeLevelData;
  static inline engine::Event<LE_Object*, LE_Object*> OnObjectSelectedInScene;  // new, previous
  static inline engine::Event<LE_Object&> OnObjectPlaced;
  static inline engine::Event<LE_ObjectDragEvent&> OnObjectDragged;

  // Every subscription ends (tests).
  static void Reset() {
    OnCollectMetaDataBeforeSave.clear();
    OnSave.clear();
    OnLoad.clear();
    OnLoadedLevelInEditor.clear();
    OnChangeLevelData.clear();
    OnObjectSelectedInScene.clear();
    OnObjectPlaced.clear();
    OnObjectDragged.clear();
  }
};
