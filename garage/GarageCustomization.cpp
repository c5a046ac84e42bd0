/*
 * Builds icons for the entries of five part lists, shows them tab by tab, and passes applying,
 * saving and buying on to one installer per list. One number ties it together: a kind's value is
 * also the index of its list, its installer and its tab, and the first half of a tune id such as
 * "3_7". Init has to run first, since it fills the lists, installers and icons that the other
 * calls read. After that SwitchToggle picks the tab, which the apply and reset calls work on,
 * while a purchase goes by CurrentIcon and its own kind.
 */
#include "garage/GarageCustomization.h"

#include <algorithm>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/services/AnalyticsSender.h"
#include "core/ui/MessagePanel.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "garage/BuyButton.h"
#include "garage/CarsGarageLoader.h"
#include "garage/CustomizationIcon.h"
#include "garage/PartsInstaller.h"
#include "garage/RotatePreview.h"
#include "progression/menu/MenuSwitcher.h"
#include "progression/shop/StaticShopPageOpener.h"

engine::Ptr<GarageCustomization> GarageCustomization::Instance;

namespace {
constexpr CustomizationType kKinds[] = {CustomizationType::Paint, CustomizationType::Color, CustomizationType::Neon,
                                        CustomizationType::Wheels, CustomizationType::Sign};

template <class C>
void show(const engine::Ptr<C>& c, bool on) {
  if (auto* p = c.get()) {
    // A GameObject is switched directly, a component through the object that carries it; "if
    // constexpr" makes sure only the branch that fits C is instantiated.
    if constexpr (std::is_same_v<C, engine::GameObject>) p->setActive(on);
    else p->gameObject().setActive(on);
  }
}

// "{kind}_{index}" read back; false for anything else.
bool parseTune(const std::string& id, int& kind, int& index) {
  // The part before the underscore may have one or two characters and the part after it one to
  // nine, so stoi cannot overflow: 999999999 still fits a 32-bit int. "3_12" gives 3 and 12, while
  // "_4", "3_" and "3_-1" are turned down. On false, kind and index stay as they were.
  const std::size_t cut = id.find('_');
  if (cut == std::string::npos || cut == 0 || cut + 1 >= id.size() || cut > 2 || id.size() - cut - 1 > 9) return false;
  auto digits = [](std::string_view s) { return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };
  const std::string_view a(id.data(), cut), b(id.data() + cut + 1, id.size() - cut - 1);
  if (!digits(a) || !digits(b)) return false;
  kind = std::stoi(std::string(a));
  index = std::stoi(std::string(b));
  return true;
}
}  // namespace

GarageCustomization::GarageCustomization() = default;
GarageCustomization::~GarageCustomization() = default;

void GarageCustomization::onDestroy() {
  // Another panel's Init may have taken Instance over since, and that one must stay reachable.
  if (Instance.get() == this) Instance = nullptr;
}

// --- set-up --------------------------------------------------------------------------------------

