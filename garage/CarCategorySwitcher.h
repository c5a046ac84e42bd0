#pragma once
// The garage's class filter: one toggle per car class and one for all classes. Choosing a class resets
// the letter filter to "all" and shows only that class's cars.
#include <functional>
#include <map>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "garage/CarIconsFilter.h"

class CarIconsListSwitcher;

namespace engine {
class Button;
}

// One class's toggle: child 0 the selected look, child 1 the other.
class CarCategoryToggle : public engine::Component {
 public:
  CarClass Category = CarClass::ALL;
  engine::Ptr<engine::Button> btn;

  // Labels every text below it "#" + the class's name in upper case (not for ALL) and calls back on a click.
  void Init(std::function<void(CarClass)> callback);
  void SetInteractable(bool on);
};

class CarCategorySwitcher : public CarIconsFilter {
 public:
  // The "all" order's tie-break: the rank of a car's class.
  struct CarIconsOrderer {
    static const std::map<CarClass, int> letterOrder;
    bool operator()(const IconCarPair& a, const IconCarPair& b) const;
  };

  void Init(CarIconsListSwitcher* cs, const std::vector<CarIcon*>& icons, const std::vector<Car*>& infos);
  void ChangeToggle(CarClass ctg);
  void SwitchToggles(CarClass ctg);
  void OrderCarsWithSelectedClass(CarClass ctg);
  void BlockedToggleChange(bool isBlocked);

  const std::vector<CarCategoryToggle*>& Toggles() const { return _toggles; }

 protected:
  bool Less(const IconCarPair& a, const IconCarPair& b) const override { return CarIconsOrderer()(a, b); }

 private:
  std::vector<CarCategoryToggle*> _toggles;
  engine::Ptr<CarIconsListSwitcher> _classSwitcher;
};
