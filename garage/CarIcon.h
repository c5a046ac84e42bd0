#pragma once
// One car of the garage's grid: its name, picture, rating and letter, rarity colours, and either its
// price behind a lock or its rating.
#include <optional>
#include <string>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "core/config/ObjectRef.h"
#include "core/profile/Currency.h"

struct Car;
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// What a car card shows, wherever it stands (the garage's grid, the menu popups' cards): the picture,
// the name upper-cased, the class letter with its colour, the rating, the rarity's two colours. Parts
// left unset are skipped.
struct CarCardParts {
  engine::Image* picture = nullptr;
  engine::Text* name = nullptr;
  engine::Text* letter = nullptr;
  engine::Text* rating = nullptr;
  const std::vector<engine::Ptr<engine::Image>>* classColors = nullptr;
  const std::vector<engine::Ptr<engine::Image>>* rarityMain = nullptr;
  const std::vector<engine::Ptr<engine::Image>>* raritySecondary = nullptr;
};
void ShowCarCard(const Car& car, int rating, const CarCardParts& parts);
// The two steps of a card that other items' cards share: an icon's picture (none when the reference
// resolves to nothing) and the rarity's main and secondary colours.
void ShowCardIcon(engine::Image* image, const TexureRef& icon);
void PaintRarity(ObjectRarity rarity, const std::vector<engine::Ptr<engine::Image>>* main,
                 const std::vector<engine::Ptr<engine::Image>>* secondary);

// The wheels, sign or paint a reward names, as its card shows it, with the tune id that grants it. `info`
// is a position in WheelsContainer.Wheels or SignsContainer.CarSigns, or "car_paint" (a car position and
// a position in that car's Paints); the paint is granted as the common decal of its asset name, so its
// tune id is "1_" + that decal's position, wheels "3_" and signs "4_" + their position. Nothing when the
// text names no item (or the kind is none of the three).
struct TuneReward {
  const TexureRef* icon = nullptr;
  std::string name;
  ObjectRarity rarity = ObjectRarity::Common;
  std::string tuneID;
};
std::optional<TuneReward> FindTuneReward(RewardType type, const std::string& info);

enum class IconState { None = 0, ClosedWithPrice = 1, OpenedWithRating = 2 };

class CarIcon : public engine::Component {
 public:
  engine::Ptr<engine::Text> CarName;
  engine::Ptr<engine::Image> Icon;
  engine::Ptr<engine::GameObject> Hightlight;       // shown for the shown car
  engine::Ptr<engine::GameObject> AppliedElement;   // shown for the applied car
  engine::Ptr<engine::GameObject> ClosedImage;      // the lock, with the price under it
  engine::Ptr<engine::Button> Button;
  engine::Ptr<engine::Text> Rating;
  engine::Ptr<engine::Text> Class;
  std::vector<engine::Ptr<engine::Image>> ClassBackground;
  std::vector<engine::Ptr<engine::Image>> RarityMainHeaders;
  std::vector<engine::Ptr<engine::Image>> RarityAdditiveHeaders;
  engine::Ptr<engine::Text> BucksText;
  engine::Ptr<engine::Text> GoldText;
  engine::Ptr<engine::GameObject> RatingObject;
  engine::Ptr<engine::Image> BucksIcon;
  engine::Ptr<engine::Image> GoldIcon;

  // Gold prices take the Gold badge, every other currency the Bucks one; the price is shortened.
  void EnablePrice(IconState state, Currency currency, int price);

  // The icon's car name text ("" without a label).
  const std::string& CarNameText() const;
};
