#include "core/config/CarConfig.h"

#include <functional>

const CarConfig* CarConfigsContainer::GetCarConfig(const std::string& Name) const {
  for (auto it = _pairs.rbegin(); it != _pairs.rend(); ++it)
    if (it->Name == Name) return &it->Config;
  return nullptr;
}
CarConfig* CarConfigsContainer::GetCarConfig(const std::string& Name) {
  return const_cast<CarConfig*>(static_cast<const CarConfigsContainer*>(this)->GetCarConfig(Name));
}

namespace {
void mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2); }
std::size_t curveHash(const engine::Curve& c) {
  if (c.length() == 0) return 0;
  std::size_t h = 0;
  for (const auto& k : c.keys())
    for (float f : {k.time, k.value, k.inTangent, k.outTangent}) mix(h, std::hash<float>{}(f));
  return h;
}
}  // namespace

std::size_t ShakeSettings::Hash() const {
  std::size_t h = std::hash<bool>{}(Shaking);
  mix(h, curveHash(ShakeStrength));
  mix(h, curveHash(ShakeInterval));
  return h;
}

std::size_t RoadPMaterialPair::Hash() const {
  std::size_t h = PhysicMaterial.empty() ? 0 : std::hash<std::string>{}(PhysicMaterial);
  std::size_t c = CarConfig.empty() ? 0 : std::hash<std::string>{}(CarConfig);
  mix(h, c);
  mix(h, static_cast<std::size_t>(physicType));
  return h;
}
