#pragma once
// Terrain data: a square height map (values 0..1 of the terrain's height) and splat maps (the weight
// of each texture layer per alpha-map cell). Blocks read or written outside the maps are refused
// with GameError, since level data can name them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

// One paint layer of the splat maps: its texture tiled over the terrain.
struct TerrainLayer {
  std::shared_ptr<Texture2D> texture;
  Vector2 tileSize{15, 15};  // metres per texture repeat
  Vector2 tileOffset;
};

class TerrainData : public Object {
 public:
  static constexpr int kMaxResolution = 4097;
  static constexpr int kMaxLayers = 16;

  TerrainData();
  // Samples per side (clamped to 2..kMaxResolution); resets the heights to 0.
  void setHeightmapResolution(int resolution);
  int heightmapResolution() const { return resolution_; }
  // World size: x and z the extent, y the height of a sample of value 1.
  Vector3 size{1000, 600, 1000};

  float getHeight(int x, int y) const;  // world height of a sample (clamped to the map)
  // Bilinear world height at a normalised position (0..1 each).
  float getInterpolatedHeight(float u, float v) const;
  // Block of height x width values, row by row (y outer), each 0..1.
  std::vector<float> getHeights(int xBase, int yBase, int width, int height) const;
  void setHeights(int xBase, int yBase, int width, int height, const std::vector<float>& values);

  // Splat maps: width x height cells of `layers` weights.
  void setAlphamapSize(int width, int height, int layers);
  int alphamapWidth() const { return alphaW_; }
  int alphamapHeight() const { return alphaH_; }
  int alphamapLayers() const { return layers_; }
  int alphamapResolution() const { return alphaW_; }
  // The paint layers, one per splat layer (the game keeps the two counts equal).
  std::vector<TerrainLayer> terrainLayers;
  // Block of cells row by row (y outer, then x, then layer).
  std::vector<float> getAlphamaps(int x, int y, int width, int height) const;
  void setAlphamaps(int x, int y, int width, int height, const std::vector<float>& weights);

  // Grows at every write of the heights or the splat maps, so a GPU copy is remade only then.
  std::uint64_t version() const { return version_; }

 private:
  void checkBlock(int x, int y, int w, int h, int mapW, int mapH, const char* what) const;
  int resolution_ = 33;
  std::vector<float> heights_;
  int alphaW_ = 16, alphaH_ = 16, layers_ = 1;
  std::vector<float> alpha_;
  std::uint64_t version_ = 0;
};

class Terrain : public Component {
 public:
  ~Terrain() override;
  void onEnable() override;
  void onDisable() override;
  std::shared_ptr<TerrainData> terrainData;
  // World height of the surface under a world point (the terrain's own height added); 0 without data.
  float sampleHeight(Vector3 worldPosition) const;
};

}  // namespace engine
