/*
 * Keeps two prices and writes each to its text, skipping texts that are missing.
 */
#include "garage/UpgradeButton.h"

#include <string>

#include "engine/ui/Graphic.h"

void UpgradeButton::SetupButton(std::array<int, 2> prices) {
  _prices = prices;
  for (std::size_t i = 0; i < 2 && i < _texts.size(); ++i)
    if (auto* text = _texts[i].get()) text->text = std::to_string(prices[i]);
}
