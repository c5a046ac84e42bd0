/*
 * Builds the icon grid from the car list and keeps the shown car, the applied car, the buttons and
 * the run's car record in step. Init makes the icons, selects and applies the stored car, and then
 * starts the customization and the list filters. Later selections, by click or by index, pass
 * through SelectAndShowCar, which swaps the preview model and picks the buttons. ApplyCar turns
 * the shown car into the applied one and, in pick mode, goes back to the popup that asked. Icons
 * and cars share their indices, and the car pointers kept here point into the config's own vector,
 * so that vector must not be resized or reordered.
 */
#include "garage/CarsGarageLoader.h"

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/profile/PlayerInventory.h"
#include "core/services/AnalyticsSender.h"
#include "core/ui/MessagePanel.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Unicode.h"
#include "garage/BuyButton.h"
#include "garage/CarCategorySwitcher.h"
#include "garage/CarIcon.h"
#include "garage/CarIconsListSwitcher.h"
#include "garage/CarStatsWidget.h"
#include "garage/GarageCustomization.h"
#include "garage/ImprovementBar.h"
#include "garage/UpgradeSystem.h"
#include "editor/sharing/SharedTrackPopups.h"
#include "progression/career/LocalLevelPopup.h"
#include "progression/fuel/DailyTrackPopup.h"
#include "progression/menu/MenuSwitcher.h"
#include "progression/shop/StaticShopPageOpener.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<CarsGarageLoader> CarsGarageLoader::Instance;

namespace {
void showObject(engine::GameObject* go, bool on) {
  if (go) go->setActive(on);
}
// Takes a pointer to any component type, so an unset button or one already destroyed is skipped.
template <class C>
void show(const engine::Ptr<C>& c, bool on) {
  if (auto* p = c.get()) showObject(&p->gameObject(), on);
}
}  // namespace

void CarsGarageLoader::onDestroy() {
  // Another garage may have taken Instance over in its Init; destroying this one must then leave
  // that pointer alone.
  if (Instance.get() == this) Instance = nullptr;
}

// The member hides the free function of the same name, hence the leading ::. This reads the base
// rating, while the letter text that LoadCars stores comes from the upgraded total, so the two can
// differ.
CarRatingLetter CarsGarageLoader::GetRatingLetter(const Car& car) { return ::GetRatingLetter(car.Rating); }

std::string CarsGarageLoader::RatingLetterText(int upgradedRating) {
  return ::RatingLetterText(::GetRatingLetter(upgradedRating));
}

bool CarsGarageLoader::IsOwnedOrFree(const Car& car) { return car.Price == 0 || PlayerInventory::IsCarBought(car.ID); }

CarStatsWidget* CarsGarageLoader::GetWidget() const { return _widget.get(); }

// The car keeps its model as a plain engine::Object, so the cast gives back the game object; null
// before a car is shown.
engine::GameObject* CarsGarageLoader::CarObject() const {
  return CurrentCar ? dynamic_cast<engine::GameObject*>(CurrentCar->GarageObjectInstantiated.get()) : nullptr;
}

engine::RectTransform* CarsGarageLoader::GetGridParent() const {
  auto* grid = _gridParent.get();
  return grid ? grid->getComponent<engine::RectTransform>() : nullptr;
}

// The scroll view sits on the grid's parent, so a grid without a parent gives null.
engine::ScrollRect* CarsGarageLoader::GetGridParentScroll() const {
  auto* grid = _gridParent.get();
  engine::Transform* parent = grid ? grid->transform().parent() : nullptr;
  return parent ? parent->gameObject().getComponent<engine::ScrollRect>() : nullptr;
}

// --- set-up --------------------------------------------------------------------------------------

