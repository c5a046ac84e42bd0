#pragma once
// Kinds the inventory stores by number.

// The five saved customization slots of a car.
enum class TuneType { Color = 0, Neon = 1, Decal = 2, Wheels = 3, Sign = 4 };
// Booster counts.
enum class BoosterType { Rewind = 0, Nitro = 1 };
// The type number of a tune id "{kind}_{index}", and the customization screen's tab order.
enum class CustomizationType { Paint = 0, Color = 1, Neon = 2, Wheels = 3, Sign = 4 };

inline const char* ToString(BoosterType t) { return t == BoosterType::Nitro ? "Nitro" : "Rewind"; }
inline const char* ToString(CustomizationType t) {
  switch (t) {
    case CustomizationType::Paint: return "Paint";
    case CustomizationType::Color: return "Color";
    case CustomizationType::Neon: return "Neon";
    case CustomizationType::Wheels: return "Wheels";
    case CustomizationType::Sign: return "Sign";
  }
  return "";
}