void GarageCustomization::Init() {
  Instance = this;
  _buyButtonLogic = _buyButton ? _buyButton->getComponent<BuyButton>() : nullptr;
  if (auto* buy = _buyButton.get()) {
    // Init may run again on the same panel; without the unsubscribe each run would add a handler,
    // and one click would call BuyCustomization more than once.
    buy->onClick().unsubscribeOwner(*this);
    buy->onClick().subscribe(*this, [this] { BuyCustomization(); });
  }
  if (auto* apply = _applyButton.get()) {
    apply->onClick().unsubscribeOwner(*this);
    apply->onClick().subscribe(*this, [this] { ApplyCustomization(); });
  }
  engine::GameObject* parent = _iconsGOParent.get();
  _iconsContainer = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
  engine::Transform* scroller = parent ? parent->transform().parent() : nullptr;
  _iconsScrollRect = scroller ? scroller->gameObject().getComponent<engine::ScrollRect>() : nullptr;

  // Position is the kind's number here, and the installers below must follow the same order. A
  // list that is null keeps its place, so the others do not shift.
  _partsContainers = {ConfigContainer::GetConfigFile<PaintsContainer>(), ConfigContainer::GetConfigFile<ColorsContainer>(),
                      ConfigContainer::GetConfigFile<LightsContainer>(), ConfigContainer::GetConfigFile<WheelsContainer>(),
                      ConfigContainer::GetConfigFile<SignsContainer>()};
  _partsInstallers.clear();
  _partsInstallers.push_back(std::make_unique<ColorPaintInstaller>());
  _partsInstallers.push_back(std::make_unique<ColorsInstaller>());
  _partsInstallers.push_back(std::make_unique<LightsInstaller>());
  _partsInstallers.push_back(std::make_unique<WheelsInstaller>());
  _partsInstallers.push_back(std::make_unique<SignsInstaller>());

  // A second load starts from fresh icons.
  for (auto& icon : _icons)
    if (auto* i = icon.get()) engine::GameObject::destroy(i->gameObject());
  _icons.clear();
  _decalIconsByCar.clear();
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  for (int i = 0; i < 5; ++i) {
    const PartsContainer* list = _partsContainers[static_cast<std::size_t>(i)];
    // Has to come before the decal list is counted below, because it replaces that list's entries
    // with one copy per car paint.
    if (i == 1) GetPaintsFromCar();
    if (!list) continue;
    const std::string& prefab = list->GetIconPrefab().path;
    if (!engine::Templates::has(prefab)) {
      engine::Log::error("GarageCustomization: no icon template '" + prefab + "' for the " + ToString(kKinds[i]) + " list");
      continue;
    }
    // Decal k belongs to the car whose paints it copies: walk the cars beside the list.
    std::size_t car = 0, paint = 0;
    if (i == 1 && cars) _decalIconsByCar.resize(cars->Cars.size());
    for (int k = 0; k < list->GetPartsAmount(); ++k) {
      engine::GameObject* go = engine::Templates::instantiate(prefab, parent ? &parent->transform() : nullptr);
      CustomizationIcon* icon = go ? go->getComponent<CustomizationIcon>() : nullptr;
      if (!icon) {
        engine::Log::error("GarageCustomization: the template '" + prefab + "' has no CustomizationIcon");
        if (go) engine::GameObject::destroy(go);
        break;
      }
      _partsInstallers[static_cast<std::size_t>(i)]->ConfigureIcon(*icon, *list, k);
      _icons.emplace_back(icon);
      if (i == 1 && cars) {
        // Steps to the next car once its paints are used up, passing cars without any. With 2, 0
        // and 3 paints, icons 0 and 1 go to car 0 and icons 2 to 4 to car 2.
        while (car < cars->Cars.size() && paint >= cars->Cars[car].Paints.size()) {
          ++car;
          paint = 0;
        }
        if (car < cars->Cars.size()) {
          _decalIconsByCar[car].emplace_back(icon);
          ++paint;
        }
      }
    }
  }
}

// Fills the decal list with the paints of all cars, car by car, so the owner of entry k is found
// by counting paints through the cars in order. The shared config object itself is changed, and
// without a cars config the list ends up empty.
void GarageCustomization::GetPaintsFromCar() {
  auto* decals = const_cast<ColorsContainer*>(GetColorsContainer());
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  if (!decals) return;
  std::vector<CarPaint> copies;
  if (cars)
    for (const Car& car : cars->Cars)
      for (std::size_t p = 0; p < car.Paints.size(); ++p) {
        if (const CarPaint* paint = CarPaintOf(car, static_cast<int>(p), *decals)) {
          copies.push_back(*paint);
        } else {
          // Kept in place so the car's paint p stays its icon p; it cannot be bought (no tune id).
          engine::Log::error("GarageCustomization: car " + car.Name + " names the decal '" + car.Paints[p].name +
                             "', which the decal list lacks");
          CarPaint missing;
          missing.name = car.Paints[p].name;
          copies.push_back(missing);
        }
      }
  // Set only now, since CarPaintOf was still handed the list while the copies were gathered.
  decals->Colors = std::move(copies);
}

