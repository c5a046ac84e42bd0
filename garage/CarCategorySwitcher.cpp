#include "garage/CarCategorySwitcher.h"

#include <climits>
#include <string>

#include "core/config/CarsContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Unicode.h"
#include "garage/CarIconsListSwitcher.h"

const std::map<CarClass, int> CarCategorySwitcher::CarIconsOrderer::letterOrder = {
    {CarClass::Civilian, 0}, {CarClass::Supercar, 1}, {CarClass::Hypercar, 2}, {CarClass::Tuning, 3},
    {CarClass::Retro, 4},    {CarClass::Muscle, 5},   {CarClass::Special, 6},  {CarClass::Rally, 7}};

namespace {
// ALL (or a class the table lacks) sorts after the ranked cars of its Order.
int classRank(const Car& car) {
  auto it = CarCategorySwitcher::CarIconsOrderer::letterOrder.find(car.Class);
  return it == CarCategorySwitcher::CarIconsOrderer::letterOrder.end() ? INT_MAX : it->second;
}
}  // namespace

bool CarCategorySwitcher::CarIconsOrderer::operator()(const IconCarPair& a, const IconCarPair& b) const {
  if (a.second->Order != b.second->Order) return a.second->Order < b.second->Order;
  return classRank(*a.second) < classRank(*b.second);
}

void CarCategoryToggle::Init(std::function<void(CarClass)> callback) {
  if (Category != CarClass::ALL) {
    const std::string label = "#" + engine::ui::toUpper(ToString(Category));
    for (engine::Text* text : gameObject().getComponentsInChildren<engine::Text>(true)) text->text = label;
  }
  if (auto* button = btn.get()) {
    const CarClass category = Category;
    button->onClick().subscribe(*this, [callback = std::move(callback), category] { callback(category); });
  }
}

void CarCategoryToggle::SetInteractable(bool on) {
  if (auto* button = btn.get()) button->setInteractable(on);
}

void CarCategorySwitcher::Init(CarIconsListSwitcher* cs, const std::vector<CarIcon*>& icons,
                               const std::vector<Car*>& infos) {
  _classSwitcher = cs;
  _toggles.clear();
  for (engine::Transform* child : transform().children())
    if (child->gameObject().activeSelf())
      if (auto* toggle = child->gameObject().getComponent<CarCategoryToggle>()) _toggles.push_back(toggle);
  for (CarCategoryToggle* toggle : _toggles) toggle->Init([this](CarClass ctg) { ChangeToggle(ctg); });
  AddPairs(icons, infos);
}

void CarCategorySwitcher::ChangeToggle(CarClass ctg) {
  if (ctg != CarClass::ALL) {
    // The letter filter's own full ordering runs first.
    if (auto* letters = _classSwitcher.get()) letters->ChangeToggle("all");
    SwitchToggles(ctg);
    OrderCarsWithSelectedClass(ctg);
    return;
  }
  SwitchToggles(CarClass::ALL);
  OrderAllCars();
}

void CarCategorySwitcher::SwitchToggles(CarClass ctg) {
  for (CarCategoryToggle* toggle : _toggles) {
    const bool on = toggle->Category == ctg;
    if (engine::Transform* look = toggle->transform().child(0)) look->gameObject().setActive(on);
    if (engine::Transform* look = toggle->transform().child(1)) look->gameObject().setActive(!on);
  }
}

void CarCategorySwitcher::OrderCarsWithSelectedClass(CarClass ctg) {
  OrderCarsMatching([ctg](const Car& car) { return car.Class == ctg; });
}

void CarCategorySwitcher::BlockedToggleChange(bool isBlocked) {
  for (CarCategoryToggle* toggle : _toggles) toggle->SetInteractable(!isBlocked);
}
