#pragma once
// A label that shows the tank: each time it is enabled, every number in its text becomes the stored
// fuel amount ("5/20" shows the amount twice).
#include <string>

#include "engine/scene/Component.h"

class FuelDisplayer : public engine::Component {
 public:
  void onEnable() override;

  // `text` with every run of decimal digits replaced by `amount`.
  static std::string ReplaceNumbers(const std::string& text, int amount);
};