void GarageCustomization::CopyAnimPaint(CarPaint& target, const CarPaint& source) {
  target.PaintMoverType = source.PaintMoverType;
}

// --- lists ---------------------------------------------------------------------------------------

const PartsContainer* GarageCustomization::GetPartsContainer(CustomizationType kind) const {
  // A negative value turns into a huge unsigned one, so the single comparison rejects both ends.
  const auto i = static_cast<std::size_t>(kind);
  return i < _partsContainers.size() ? _partsContainers[i] : nullptr;
}
PaintsContainer* GarageCustomization::GetPaintContainer() const {
  // The cast yields null when the slot is empty or holds another type. Constness is removed, so a
  // caller can write to the shared config.
  return const_cast<PaintsContainer*>(dynamic_cast<const PaintsContainer*>(GetPartsContainer(CustomizationType::Paint)));
}
ColorsContainer* GarageCustomization::GetColorsContainer() const {
  if (auto* list = dynamic_cast<const ColorsContainer*>(GetPartsContainer(CustomizationType::Color)))
    return const_cast<ColorsContainer*>(list);
  // Unlike the other getters this one falls back to the config, so it can also answer while the
  // slot is still empty.
  return ConfigContainer::GetConfigFile<ColorsContainer>();
}
LightsContainer* GarageCustomization::GetNeonContainer() const {
  return const_cast<LightsContainer*>(dynamic_cast<const LightsContainer*>(GetPartsContainer(CustomizationType::Neon)));
}
WheelsContainer* GarageCustomization::GetWheelsContainer() const {
  return const_cast<WheelsContainer*>(dynamic_cast<const WheelsContainer*>(GetPartsContainer(CustomizationType::Wheels)));
}
SignsContainer* GarageCustomization::GetSignsContainer() const {
  return const_cast<SignsContainer*>(dynamic_cast<const SignsContainer*>(GetPartsContainer(CustomizationType::Sign)));
}
PartsInstaller* GarageCustomization::GetInstaller(CustomizationType kind) const {
  const auto i = static_cast<std::size_t>(kind);
  return i < _partsInstallers.size() ? _partsInstallers[i].get() : nullptr;
}

// Keeps the order of _icons, on which ResetLocks depends, and includes icons that are switched off
// at the moment.
std::vector<CustomizationIcon*> GarageCustomization::IconsOf(CustomizationType kind) const {
  std::vector<CustomizationIcon*> out;
  for (const auto& icon : _icons)
    if (CustomizationIcon* i = icon.get(); i && i->CustomizationType == kind) out.push_back(i);
  return out;
}

std::vector<CustomizationIcon*> GarageCustomization::CarDecalIcons(const Car& car) const {
  std::vector<CustomizationIcon*> out;
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  // The car is recognised by address, not by name: it has to be an element of the config's own
  // vector. A copy of a car gives an empty result.
  if (!cars || cars->Cars.empty() || &car < cars->Cars.data() || &car >= cars->Cars.data() + cars->Cars.size()) return out;
  const auto index = static_cast<std::size_t>(&car - cars->Cars.data());
  if (index >= _decalIconsByCar.size()) return out;
  for (const auto& icon : _decalIconsByCar[index])
    if (CustomizationIcon* i = icon.get()) out.push_back(i);
  return out;
}

// The index is looked up by asset name, so wheels at index 7 give "3_7". Without a list the index
// is -1, and parseTune refuses the resulting "3_-1".
std::string GarageCustomization::TuneIdOf(const CustomizationIcon& icon) const {
  const PartsContainer* list = GetPartsContainer(icon.CustomizationType);
  const int index = list ? list->GetPartsIndexByName(icon.SOName) : -1;
  return std::to_string(static_cast<int>(icon.CustomizationType)) + "_" + std::to_string(index);
}

bool GarageCustomization::IsFreeOrBought(const CustomizationIcon& icon) const {
  // A price of 0 settles it without asking the inventory, so free items count as open though
  // nothing was bought.
  return icon.Price == 0 || PlayerInventory::IsTuneBought(TuneIdOf(icon));
}

// --- the garage's calls --------------------------------------------------------------------------

