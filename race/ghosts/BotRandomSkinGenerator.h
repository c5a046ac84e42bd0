#pragma once
// Random looks for medal ghosts, drawn with the weights of BotCustomizationConfig from the engine's
// seeded generator, so a seeded run draws the same looks.
#include <vector>

#include "core/config/ConfigEnums.h"
#include "race/records/TrackSaveRun.h"

struct CustomizationProbabilityPerRarity;

class BotRandomSkinGenerator {
 public:
  // A random decal of the car's own list, body colour, wheels, sign and (by the neon chance, when the
  // list has lights beside "no neon") a neon light; the car stays.
  static void GetRandomSkin(CarSkin& skin);
  // The list index of a random item: a rarity by weight among those present (Common when none is
  // picked), then a uniform item of that rarity; 0 when there is none.
  static int RandomByRarity(const std::vector<ObjectRarity>& items,
                            const std::vector<CustomizationProbabilityPerRarity>& weights);
};
