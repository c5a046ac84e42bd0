#pragma once
// The car info panel of the garage, the upgrade page and the preview: name, rating and letter, class,
// rarity, and the letter's and rarity's colours.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

struct Car;
class InterfaceConfig;

namespace engine {
class Image;
class Text;
}  // namespace engine

class CarStatsWidget : public engine::Component {
 public:
  engine::Ptr<engine::Text> _nameText;
  engine::Ptr<engine::Text> _ratingText;  // may be absent
  engine::Ptr<engine::Text> _typeText;
  engine::Ptr<engine::Text> _classText;  // may be absent
  engine::Ptr<engine::Text> _rarityText;
  bool _showHashtagWithCategory = false;
  std::vector<engine::Ptr<engine::Image>> _carClassColors;  // may be empty
  std::vector<engine::Ptr<engine::Image>> _carRarirtyColors;

  const Car* _car = nullptr;

  void SetCar(const Car* car) { _car = car; }
  const Car* GetCar() const { return _car; }
  // Shows the car set; nothing without one.
  void UpdateWidget();

 private:
  const InterfaceConfig* _ic = nullptr;
};
