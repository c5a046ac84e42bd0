/*
 * Fills in the looks of a CarSkin from the loaded configs, with decal, wheels and sign drawn by
 * rarity weight, the body colour uniformly and the neon by a chance. A config that is not loaded
 * leaves its field as it was, except NeonID, which is reset to 0 first. The draws share one
 * generator, so moving or adding one changes the looks a seed gives.
 */
#include "race/ghosts/BotRandomSkinGenerator.h"

#include <algorithm>

#include "core/config/BotCustomizationConfig.h"
#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

int BotRandomSkinGenerator::RandomByRarity(const std::vector<ObjectRarity>& items,
                                           const std::vector<CustomizationProbabilityPerRarity>& weights) {
  std::vector<std::pair<ObjectRarity, float>> present;
  for (const auto& w : weights) {
    // Rarities without an item are left out, so the sum below covers only what can be drawn.
    if (std::find(items.begin(), items.end(), w.Rarity) == items.end()) continue;
    if (std::any_of(present.begin(), present.end(), [&](const auto& p) { return p.first == w.Rarity; })) {
      engine::Log::error("BotCustomizationConfig lists a rarity twice; its first weight is used");
      continue;
    }
    present.emplace_back(w.Rarity, w.Probability);
  }
  float sum = 0;
  for (const auto& p : present) sum += p.second;
  auto& random = engine::Random::global();
  // With present weights of 3 and 1 the sum is 4; an r of 3.5 is past the first running total, 3,
  // and picks the second rarity at 4.
  const float r = random.range(0.0f, sum);
  ObjectRarity rarity = ObjectRarity::Common;
  float running = 0;
  for (const auto& p : present) {
    running += p.second;
    if (r <= running) {
      rarity = p.first;
      break;
    }
  }
  std::vector<int> ofRarity;
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (items[static_cast<std::size_t>(i)] == rarity) ofRarity.push_back(i);
  // An empty list also gives 0, so the result is no proof that an item exists.
  if (ofRarity.empty()) return 0;
  return ofRarity[static_cast<std::size_t>(random.range(0, static_cast<int>(ofRarity.size())))];
}

void BotRandomSkinGenerator::GetRandomSkin(CarSkin& skin) {
  auto* bots = ConfigContainer::GetConfigFile<BotCustomizationConfig>();
  auto weights = [bots](CommonCustomizationType type) {
    // Without the bot config the weights are empty, and RandomByRarity then picks among the Common
    // items.
    return bots ? bots->GetProbabilities(type) : std::vector<CustomizationProbabilityPerRarity>{};
  };
  auto& random = engine::Random::global();

  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
  if (cars && decals && skin.CarID >= 0 && static_cast<std::size_t>(skin.CarID) < cars->Cars.size()) {
    const Car& car = cars->Cars[static_cast<std::size_t>(skin.CarID)];
    std::vector<ObjectRarity> rarities;
    for (int i = 0; i < static_cast<int>(car.Paints.size()); ++i) {
      const CarPaint* paint = CarPaintOf(car, i, *decals);
      // A paint that is not found still takes a place, because the drawn index is stored as MatID
      // and must match the car's own list.
      rarities.push_back(paint ? paint->Rarity : ObjectRarity::Common);
    }
    skin.MatID = RandomByRarity(rarities, weights(CommonCustomizationType::Decal));
  }
  if (auto* colours = ConfigContainer::GetConfigFile<PaintsContainer>())
    skin.ColorID = random.range(0, static_cast<int>(colours->ColorPaints.size()));
  skin.NeonID = 0;
  if (auto* lights = ConfigContainer::GetConfigFile<LightsContainer>()) {
    // Entry 0 is "no neon": a light is drawn only when the list has another.
    const int count = static_cast<int>(lights->Lights.size());
    const float chance = bots ? bots->NeonPickProbability : 0.0f;
    // With three entries the draw gives 1 or 2, since the upper bound is left out.
    if (random.value() <= chance && count > 1) skin.NeonID = random.range(1, count);
  }
  if (auto* wheels = ConfigContainer::GetConfigFile<WheelsContainer>()) {
    std::vector<ObjectRarity> rarities;
    for (const CarWheel& w : wheels->Wheels) rarities.push_back(w.Rarity);
    skin.WheelID = RandomByRarity(rarities, weights(CommonCustomizationType::Wheels));
  }
  if (auto* signs = ConfigContainer::GetConfigFile<SignsContainer>()) {
    std::vector<ObjectRarity> rarities;
    for (const CarSign& s : signs->CarSigns) rarities.push_back(s.Rarity);
    skin.SignID = RandomByRarity(rarities, weights(CommonCustomizationType::Sign));
  }
}
