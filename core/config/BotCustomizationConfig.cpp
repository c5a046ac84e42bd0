#include "core/config/BotCustomizationConfig.h"

std::vector<CustomizationProbabilityPerRarity> BotCustomizationConfig::GetProbabilities(
    CommonCustomizationType ccType) const {
  for (const auto& entry : Customizations)
    if (entry.Customization == ccType) return entry.Probabilities;
  return {};
}
