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

std::size_t RoadPMaterialPair::Hash() const {
  std::size_t h = PhysicMaterial.empty() ? 0 : std::hash<std::string>{}(PhysicMaterial);
  std::size_t c = CarConfig.empty() ? 0 : std::hash<std::string>{}(CarConfig);
  h ^= c + 0x9e3779b9u + (h << 6) + (h >> 2);
  h ^= static_cast<std::size_t>(physicType) + 0x9e3779b9u + (h << 6) + (h >> 2);
  return h;
}