void CarsGarageLoader::Init() {
  Instance = this;
  if (auto* buy = _buyButton.get()) {
    _buyButtonLogic = buy->getComponent<BuyButton>();
    buy->onClick().subscribe(*this, [this] { BuyCar(); });
  }
  // Icons come before the selection: SelectAndShowCar takes the icon to highlight from _carIcons
  // and ApplyCar puts its mark on that icon. The other way round, the starting car would have
  // neither.
  LoadCars();
  // The customization is not initialised yet, so this selection loads no look.
  SelectLastCar();
  // Catches up on the look for the car selected above. The flag is set last; from then on
  // SelectAndShowCar runs the same three loading calls for every car it shows.
  if (GarageCustomization* customization = _customization.get()) {
    customization->Init();
    customization->GetCarSaveKeys();
    customization->LoadSavedParts();
    customization->ApplyCustomizationAll();
    customization->CustomizationInitialized = true;
  }
  // Pointers to the cars in the order of _carIcons, so entry i of both lists is the same car.
  std::vector<Car*> cars;
  if (_container)
    for (Car& car : _container->Cars) cars.push_back(&car);
  if (auto* letters = _iconsSwitcher.get()) letters->Init(_iconsCtgSwitcher.get(), _carIcons, cars);
  if (auto* classes = _iconsCtgSwitcher.get()) classes->Init(_iconsSwitcher.get(), _carIcons, cars);
}

// A price of 0 counts as open even if the car was never bought. The currency and 0 passed for an
// open icon are filler, as it shows a rating. CarBought calls this again to unlock the icon after
// a purchase.
void CarsGarageLoader::ShowPrice(CarIcon& icon, const Car& car) {
  if (car.Price != 0 && !PlayerInventory::IsCarBought(car.ID))
    icon.EnablePrice(IconState::ClosedWithPrice, car.Currency, car.Price);
  else
    icon.EnablePrice(IconState::OpenedWithRating, Currency::Bucks, 0);
}

void CarsGarageLoader::LoadCars() {
  _container = ConfigContainer::GetConfigFile<CarsContainer>();
  _carIcons.clear();
  if (!_container) return;
  engine::GameObject* grid = _gridParent.get();
  for (Car& car : _container->Cars) {
    engine::GameObject* go = engine::Templates::has(_container->IconPrefab.path)
                                 ? engine::Templates::instantiate(_container->IconPrefab.path, grid ? &grid->transform() : nullptr)
                                 : nullptr;
    CarIcon* icon = go ? go->getComponent<CarIcon>() : nullptr;
    if (!icon) {
      // Without its template the grid keeps a bare icon, so indices still follow the car list.
      engine::Log::error("CarsGarageLoader: no car icon template '" + _container->IconPrefab.path + "'");
      auto& bare = grid ? engine::GameObject::createChild(*grid, "CarIcon") : engine::GameObject::create("CarIcon");
      icon = &bare.addComponent<CarIcon>();
    }
    icon->gameObject().setName(car.Name);  // the grid's objects are found by their car
    ShowPrice(*icon, car);
    if (auto* button = icon->Button.get()) {
      // The handler keeps an engine::Ptr and not the raw icon, so a click that arrives after the
      // icon is gone does nothing.
      engine::Ptr<CarIcon> target(icon);
      button->onClick().subscribe(*this, [this, target] {
        if (auto* i = target.get()) SelectCarByIcon(*i);
      });
    }
    _carIcons.push_back(icon);
    // The order counts: the letter is read from UpgradedRating, so both upgrade calls come before
    // it, and SetupIcon comes last because it draws the results. A total of 900, for example,
    // gives the letter "S" on the icon.
    UpgradeSystem::GetUpgradedImprovements(car);
    UpgradeSystem::GetUpgradedRating(car);
    car.RatingLetter = RatingLetterText(car.UpgradedRating);
    SetupIcon(*icon, car);
  }
}

void CarsGarageLoader::SetupIcon(CarIcon& icon, Car& car) {
  ShowCarCard(car, car.UpgradedRating,
              {icon.Icon.get(), icon.CarName.get(), icon.Class.get(), icon.Rating.get(), &icon.ClassBackground,
               &icon.RarityMainHeaders, &icon.RarityAdditiveHeaders});
  // A hidden car's icon is switched off but stays in the list, so the indices still match. Only a
  // purchase shows it: unlike in IsOwnedOrFree, a price of 0 is not enough.
  if (car.Hidden && !PlayerInventory::IsCarBought(car.ID)) icon.gameObject().setActive(false);
}

// --- selection -----------------------------------------------------------------------------------

