#pragma once
// The 32 named layers of the project, and layer masks.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;

  // -1 for a name no layer has.
  static int nameToLayer(std::string_view name);
  static std::string layerToName(int layer);
  static void define(int layer, std::string name);
  static void resetToDefaults();
  // Mask of the named layers; unknown names add nothing.
  static std::uint32_t mask(std::initializer_list<std::string_view> names);
  static std::uint32_t bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
  static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
  // Every layer but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);
};

}  // namespace engine
