#pragma once
// What the garage's two list filters share: their map from icon to car (filled once, walked in car-list
// order), the orderings of the grid (cars the player may drive first, then locked ones, each by the
// designers' Order; the applied car to the front) and the scroll back to the list's start.
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

struct Car;
class CarIcon;

using IconCarPair = std::pair<CarIcon*, Car*>;

class CarIconsFilter : public engine::Component {
 public:
  // Free or bought.
  static bool IsFreeOrBought(const Car& car);
  // Not hidden, or bought: its icon may be shown.
  static bool IsListed(const Car& car);

  // The grid in the filter's "all" order: both groups sorted by Order, then by `less`'s tie-break;
  // full ties keep list order.
  void OrderAllCars();
  // Only the matching cars shown, each group in Order (ties in list order); the applied car first
  // when it matches.
  void OrderCarsMatching(const std::function<bool(const Car&)>& matches);
  // Puts each listed pair's icon at child position additionalIndex + i of the grid and shows it (and
  // hides the lock of a bought car); hidden cars not bought keep their place and stay hidden.
  void OrderIcons(const std::vector<IconCarPair>& list, int additionalIndex);
  // Every icon of the garage's applied car to child position 0; nothing without an applied car.
  void SetAppliedCarFirstInTheList();
  // The list at its start, at rest.
  void ResetPosition();

  const std::vector<IconCarPair>& Pairs() const { return _iconRatingLetterPairs; }

 protected:
  void AddPairs(const std::vector<CarIcon*>& icons, const std::vector<Car*>& infos);
  // The filter's "all" order of two pairs (Order first).
  virtual bool Less(const IconCarPair& a, const IconCarPair& b) const = 0;

  std::vector<IconCarPair> _iconRatingLetterPairs;
};
