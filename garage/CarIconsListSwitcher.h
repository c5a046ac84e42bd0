#pragma once
// The garage's letter filter: "all", "X", "S", "A", "B", "C". Choosing a letter resets the class
// filter to all classes and shows only that letter's cars.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "garage/CarIconsFilter.h"

class CarCategorySwitcher;

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class CarIconsListSwitcher : public CarIconsFilter {
 public:
  static engine::Ptr<CarIconsListSwitcher> Instance;

  // The six letter buttons in the order all, X, S, A, B, C; child 0 the selected look, child 1 the other.
  std::vector<engine::Ptr<engine::GameObject>> _toggles;
  std::vector<engine::Ptr<engine::Button>> _buttons;

  // The "all" order's tie-break: the rank of a car's letter (first character of RatingLetter).
  struct CarIconsOrderer {
    static const std::map<char, int> letterOrder;
    bool operator()(const IconCarPair& a, const IconCarPair& b) const;
  };

  void awake() override;
  void onDestroy() override;

  void Init(CarCategorySwitcher* ccs, const std::vector<CarIcon*>& icons, const std::vector<Car*>& infos);
  void ChangeToggle(const std::string& letter);
  void SwitchToggles(const std::string& letter);
  void OrderCarsWithSelectedClass(const std::string& letter);
  void BlockedToggleChange(bool isBlocked);

  // The letter buttons' position of a letter: X 1, S 2, A 3, B 4, C 5, anything else 0.
  static int TogglePosition(const std::string& letter);

 protected:
  bool Less(const IconCarPair& a, const IconCarPair& b) const override { return CarIconsOrderer()(a, b); }

 private:
  engine::Ptr<CarCategorySwitcher> _ccs;
};