void GarageCustomization::GetCarSaveKeys() {
  for (auto& installer : _partsInstallers) installer->InitSaveKey();
}

void GarageCustomization::LoadSavedParts() {
  for (std::size_t i = 0; i < _partsInstallers.size(); ++i)
    if (const PartsContainer* list = _partsContainers[i]) _partsInstallers[i]->LoadSavedPart(*list, false);
}

void GarageCustomization::ApplyCustomizationAll() {
  for (auto& installer : _partsInstallers) installer->ApplyCustomization(true);
}

void GarageCustomization::SafeSaveCustomizationAll() {
  for (auto& installer : _partsInstallers) {
    // The reset comes first so that a part only being tried on is dropped before the apply and
    // save steps.
    installer->ResetPartToApplied();
    installer->ApplyCustomization(true);
    installer->SaveToLoader(true);
  }
}

void GarageCustomization::SaveCustomizationAll() {
  for (auto& installer : _partsInstallers) installer->SaveToLoader(false);
}

// --- the panel -----------------------------------------------------------------------------------

void GarageCustomization::OpenPanel() {
  gameObject().setActive(true);
  SwitchToggle(0);
}

void GarageCustomization::ClosePanelPreview() {
  ResetPart();
  if (RotatePreview* rig = RotatePreview::Instance.get()) rig->Mover(rig->_garagePos.get(), true);
  gameObject().setActive(false);
}

void GarageCustomization::ClosePanel() {
  if (CarsGarageLoader* garage = CarsGarageLoader::Instance.get()) garage->gameObject().setActive(true);
  if (MenuSwitcher* menu = MenuSwitcher::Instance.get()) menu->gameObject().setActive(true);
  ClosePanelPreview();
}

void GarageCustomization::SwitchToggle(int index) {
  if (index < 0 || index > 4) {
    engine::Log::error("GarageCustomization: there is no tab " + std::to_string(index));
    return;
  }
  // Set before the rest, because ShowParts chooses its list by this field. A bad index has already
  // returned, leaving the old tab in place.
  _currentPartsIndex = index;
  ShowApply(false);
  HideBuyButton();
  for (auto& installer : _partsInstallers) installer->Refresh();
  for (std::size_t j = 0; j < _toggles.size(); ++j) {
    engine::GameObject* toggle = _toggles[j].get();
    if (!toggle) continue;
    const bool current = static_cast<int>(j) == index;
    // Child 0 is the look of the chosen tab and child 1 that of the others, so the order of a
    // toggle's children matters. The current tab's button is disabled and cannot be pressed again.
    if (engine::Transform* chosen = toggle->transform().child(0)) chosen->gameObject().setActive(current);
    if (engine::Transform* other = toggle->transform().child(1)) other->gameObject().setActive(!current);
    if (auto* button = toggle->getComponent<engine::Button>()) button->setInteractable(!current);
  }
  ShowParts();
}

void GarageCustomization::ShowParts() {
  for (auto& icon : _icons)
    if (auto* i = icon.get()) i->gameObject().setActive(false);
  const auto kind = static_cast<CustomizationType>(_currentPartsIndex);
  std::vector<CustomizationIcon*> open, locked;
  for (CustomizationIcon* icon : IconsOf(kind)) (IsFreeOrBought(*icon) ? open : locked).push_back(icon);
  auto byOrder = [](const CustomizationIcon* a, const CustomizationIcon* b) { return a->Order < b->Order; };
  // Stable, so items with the same Order keep the order of their list.
  std::stable_sort(open.begin(), open.end(), byOrder);
  std::stable_sort(locked.begin(), locked.end(), byOrder);
  // A car's decal tab lists its own copies only.
  std::vector<CustomizationIcon*> carDecals;
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  // Without a current car this stays empty, and the decal tab then shows nothing.
  if (kind == CustomizationType::Color && garage && garage->CurrentCar) carDecals = CarDecalIcons(*garage->CurrentCar);
  auto showGroup = [&](const std::vector<CustomizationIcon*>& group, int offset) {
    for (std::size_t p = 0; p < group.size(); ++p) {
      CustomizationIcon* icon = group[p];
      // Being free is not enough here: a hidden item with price 0 is in the open group, yet
      // appears only once bought.
      if (icon->Hidden && !PlayerInventory::IsTuneBought(TuneIdOf(*icon))) continue;
      if (kind == CustomizationType::Color && std::find(carDecals.begin(), carDecals.end(), icon) == carDecals.end()) continue;
      icon->gameObject().setActive(true);
      // p also counts the icons skipped above, so the indices asked for may have gaps but still
      // rise. With three open items the locked ones start at 3. A highlighted icon goes to the
      // front instead.
      icon->transform().setSiblingIndex(icon->Highlighted() ? 0 : offset + static_cast<int>(p));
    }
  };
  showGroup(open, 0);
  showGroup(locked, static_cast<int>(open.size()));
  if (auto* content = _iconsContainer.get()) content->anchoredPosition = {0, 0};
  // Stops a scroll still running from the previous tab, which would carry the new list away from
  // its start.
  if (auto* scroll = _iconsScrollRect.get()) scroll->velocity = {0, 0};
}

