/*
 * Orders and shows the icons of the garage grid for the filters built on it. AddPairs must run
 * first, since the orderings walk the pairs it stores. An ordering splits them into open and
 * locked cars, sorts each group, and gives the icons their child positions. After that come hiding
 * the cars that do not match, moving the applied car to the front and resetting the scroll.
 */
#include "garage/CarIconsFilter.h"

#include <algorithm>

#include "core/config/CarsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "garage/CarIcon.h"
#include "garage/CarsGarageLoader.h"

bool CarIconsFilter::IsFreeOrBought(const Car& car) { return car.Price == 0 || PlayerInventory::IsCarBought(car.ID); }

bool CarIconsFilter::IsListed(const Car& car) { return !car.Hidden || PlayerInventory::IsCarBought(car.ID); }

void CarIconsFilter::AddPairs(const std::vector<CarIcon*>& icons, const std::vector<Car*>& infos) {
  _iconRatingLetterPairs.clear();
  // Icons and cars are matched by index; surplus entries of the longer list and pairs with a null
  // side are dropped, so later code can dereference both halves.
  for (std::size_t i = 0; i < icons.size() && i < infos.size(); ++i)
    if (icons[i] && infos[i]) _iconRatingLetterPairs.emplace_back(icons[i], infos[i]);
}

void CarIconsFilter::OrderAllCars() {
  std::vector<IconCarPair> open, locked;
  for (const auto& pair : _iconRatingLetterPairs) (IsFreeOrBought(*pair.second) ? open : locked).push_back(pair);
  auto less = [this](const IconCarPair& a, const IconCarPair& b) { return Less(a, b); };
  std::stable_sort(open.begin(), open.end(), less);
  std::stable_sort(locked.begin(), locked.end(), less);
  OrderIcons(open, 0);
  // Locked cars start after the whole open group: with 3 open cars the first locked one gets
  // position 3.
  OrderIcons(locked, static_cast<int>(open.size()));
  SetAppliedCarFirstInTheList();
  ResetPosition();
}

void CarIconsFilter::OrderCarsMatching(const std::function<bool(const Car&)>& matches) {
  std::vector<IconCarPair> open, locked;
  for (const auto& pair : _iconRatingLetterPairs) (IsFreeOrBought(*pair.second) ? open : locked).push_back(pair);
  auto byOrder = [](const IconCarPair& a, const IconCarPair& b) { return a.second->Order < b.second->Order; };
  std::stable_sort(open.begin(), open.end(), byOrder);
  std::stable_sort(locked.begin(), locked.end(), byOrder);
  OrderIcons(open, 0);
  OrderIcons(locked, static_cast<int>(open.size()));
  // This has to follow OrderIcons, which activates every listed icon, matching or not.
  for (const auto& [icon, car] : _iconRatingLetterPairs)
    if (!matches(*car)) icon->gameObject().setActive(false);
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  // An applied car that does not match was just hidden and is not moved to the front.
  if (garage && garage->AppliedCar && matches(*garage->AppliedCar)) SetAppliedCarFirstInTheList();
  ResetPosition();
}

void CarIconsFilter::OrderIcons(const std::vector<IconCarPair>& list, int additionalIndex) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& [icon, car] = list[i];
    // A skipped car still uses up its index: if the second of three is unlisted, the others get
    // positions 0 and 2.
    if (!IsListed(*car)) continue;
    icon->transform().setSiblingIndex(additionalIndex + static_cast<int>(i));
    icon->gameObject().setActive(true);
    if (PlayerInventory::IsCarBought(car->ID))
      if (auto* lock = icon->ClosedImage.get()) lock->setActive(false);
  }
}

void CarIconsFilter::SetAppliedCarFirstInTheList() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (!garage || !garage->AppliedCar) return;
  // Cars are compared by address, so AppliedCar must point into the same list the pairs were built
  // from. Run this after OrderIcons, which would otherwise assign the front position again.
  for (const auto& [icon, car] : _iconRatingLetterPairs)
    if (car == garage->AppliedCar) icon->transform().setSiblingIndex(0);
}

void CarIconsFilter::ResetPosition() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (!garage) return;
  if (auto* grid = garage->GetGridParent()) grid->anchoredPosition = {0, 0};
  // The velocity is cleared too, because a list still gliding from a swipe would drift away from
  // the start again.
  if (auto* scroll = garage->GetGridParentScroll()) scroll->velocity = {0, 0};
}
