#include "engine/scene/Layers.h"

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& names() {
  static std::array<std::string, Layers::kCount> n = [] {
    std::array<std::string, Layers::kCount> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}
}  // namespace

int Layers::nameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  auto& n = names();
  for (int i = 0; i < kCount; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::layerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return names()[static_cast<size_t>(layer)];
}

void Layers::define(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::resetToDefaults() {
  auto& n = names();
  for (auto& s : n) s.clear();
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

std::uint32_t Layers::mask(std::initializer_list<std::string_view> list) {
  std::uint32_t m = 0;
  for (auto name : list) m |= bit(nameToLayer(name));
  return m;
}

}  // namespace engine