void GarageCustomization::ShowApply(bool on) { show(_applyButton, on); }

void GarageCustomization::ShowBuyButton(::Currency currency, int price) {
  // The note goes with wheels (3) and signs (4) only.
  show(_publicTuneBuyNote, _currentPartsIndex == 3 || _currentPartsIndex == 4);
  show(_buyButton, true);
  if (_buyButtonLogic) _buyButtonLogic->SetSelectedPrice(currency, price);
}

void GarageCustomization::HideBuyButton() {
  show(_buyButton, false);
  show(_publicTuneBuyNote, false);
}

void GarageCustomization::ApplyCustomization() {
  // The player's own apply and a purchase pass false, while resets and bulk calls pass true.
  if (PartsInstaller* installer = GetInstaller(static_cast<CustomizationType>(_currentPartsIndex)))
    installer->ApplyCustomization(false);
}

void GarageCustomization::ResetPart() {
  if (PartsInstaller* installer = GetInstaller(static_cast<CustomizationType>(_currentPartsIndex))) {
    installer->ResetPartToApplied();
    installer->ApplyCustomization(true);
  }
}

void GarageCustomization::SendButtonPressed() { AnalyticsSender::ButtonPressed(AnalyticsSender::AnalyticsButtonType::open_customization); }

// --- buying --------------------------------------------------------------------------------------

void GarageCustomization::BuyCustomization() {
  CustomizationIcon* icon = CurrentIcon.get();
  if (!icon) return;
  // Without the button logic the money check is skipped, and for paid kinds PurchaseTune's answer
  // alone decides.
  if (_buyButtonLogic && !_buyButtonLogic->IsEnoughMoney()) {
    const Currency currency = _buyButtonLogic->GetCurrency();
    if (MessagePanel* panel = MessagePanel::Instance.get()) {
      panel->Open(MessagePanel::MessageType::NotEnoughtCurrenciesForUpgrade, "continue");
      // The currency is captured by value because the listener may run after this method has
      // returned.
      panel->AddListenerToButton([currency] { StaticShopPageOpener::Open(currency); });
    }
    return;
  }
  PurchaseAndApply();
}

