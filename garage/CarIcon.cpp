/*
 * Fills the widgets of a car card and resolves the tune item that a reward text names. ShowCarCard
 * sets the picture and texts first, then takes the class and rarity colours from InterfaceConfig,
 * using ShowCardIcon and PaintRarity, which other cards can call directly. FindTuneReward looks
 * items up in the config containers and returns nothing when a lookup fails. EnablePrice switches
 * a grid icon between its locked and opened looks.
 */
#include "garage/CarIcon.h"

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "engine/assets/Assets.h"
#include "engine/base/Text.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Unicode.h"
#include "progression/career/NamesRetriever.h"

namespace {
void show(const engine::Ptr<engine::GameObject>& go, bool on) {
  if (auto* o = go.get()) o->setActive(on);
}
}  // namespace

// A texture that does not resolve clears the sprite, so a reused card does not keep the previous
// item's picture.
void ShowCardIcon(engine::Image* image, const TexureRef& icon) {
  if (!image) return;
  auto texture = engine::AssetTable::resolveAs<engine::Texture2D>(icon.path, icon.guid);
  image->setSprite(texture ? engine::Sprite::create(texture) : nullptr);
}

namespace {
// Both a missing list and empty entries within it are passed over.
void paint(const std::vector<engine::Ptr<engine::Image>>* images, const engine::Color& color) {
  if (images)
    for (auto& image : *images)
      if (auto* i = image.get()) i->color = color;
}
}  // namespace

void PaintRarity(ObjectRarity rarity, const std::vector<engine::Ptr<engine::Image>>* main,
                 const std::vector<engine::Ptr<engine::Image>>* secondary) {
  const auto* ic = ConfigContainer::GetConfigFile<InterfaceConfig>();
  if (!ic) return;
  const std::vector<engine::Color> colors = ic->GetColorsByRarity(rarity);
  // The sizes are checked one by one: a rarity with a single colour still paints the main images
  // and leaves the secondary ones as they were.
  if (colors.size() > 0) paint(main, colors[0]);
  if (colors.size() > 1) paint(secondary, colors[1]);
}

std::optional<TuneReward> FindTuneReward(RewardType type, const std::string& info) {
  // Shared last step for the three kinds: a null item gives nothing, and the tune id is kind,
  // underscore, position. The icon pointer refers to the config item, so the result must not
  // outlive the config.
  auto found = [](const auto* item, std::string name, const char* kind, int position) -> std::optional<TuneReward> {
    if (!item) return std::nullopt;
    return TuneReward{&item->Icon, std::move(name), item->Rarity, std::string(kind) + "_" + std::to_string(position)};
  };
  int position = 0;
  switch (type) {
    case RewardType::Paint: {
      // With "3_2" the first underscore splits car position 3 from paint position 2. If the link
      // there has a name that sits at position 14 among the common decals, the tune id becomes
      // "1_14", not "1_2".
      const auto cut = info.find('_');
      int car = 0;
      const auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
      const auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
      if (cut == std::string::npos || !cars || !decals || !engine::text::tryParse(info.substr(0, cut), car) ||
          !engine::text::tryParse(info.substr(cut + 1), position))
        return std::nullopt;
      const Car* owner = engine::checkedAt(cars->Cars, car);
      const PartLink* link = owner ? engine::checkedAt(owner->Paints, position) : nullptr;
      // -1 stands for no link, and a negative position skips the paint lookup, so found receives
      // null.
      const int common = link ? decals->GetPartsIndexByName(link->name) : -1;
      const CarPaint* paint = common >= 0 ? decals->FindCommonPaint(link->name) : nullptr;
      return found(paint, paint ? paint->PaintName : std::string(), "1", common);
    }
    // Here the whole text is the position: "7" gives the tune id "4_7".
    case RewardType::Sign: {
      const auto* signs = ConfigContainer::GetConfigFile<SignsContainer>();
      if (!signs || !engine::text::tryParse(info, position)) return std::nullopt;
      const CarSign* sign = engine::checkedAt(signs->CarSigns, position);
      return found(sign, sign ? sign->Name : std::string(), "4", position);
    }
    case RewardType::Wheels: {
      const auto* wheels = ConfigContainer::GetConfigFile<WheelsContainer>();
      if (!wheels || !engine::text::tryParse(info, position)) return std::nullopt;
      const CarWheel* wheel = engine::checkedAt(wheels->Wheels, position);
      return found(wheel, wheel ? wheel->Name : std::string(), "3", position);
    }
    default:
      return std::nullopt;
  }
}

void ShowCarCard(const Car& car, int rating, const CarCardParts& parts) {
  ShowCardIcon(parts.picture, car.Icon);
  if (engine::Text* name = parts.name) name->text = engine::ui::toUpper(car.Name);
  if (engine::Text* letter = parts.letter) letter->text = car.RatingLetter;
  if (engine::Text* shown = parts.rating) shown->text = std::to_string(rating);
  const auto* ic = ConfigContainer::GetConfigFile<InterfaceConfig>();
  // Without the interface config the picture and texts are already in place; just the colours are
  // left unchanged.
  if (!ic) return;
  // A rating letter that does not parse, such as an empty one, takes the colours of C.
  paint(parts.classColors, ic->GetColorByClass(ParseCarRatingLetter(car.RatingLetter).value_or(CarRatingLetter::C)));
  PaintRarity(car.Rarity, parts.rarityMain, parts.raritySecondary);
}

void CarIcon::EnablePrice(IconState state, Currency currency, int price) {
  switch (state) {
    case IconState::ClosedWithPrice: {
      const bool gold = currency == Currency::Gold;
      // Only the badge of the given currency is switched on; the other currency's text and icon
      // are not touched here.
      if (auto* text = (gold ? GoldText : BucksText).get()) {
        text->setEnabled(true);
        text->text = NamesRetriever::ShortenNumber(price);
      }
      if (auto* icon = (gold ? GoldIcon : BucksIcon).get()) icon->setEnabled(true);
      show(ClosedImage, true);
      break;
    }
    case IconState::OpenedWithRating:
      show(ClosedImage, false);
      show(RatingObject, true);
      break;
    // None changes nothing, so the icon keeps whatever look it had.
    case IconState::None:
      break;
  }
}

// The reference is to the label's live text, so it follows later changes of the label and must not
// outlive it. The static empty string gives the case without a label something lasting to refer
// to.
const std::string& CarIcon::CarNameText() const {
  static const std::string kNone;
  auto* text = CarName.get();
  return text ? text->text : kNone;
}