void CarsGarageLoader::SelectAndShowCar(int index) {
  // Lets a car be selected before Init has loaded the list.
  if (!_container) _container = ConfigContainer::GetConfigFile<CarsContainer>();
  // A refused index returns before any state changes, so the earlier car stays shown with its
  // model and buttons.
  if (!_container || index < 0 || index >= static_cast<int>(_container->Cars.size())) {
    engine::Log::error("CarsGarageLoader: there is no car " + std::to_string(index));
    return;
  }
  _currentCarIndex = index;
  CurrentCar = &_container->Cars[static_cast<std::size_t>(index)];

  // The new model takes over the local rotation of the one it replaces.
  if (engine::GameObject* parent = _carPreviewParent.get()) {
    engine::Quaternion rotation = engine::Quaternion::identity();
    // Destroyed children stay under the parent for a while. When two cars are selected in one
    // frame, the pending ones are skipped and the rotation is read from the live model.
    for (engine::Transform* child : parent->transform().children())
      if (!child->gameObject().destroyPending()) {
        rotation = child->localRotation();
        break;
      }
    // Loops over a copy of the child list, so that destroying a child cannot disturb the loop.
    for (engine::Transform* child : std::vector<engine::Transform*>(parent->transform().children()))
      engine::GameObject::destroy(&child->gameObject());
    engine::GameObject* model = nullptr;
    if (engine::Templates::has(CurrentCar->GaragePrefab.path)) {
      model = engine::Templates::instantiate(CurrentCar->GaragePrefab.path, &parent->transform());
    } else {
      engine::Log::error("CarsGarageLoader: car " + std::to_string(index) + " has no garage model '" +
                         CurrentCar->GaragePrefab.path + "'");
    }
    // A missing model leaves an empty stand-in, so the parent always holds one child to read.
    if (!model) model = &engine::GameObject::createChild(*parent, CurrentCar->Name);
    model->transform().setLocalPosition({0, 0, 0});
    model->transform().setLocalRotation(rotation);
    CurrentCar->GarageObjectInstantiated = engine::Ptr<engine::Object>(model);
  }

  if (auto* widget = _widget.get()) {
    widget->SetCar(CurrentCar);
    widget->UpdateWidget();
  }
  UpdateVisualImprovementBar(*CurrentCar);

  if (GarageCustomization* customization = _customization.get(); customization && customization->CustomizationInitialized) {
    customization->GetCarSaveKeys();
    customization->LoadSavedParts();
    customization->ApplyCustomizationAll();
  }

  // The old highlight goes off before _curIcon moves, which keeps at most one icon lit. Selecting
  // the same icon again turns it off and on. With no icons loaded, _curIcon becomes null and the
  // later steps skip it.
  if (_curIcon) showObject(_curIcon->Hightlight.get(), false);
  _curIcon = index < static_cast<int>(_carIcons.size()) ? _carIcons[static_cast<std::size_t>(index)] : nullptr;
  if (_curIcon) showObject(_curIcon->Hightlight.get(), true);

  // Starts from the strictest case. Owning the car or a price of 0 lifts it to NotApplied, and the
  // applied check comes last so that it wins over both.
  CarItemSelection selection = CarItemSelection::NotBought;
  if (IsOwnedOrFree(*CurrentCar)) {
    show(_upgradeButton, true);
    selection = CarItemSelection::NotApplied;
  } else {
    show(_upgradeButton, false);
  }
  if (AppliedCar == CurrentCar) selection = CarItemSelection::Applied;
  ShowApplyOrBuyButton(selection);
}

// Apply and Buy are never left on together: NotApplied shows Apply, NotBought shows Buy, and
// Applied shows neither.
void CarsGarageLoader::ShowApplyOrBuyButton(CarItemSelection selection) {
  switch (selection) {
    case CarItemSelection::NotApplied:
      show(_applyButton, true);
      ChangeBuyButton(false);
      break;
    case CarItemSelection::Applied:
      show(_applyButton, false);
      ChangeBuyButton(false);
      break;
    case CarItemSelection::NotBought:
      ChangeBuyButton(true);
      show(_applyButton, false);
      break;
  }
}

void CarsGarageLoader::ChangeBuyButton(bool on) {
  show(_buyButton, on);
  // The price is written as the button comes on, so CurrentCar must already be the car on sale.
  if (on && _buyButtonLogic && CurrentCar) _buyButtonLogic->SetSelectedPrice(CurrentCar->Currency, CurrentCar->Price);
}

