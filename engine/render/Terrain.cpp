#include "engine/render/Terrain.h"

#include "engine/base/Error.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

Terrain::~Terrain() { RenderWorld::leaveIfAny(*this); }
void Terrain::onEnable() { RenderWorld::current().join(*this); }
void Terrain::onDisable() { RenderWorld::leaveIfAny(*this); }

TerrainData::TerrainData() : Object("TerrainData") {
  setHeightmapResolution(33);
  setAlphamapSize(16, 16, 1);
}

void TerrainData::setHeightmapResolution(int resolution) {
  resolution_ = math::clamp(resolution, 2, kMaxResolution);
  heights_.assign(static_cast<std::size_t>(resolution_) * resolution_, 0.0f);
  ++version_;
}

float TerrainData::getHeight(int x, int y) const {
  x = math::clamp(x, 0, resolution_ - 1);
  y = math::clamp(y, 0, resolution_ - 1);
  return heights_[static_cast<std::size_t>(y) * resolution_ + x] * size.y;
}

float TerrainData::getInterpolatedHeight(float u, float v) const {
  const float fx = math::clamp01(u) * (resolution_ - 1), fy = math::clamp01(v) * (resolution_ - 1);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = fx - x0, ty = fy - y0;
  const float a = math::lerpUnclamped(getHeight(x0, y0), getHeight(x0 + 1, y0), tx);
  const float b = math::lerpUnclamped(getHeight(x0, y0 + 1), getHeight(x0 + 1, y0 + 1), tx);
  return math::lerpUnclamped(a, b, ty);
}

void TerrainData::checkBlock(int x, int y, int w, int h, int mapW, int mapH, const char* what) const {
  if (x < 0 || y < 0 || w < 0 || h < 0 || x > mapW - w || y > mapH - h)
    throw GameError(std::string("terrain ") + what + " block (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                    std::to_string(w) + "x" + std::to_string(h) + ") outside the " + std::to_string(mapW) + "x" +
                    std::to_string(mapH) + " map");
}

std::vector<float> TerrainData::getHeights(int xBase, int yBase, int width, int height) const {
  checkBlock(xBase, yBase, width, height, resolution_, resolution_, "height");
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.push_back(heights_[static_cast<std::size_t>(yBase + y) * resolution_ + xBase + x]);
  return out;
}

void TerrainData::setHeights(int xBase, int yBase, int width, int height, const std::vector<float>& values) {
  checkBlock(xBase, yBase, width, height, resolution_, resolution_, "height");
  if (values.size() != static_cast<std::size_t>(width) * height) throw GameError("terrain heights: block size mismatch");
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      heights_[static_cast<std::size_t>(yBase + y) * resolution_ + xBase + x] =
          math::clamp01(values[static_cast<std::size_t>(y) * width + x]);
  ++version_;
}

void TerrainData::setAlphamapSize(int width, int height, int layers) {
  alphaW_ = math::clamp(width, 1, kMaxResolution);
  alphaH_ = math::clamp(height, 1, kMaxResolution);
  layers_ = math::clamp(layers, 1, kMaxLayers);
  alpha_.assign(static_cast<std::size_t>(alphaW_) * alphaH_ * layers_, 0.0f);
  // Everything painted with the first layer at the start.
  for (std::size_t i = 0; i < alpha_.size(); i += layers_) alpha_[i] = 1.0f;
  ++version_;
}

std::vector<float> TerrainData::getAlphamaps(int x, int y, int width, int height) const {
  checkBlock(x, y, width, height, alphaW_, alphaH_, "alpha");
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(width) * height * layers_);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      for (int l = 0; l < layers_; ++l)
        out.push_back(alpha_[(static_cast<std::size_t>(y + j) * alphaW_ + x + i) * layers_ + l]);
  return out;
}

void TerrainData::setAlphamaps(int x, int y, int width, int height, const std::vector<float>& weights) {
  checkBlock(x, y, width, height, alphaW_, alphaH_, "alpha");
  if (weights.size() != static_cast<std::size_t>(width) * height * layers_)
    throw GameError("terrain alpha maps: block size mismatch");
  std::size_t k = 0;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      for (int l = 0; l < layers_; ++l)
        alpha_[(static_cast<std::size_t>(y + j) * alphaW_ + x + i) * layers_ + l] = weights[k++];
  ++version_;
}

float Terrain::sampleHeight(Vector3 worldPosition) const {
  if (!terrainData) return 0.0f;
  const Vector3 origin = transform().position();
  const float u = terrainData->size.x > 0 ? (worldPosition.x - origin.x) / terrainData->size.x : 0.0f;
  const float v = terrainData->size.z > 0 ? (worldPosition.z - origin.z) / terrainData->size.z : 0.0f;
  return terrainData->getInterpolatedHeight(u, v) + origin.y;
}

}  // namespace engine
