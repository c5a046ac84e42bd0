#include "garage/CarIcon.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "progression/career/NamesRetriever.h"

namespace {
void show(const engine::Ptr<engine::GameObject>& go, bool on) {
  if (auto* o = go.get()) o->setActive(on);
}
}  // namespace

void CarIcon::EnablePrice(IconState state, Currency currency, int price) {
  switch (state) {
    case IconState::ClosedWithPrice: {
      const bool gold = currency == Currency::Gold;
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
    case IconState::None:
      break;
  }
}

const std::string& CarIcon::CarNameText() const {
  static const std::string kNone;
  auto* text = CarName.get();
  return text ? text->text : kNone;
}
