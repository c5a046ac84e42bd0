#pragma once
// A button with two prices (Bucks, Nuts): the first two texts show them.
#include <array>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UpgradeButton : public engine::Component {
 public:
  std::vector<engine::Ptr<engine::Image>> _icons;
  std::vector<engine::Ptr<engine::Text>> _texts;

  void SetupButton(std::array<int, 2> prices);
  std::array<int, 2> GetPrices() const { return _prices; }

 private:
  std::array<int, 2> _prices{0, 0};
};
