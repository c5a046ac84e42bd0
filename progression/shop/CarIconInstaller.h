#pragma once
// A car card on a menu popup or a pack: the car's picture (or one of its decals'), name, class letter
// and rating with the class and rarity colours. It keeps only the car it shows; a `CarPreviewOpener`
// on the card's own object is pointed at that car.
#include <vector>

#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

struct Car;
struct CarPaint;

namespace engine {
class Image;
class Text;
}  // namespace engine

class CarIconInstaller : public engine::Component {
 public:
  engine::Ptr<engine::Text> _carClass, _carRating, _carName;
  engine::Ptr<engine::Image> _carIcon;
  std::vector<engine::Ptr<engine::Image>> _carClassColors, _rarityMainColors, _raritySecondaryColors;

  // Fills the card; `origRating` shows the car's base rating, else its upgraded one.
  void InstallIcon(const Car& car, bool origRating);
  // The same with the decal's picture in place of the car's.
  void InstallIconDecal(const Car& car, const CarPaint& paint, bool origRating);
  // The shown car's class letter; C while the card shows none (or a letter that does not read).
  CarRatingLetter GetCarClass() const;
  const Car* ShownCar() const { return _car; }

 private:
  const Car* _car = nullptr;
};
