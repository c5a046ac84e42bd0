#pragma once
// The terrain textures of a biome with their sizes and offsets, handed to LoadLevelDataFromByteArray.
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Texture.h"

struct LE_TerrainTextureConfig {
  std::vector<std::shared_ptr<engine::Texture2D>> m_terrainTextures;
  std::vector<engine::Vector2> m_terrainTextureSizes;
  std::vector<engine::Vector2> m_terrainTextureOffsets;
};