void CarsGarageLoader::SelectLastCar() {
  int index = engine::KeyValueStore::global().getInt("car", kDefaultLastCar);
  if (!_container) _container = ConfigContainer::GetConfigFile<CarsContainer>();
  if (_container && (index < 0 || index >= static_cast<int>(_container->Cars.size()))) {
    // The stored value also comes from the server's profile: one the list does not have gives the default.
    engine::Log::warning("CarsGarageLoader: the last car " + std::to_string(index) + " is not in the car list; car " +
                         std::to_string(kDefaultLastCar) + " instead");
    index = kDefaultLastCar;
  }
  SelectAndShowCar(index);
  // ApplyCar works on whatever car is shown, so it runs only if the selection was accepted. A
  // stored 4097 becomes 24 and is applied; in a list of fewer than 25 cars, 24 is refused as well
  // and nothing is applied.
  if (CurrentCar && _currentCarIndex == index) ApplyCar();
}

// Finds the icon by its shown name, which is in upper case, so the car's name is converted before
// comparing. The first match wins; null when there is none.
CarIcon* CarsGarageLoader::IconOf(const Car& car) const {
  const std::string name = engine::ui::toUpper(car.Name);
  for (CarIcon* icon : _carIcons)
    if (icon->CarNameText() == name) return icon;
  return nullptr;
}

void CarsGarageLoader::ApplyCar() {
  if (!CurrentCar) return;
  // The old mark is cleared before the new one is set, so applying the same car twice still ends
  // with it marked.
  if (AppliedCar)
    if (CarIcon* previous = IconOf(*AppliedCar)) showObject(previous->AppliedElement.get(), false);
  if (_curIcon) showObject(_curIcon->AppliedElement.get(), true);
  AppliedCar = CurrentCar;
  WriteAppliedCar();
  show(_applyButton, false);
  ChangeBuyButton(false);
  PlayerInventory::SetLastCar(_currentCarIndex);
  // Comes last, so the record and the stored car are written before the menu changes section or a
  // popup opens.
  ExitGarageIfNeeded();
}

// The run's car record names the car (runs and their records tell cars by it), its model and total.
void CarsGarageLoader::WriteAppliedCar() {
  // AppliedCar must be set before the call. The total is copied as it stands now, so a later
  // upgrade needs another write to reach the record.
  CarBus& bus = TrackDataBus::Instance().Data.CarBus;
  bus.Name = AppliedCar->Name;
  bus.CarPrefab = AppliedCar->PlayablePrefab;
  bus.CarRating = AppliedCar->UpgradedRating;
}

void CarsGarageLoader::SafeApplyCar(bool saveCarAsLast) {
  if (!CurrentCar) return;
  AppliedCar = CurrentCar;
  WriteAppliedCar();
  if (GarageCustomization* customization = _customization.get()) customization->SafeSaveCustomizationAll();
  // Without this the stored car stays as it was, and the next SelectLastCar goes back to it.
  if (saveCarAsLast) PlayerInventory::SetLastCar(_currentCarIndex);
}

void CarsGarageLoader::UnapplyCar() {
  // The icon is looked up through AppliedCar, so the mark has to go before the pointer is cleared.
  // The run's record is not touched and still names the car applied last.
  if (AppliedCar)
    if (CarIcon* icon = IconOf(*AppliedCar)) showObject(icon->AppliedElement.get(), false);
  AppliedCar = nullptr;
  show(_applyButton, true);
}

void CarsGarageLoader::StartPicking(SelectingCarFor kind) {
  SelectingCarForEnum = kind;
  UnapplyCar();
  // Section 4 is the garage; ExitGarageIfNeeded later returns to section 3, the career.
  if (MenuSwitcher* menu = MenuSwitcher::Instance.get()) menu->SwitchSection(4);
}

