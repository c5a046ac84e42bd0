#pragma once
// Writes the current scene's level objects into the DATA and META blocks and builds them back, into the
// editor (objects stay editable) or into a run (plain scenery after DisableLevelEditing).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/kit/LE_Object.h"
#include "engine/codecs/Bytes.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

enum class EResult { INSTANCE = 0, STREAMED = 1, ERROR = 2 };

struct ObjectData {
  EResult m_loadResult = EResult::ERROR;
  engine::Ptr<LE_Object> m_instance;                   // INSTANCE
  engine::Ptr<engine::GameObject> m_gameObject;        // INSTANCE (also when it lacks an LE_Object)
  std::int32_t m_streamedLevelObjectID = -1;           // STREAMED
  std::string m_error;                                 // ERROR
};

struct LE_SaveLoadData {
  std::uint8_t m_version = 0;
  engine::Ptr<engine::GameObject> m_terrainObject;
  std::vector<ObjectData> m_levelObjects;
};

struct LE_SaveLoadDataPeek {
  std::uint8_t m_version = 0;
  std::shared_ptr<engine::TerrainData> m_terrainData;  // the first terrain, not placed in the scene
  std::int32_t m_levelObjectsCount = 0;
};

using TerrainTextures = std::vector<std::shared_ptr<engine::Texture2D>>;

class LE_SaveLoad {
 public:
  struct LevelMetaData {
    std::uint8_t m_version = 0;
    std::shared_ptr<engine::Texture2D> m_levelIcon;
    std::map<std::string, std::string> m_metaData;
  };

  static constexpr std::array<std::uint8_t, 3> SUPPORTED_SERIALIZATION_VERSIONS{1, 2, 3};
  static bool IsSerializationVersionSupported(std::uint8_t version);

  // The DATA block of the current scene. With `full` false only the header of the track's stored block
  // is rewritten (see LevelBlocks::rewriteHeaderInPlace); other stored blocks are written whole anew; a
  // stored level that is missing or does not read gives nothing (empty, with an error).
  static engine::Bytes SaveCurrentLevelDataToByteArray(const TerrainTextures& terrainTextures, bool full);
  static engine::Bytes SaveCurrentLevelMetaToByteArray(const engine::Texture2D* icon,
                                                       const std::vector<std::pair<std::string, std::string>>& metaData);

  // Builds the level in the current scene; nothing when an argument is missing.
  static std::optional<LE_SaveLoadData> LoadLevelDataFromByteArray(const engine::Bytes* data, int terrainLayer,
                                                                   const TerrainTextures* terrainTextures,
                                                                   const std::vector<engine::Vector2>* textureSizes,
                                                                   const std::vector<engine::Vector2>* textureOffsets);
  static std::optional<LE_SaveLoadDataPeek> PeekLevelDataFromByteArray(const engine::Bytes* data,
                                                                       const TerrainTextures* terrainTextures,
                                                                       const std::vector<engine::Vector2>* textureSizes,
                                                                       const std::vector<engine::Vector2>* textureOffsets);
  // Reads the META block and stores its class letter in the run record (kept when it does not read).
  static LevelMetaData LoadLevelMetaFromByteArray(const engine::Bytes& meta, bool loadIcon);

  // Loaded objects become plain scenery: their LE_Object goes.
  static void DisableLevelEditing(LE_SaveLoadData& result);
  // Objects equal to an earlier one of the same name in position, rotation and scale are removed.
  static int RemoveDuplicatesInCurrentLevel();

  // The terrain the last load built (the level's terrain); saving writes it.
  static engine::GameObject* CurrentTerrain();
};
