/*
 * Runs the letter filter of the garage grid. Init stores the class filter and the icon pairs, and
 * must come before a choice can order anything. ChangeToggle then resets the class filter if
 * needed, updates the button looks and has the base class order the icons. For "all", equal Orders
 * are settled by letter rank through CarIconsOrderer.
 */
#include "garage/CarIconsListSwitcher.h"

#include <climits>

#include "core/config/CarsContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "garage/CarCategorySwitcher.h"

engine::Ptr<CarIconsListSwitcher> CarIconsListSwitcher::Instance;

const std::map<char, int> CarIconsListSwitcher::CarIconsOrderer::letterOrder = {
    {'C', 0}, {'B', 1}, {'A', 2}, {'S', 3}, {'X', 4}};

namespace {
// A car without a letter sorts after the lettered cars of its Order.
int letterRank(const Car& car) {
  if (car.RatingLetter.empty()) return INT_MAX;
  auto it = CarIconsListSwitcher::CarIconsOrderer::letterOrder.find(car.RatingLetter[0]);
  return it == CarIconsListSwitcher::CarIconsOrderer::letterOrder.end() ? INT_MAX : it->second;
}
}  // namespace

// With Order 2 on both sides, a B car (rank 1) comes before one without a letter (INT_MAX). Equal
// ranks compare as false both ways, which leaves the stable sort to keep list order.
bool CarIconsListSwitcher::CarIconsOrderer::operator()(const IconCarPair& a, const IconCarPair& b) const {
  if (a.second->Order != b.second->Order) return a.second->Order < b.second->Order;
  return letterRank(*a.second) < letterRank(*b.second);
}

void CarIconsListSwitcher::awake() { Instance = this; }

void CarIconsListSwitcher::onDestroy() {
  // Another switcher may have taken over Instance by now, and its registration must survive this
  // one's destruction.
  if (Instance.get() == this) Instance = nullptr;
}

void CarIconsListSwitcher::Init(CarCategorySwitcher* ccs, const std::vector<CarIcon*>& icons,
                                const std::vector<Car*>& infos) {
  Instance = this;
  _ccs = ccs;
  AddPairs(icons, infos);
}

int CarIconsListSwitcher::TogglePosition(const std::string& letter) {
  if (letter == "X") return 1;
  if (letter == "S") return 2;
  if (letter == "A") return 3;
  if (letter == "B") return 4;
  if (letter == "C") return 5;
  // An unknown letter lands on the "all" button as well.
  return 0;
}

void CarIconsListSwitcher::ChangeToggle(const std::string& letter) {
  // The class reset runs before the letter's ordering, which must be the last to place and hide
  // icons. It is skipped for "all", because a class choice itself resets the letters to "all" and
  // would otherwise lose its class.
  if (letter != "all")
    if (auto* classes = _ccs.get()) classes->ChangeToggle(CarClass::ALL);
  SwitchToggles(letter);
  if (letter == "all")
    OrderAllCars();
  else
    OrderCarsWithSelectedClass(letter);
}

void CarIconsListSwitcher::SwitchToggles(const std::string& letter) {
  const int selected = TogglePosition(letter);
  for (std::size_t i = 0; i < _toggles.size(); ++i) {
    engine::GameObject* toggle = _toggles[i].get();
    if (!toggle) continue;
    const bool on = static_cast<int>(i) == selected;
    // The two looks are set as opposites, so a button never shows both; a missing child is
    // skipped.
    if (engine::Transform* look = toggle->transform().child(0)) look->gameObject().setActive(on);
    if (engine::Transform* look = toggle->transform().child(1)) look->gameObject().setActive(!on);
  }
}

void CarIconsListSwitcher::OrderCarsWithSelectedClass(const std::string& letter) {
  OrderCarsMatching([&letter](const Car& car) { return car.RatingLetter == letter; });
}

// This blocks just the player's presses; ChangeToggle called from code still works.
void CarIconsListSwitcher::BlockedToggleChange(bool isBlocked) {
  for (auto& button : _buttons)
    if (auto* b = button.get()) b->setInteractable(!isBlocked);
}
