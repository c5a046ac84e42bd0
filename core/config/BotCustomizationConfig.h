#pragma once
// How medal ghosts draw their random looks: the chance of a neon light and, per part kind, a weight
// per rarity.
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/config/ConfigEnums.h"

struct CustomizationProbabilityPerRarity {
  ObjectRarity Rarity = ObjectRarity::Common;
  float Probability = 0;  // a weight, not a share
  template <class V> void fields(V& v) { v("Rarity", Rarity); v("Probability", Probability); }
};
struct CustomizationProbablities {
  CommonCustomizationType Customization = CommonCustomizationType::Decal;
  std::vector<CustomizationProbabilityPerRarity> Probabilities;
  template <class V> void fields(V& v) { v("Customization", Customization); v("Probabilities", Probabilities); }
};

class BotCustomizationConfig : public ConfigAsset {
 public:
  float NeonPickProbability = 0;  // 0..1
  std::vector<CustomizationProbablities> Customizations;
  // The weights of the first entry of that kind; empty when none.
  std::vector<CustomizationProbabilityPerRarity> GetProbabilities(CommonCustomizationType ccType) const;
  template <class V> void fields(V& v) { v("NeonPickProbability", NeonPickProbability); v("Customizations", Customizations); }
};