void CarsGarageLoader::ExitGarageIfNeeded() {
  // The menu's switch to the career section leaves the garage, which resets the kind: read it first.
  const SelectingCarFor asking = SelectingCarForEnum;
  // Outside pick mode, applying a car keeps the player in the garage.
  if (asking == SelectingCarFor::None) return;
  if (MenuSwitcher* menu = MenuSwitcher::Instance.get()) menu->SwitchSection(3);
  // The two daily popups are reached through this garage's own pointers, the others through their
  // Instance. If the popup is absent, the player simply ends up in the career section.
  switch (asking) {
    case SelectingCarFor::Career:
      if (LocalLevelPopup* popup = LocalLevelPopup::Instance.get()) popup->OpenWindowInitialized();
      break;
    case SelectingCarFor::FastRaceTrack:
      if (auto* popup = _fastRacePopup.get()) popup->Open();
      break;
    case SelectingCarFor::FastDriftTrack:
      if (auto* popup = _fastDriftPopup.get()) popup->Open();
      break;
    case SelectingCarFor::TestSTrack:
      if (TestTrackPopup* popup = TestTrackPopup::Instance.get()) popup->Open();
      break;
    case SelectingCarFor::BestSTrack:
      if (BestTrackPopup* popup = BestTrackPopup::Instance.get()) popup->Open();
      break;
    case SelectingCarFor::None:
      break;
  }
}

void CarsGarageLoader::SelectCarByIcon(CarIcon& icon) {
  if (_selectingLocked || !_container) return;
  _selectingLocked = true;
  // Cars are matched by the icon's text. The loop runs to the end, so the last match counts, and a
  // text that names no car leaves 0, the first car.
  int index = 0;
  for (std::size_t i = 0; i < _container->Cars.size(); ++i)
    if (engine::ui::toUpper(_container->Cars[i].Name) == icon.CarNameText()) index = static_cast<int>(i);
  SelectAndShowCar(index);
  // The lock swallows further clicks until the routine releases it on the next frame. An inactive
  // garage starts no routine, so the lock is released at once.
  if (isActiveAndEnabled()) startRoutine(UnlockSelecting(), "UnlockSelecting");
  else _selectingLocked = false;
}

engine::Routine CarsGarageLoader::UnlockSelecting() {
  // If the garage is disabled before this resumes, onEnable clears the lock instead.
  co_await engine::nextFrame();
  _selectingLocked = false;
}

// --- buying --------------------------------------------------------------------------------------

void CarsGarageLoader::BuyCar() {
  if (!CurrentCar) return;
  // Without a BuyButton component the purchase is refused and the panel opens, using the car's own
  // currency.
  if (_buyButtonLogic && _buyButtonLogic->IsEnoughMoney()) {
    CarBought();
    return;
  }
  const Currency currency = _buyButtonLogic ? _buyButtonLogic->GetCurrency() : CurrentCar->Currency;
  if (MessagePanel* panel = MessagePanel::Instance.get()) {
    panel->Open(MessagePanel::MessageType::NotEnoughtCurrenciesForUpgrade, "continue");
    // The currency is captured by value: the click comes after this method has returned, perhaps
    // with another car shown.
    panel->AddListenerToButton([currency] { StaticShopPageOpener::Open(currency); });
  }
}

void CarsGarageLoader::CarBought() {
  Car& car = *CurrentCar;
  // A refused purchase returns here with the icon still locked and Buy still on. After a
  // successful one, ShowPrice has to run later than this call because it asks whether the car is
  // bought. The car becomes owned, not applied.
  if (!PlayerInventory::PurchaseCar(car.ID, car.Currency, car.Price)) return;
  AnalyticsSender::ItemBought("Car", std::to_string(car.ID));
  if (_curIcon) ShowPrice(*_curIcon, car);
  show(_applyButton, true);
  ChangeBuyButton(false);
  show(_upgradeButton, true);
}

void CarsGarageLoader::UpdateIconsRating() {
  if (!_container) return;
  // Pairs icon i with car i and rewrites the number alone; the letter and its colours stay as
  // SetupIcon drew them.
  for (std::size_t i = 0; i < _carIcons.size() && i < _container->Cars.size(); ++i)
    if (auto* rating = _carIcons[i]->Rating.get()) rating->text = std::to_string(_container->Cars[i].UpgradedRating);
}

void CarsGarageLoader::UpdateVisualImprovementBar(const Car& car) {
  for (auto& bar : _imprBars)
    if (auto* b = bar.get()) b->UpdateBar(car);
}