void GarageCustomization::PurchaseAndApply() {
  // CurrentIcon must be set here; BuyCustomization checks it before calling.
  CustomizationIcon& icon = *CurrentIcon;
  const CustomizationType kind = icon.CustomizationType;
  const PartsContainer* list = GetPartsContainer(kind);
  const int index = list ? list->GetPartsIndexByName(icon.SOName) : -1;
  PartsInstaller* installer = GetInstaller(kind);
  if (!installer) return;
  if (kind == CustomizationType::Color || kind == CustomizationType::Wheels || kind == CustomizationType::Sign) {
    // The id is resolved before anything is taken: an item with none cannot be owned.
    if (index < 0) {
      engine::Log::error("GarageCustomization: '" + icon.SOName + "' is in no " + ToString(kind) +
                         " list; the purchase is refused");
      return;
    }
    const std::string tune = std::to_string(static_cast<int>(kind)) + "_" + std::to_string(index);
    // An owned item is not charged again and goes on to be applied. A refused purchase leaves
    // here, before the unlock and the apply.
    if (!PlayerInventory::IsTuneBought(tune) && !PlayerInventory::PurchaseTune(tune, icon.Currency, icon.Price)) return;
    AnalyticsSender::ItemBought(ToString(kind), std::to_string(index));
    // Must follow the purchase, because it asks the inventory again and does nothing for a priced
    // item that is not owned.
    UnlockIconIfFreeOrBought(icon);
  } else {
    // Body colours and neon cost nothing: they are applied, never owned.
    AnalyticsSender::ItemBought(ToString(kind), std::to_string(index));
  }
  installer->ApplyCustomization(false);
}

// --- locks ---------------------------------------------------------------------------------------

void GarageCustomization::UnlockIconIfFreeOrBought(const CustomizationIcon& icon) {
  if (!IsFreeOrBought(icon)) return;
  const std::string tune = TuneIdOf(icon);
  for (CustomizationIcon* other : IconsOf(icon.CustomizationType)) {
    // Every car's icon of one decal opens together.
    const bool same = other == &icon || (icon.CustomizationType == CustomizationType::Color && TuneIdOf(*other) == tune);
    if (same)
      if (auto* lock = other->ContentLock.get()) lock->setActive(false);
  }
}

void GarageCustomization::ResetLocks() {
  for (CustomizationType kind : {CustomizationType::Wheels, CustomizationType::Sign, CustomizationType::Color}) {
    PartsInstaller* installer = GetInstaller(kind);
    const PartsContainer* list = GetPartsContainer(kind);
    if (!installer || !list) continue;
    std::vector<CustomizationIcon*> icons = IconsOf(kind);
    // k serves as the list index, which works because Init creates the icons in list order.
    // Removing a single icon of a kind would shift those after it.
    for (std::size_t k = 0; k < icons.size(); ++k) installer->ResetLock(*icons[k], *list, static_cast<int>(k));
  }
}

// Goes back from a tune id to an icon by way of the item's name: "3_7" reads the name of the
// wheels at index 7, and the icon labelled with it is returned. An id that is malformed or beyond
// its list gives null and a warning.
CustomizationIcon* GarageCustomization::GetCustomizationIcon(const std::string& tuneID) const {
  int kind = 0, index = 0;
  if (!parseTune(tuneID, kind, index)) {
    engine::Log::warning("GarageCustomization: '" + tuneID + "' is no tune id");
    return nullptr;
  }
  std::string name;
  bool inList = true;
  if (kind == 4) {
    const SignsContainer* signs = GetSignsContainer();
    // parseTune lets only digits through, so index cannot be negative and the upper bound is
    // enough.
    inList = signs && index < static_cast<int>(signs->CarSigns.size());
    if (inList) name = signs->CarSigns[static_cast<std::size_t>(index)].Name;
  } else if (kind == 3) {
    const WheelsContainer* wheels = GetWheelsContainer();
    inList = wheels && index < static_cast<int>(wheels->Wheels.size());
    if (inList) name = wheels->Wheels[static_cast<std::size_t>(index)].Name;
  } else if (kind == 1) {
    const ColorsContainer* decals = GetColorsContainer();
    // Decal ids count in CommonPaints, not in Colors, which GetPaintsFromCar fills with one copy
    // for each paint of each car.
    inList = decals && index < static_cast<int>(decals->CommonPaints.size());
    if (inList) name = decals->CommonPaints[static_cast<std::size_t>(index)].PaintName;
  }
  if (!inList) {
    engine::Log::warning("GarageCustomization: the tune " + tuneID + " is not in its list");
    return nullptr;
  }
  // Of several icons with the same label, the one created earliest is returned.
  for (const auto& icon : _icons)
    if (CustomizationIcon* i = icon.get(); i && i->IconName && i->NameText() == name) return i;
  return nullptr;
}
