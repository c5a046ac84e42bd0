/*
 * Fills the texts and images that are set from one car, skipping unset ones; SetCar stores just
 * the pointer, so UpdateWidget has to run after it and again whenever the car's rating or letter
 * changes.
 */
#include "garage/CarStatsWidget.h"

#include <string>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/localization/Localize.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Unicode.h"

void CarStatsWidget::UpdateWidget() {
  _ic = ConfigContainer::GetConfigFile<InterfaceConfig>();
  const Car* car = _car;
  if (!car) return;
  if (auto* t = _nameText.get()) t->text = engine::ui::toUpper(car->Name);
  if (auto* t = _ratingText.get()) t->text = std::to_string(car->UpgradedRating);
  if (auto* t = _classText.get()) t->text = car->RatingLetter;
  if (auto* t = _typeText.get())
    t->text = (_showHashtagWithCategory ? "#" : "") + engine::ui::toUpper(ToString(car->Class));
  if (auto* t = _rarityText.get())
    t->text = Localize::T("rarity[" + std::to_string(static_cast<int>(car->Rarity)) + "]");
  // Without the interface config the texts are filled already and the images keep their colours.
  if (!_ic) return;
  const engine::Color classColor = _ic->GetColorByClass(car->RatingLetter);
  for (auto& image : _carClassColors)
    if (auto* i = image.get()) i->color = classColor;
  // Several images share the rarity's first colour; an empty list gives white.
  const std::vector<engine::Color> rarity = _ic->GetColorsByRarity(car->Rarity);
  for (auto& image : _carRarirtyColors)
    if (auto* i = image.get()) i->color = rarity.empty() ? engine::Color::white() : rarity[0];
}
