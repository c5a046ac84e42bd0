/*
 * Dresses garage models and playable cars with body colours, decals, neon, wheels and signs, one
 * installer per kind. In the garage an icon click goes through OnIconClicked, ChangeIcon and
 * InstallPart, which keeps the choice in _args and calls InstallOnPreview; ApplyCustomization then
 * has SaveToLoader write _args to the car bus and, outside the initial load, to the player's
 * inventory. InstallOnPlayableCar later dresses the driven car from the bus. InstallPart must
 * therefore come before SaveToLoader, and Refresh, which clears _args, leaves nothing to save
 * until the next install.
 */
#include "garage/PartsInstaller.h"

#include <string>
#include <vector>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/profile/PlayerInventory.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/BuyButton.h"
#include "garage/CarPaintMover.h"
#include "garage/CarRuntimeUploader.h"
#include "garage/CarsGarageLoader.h"
#include "garage/CustomizationIcon.h"
#include "garage/GarageCustomization.h"
#include "garage/PartFinder.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {
// The link between garage and race: SaveToLoader writes here and InstallOnPlayableCar reads it
// back.
CarBus& bus() { return TrackDataBus::Instance().Data.CarBus; }

// Null both when the object has no PartFinder and when no part is set for the key, so callers have
// a single pointer to test.
engine::Transform* part(engine::GameObject& car, PartKey key) {
  auto* finder = car.getComponent<PartFinder>();
  return finder ? finder->GetPartInfo(key).Part : nullptr;
}

template <class T, class Ref>
std::shared_ptr<T> asset(const Ref& ref) {
  return engine::AssetTable::resolveAs<T>(ref.path, ref.guid);
}

void show(engine::GameObject* go, bool on) {
  if (go) go->setActive(on);
}
template <class C>
void show(const engine::Ptr<C>& c, bool on) {
  if (auto* p = c.get()) {
    // The branch is chosen at compile time: a GameObject is switched directly, a component through
    // the object it sits on.
    if constexpr (std::is_same_v<C, engine::GameObject>) p->setActive(on);
    else p->gameObject().setActive(on);
  }
}

// Joins the kind's number and the item's index: kind 2 and index 7 give "2_7". LockRule looks this
// id up among the bought tunes, so renumbering the enum or reordering a list changes which
// purchase an item answers to.
std::string tuneId(CustomizationType kind, int index) {
  return std::to_string(static_cast<int>(kind)) + "_" + std::to_string(index);
}

void setColours(engine::Material& m, engine::Color color, engine::Color specular, engine::Color rim) {
  m.setColor("_Color", color);
  m.setColor("_SpecularColor", specular);
  m.setColor("_RimColor", rim);
}

// The children that stay past this frame (removed ones wait for its end).
std::vector<engine::Transform*> liveChildren(engine::Transform& parent) {
  std::vector<engine::Transform*> out;
  for (engine::Transform* c : parent.children())
    if (!c->gameObject().destroyPending()) out.push_back(c);
  return out;
}

// The layout of a wheel before it is replaced. The slot's first child is taken as the pivot and
// the pivot's first child as the mesh; meshScale starts at one, so an old wheel without a mesh
// does not shrink the new one to nothing.
struct WheelSlot {
  engine::Vector3 slotPos, pivotPos, meshScale = engine::Vector3::one();
};
// Has to be called while the old wheel still exists; place then gives the values to the new one.
WheelSlot remember(engine::Transform& slot) {
  WheelSlot s;
  s.slotPos = slot.localPosition();
  if (engine::Transform* pivot = slot.child(0)) {
    s.pivotPos = pivot->localPosition();
    if (engine::Transform* mesh = pivot->child(0)) s.meshScale = mesh->localScale();
  }
  return s;
}
// Carries over positions and the mesh scale only; the rotations stay those of the new template.
void place(engine::GameObject& wheel, const WheelSlot& s) {
  wheel.transform().setLocalPosition(s.slotPos);
  if (engine::Transform* pivot = wheel.transform().child(0)) {
    pivot->setLocalPosition(s.pivotPos);
    if (engine::Transform* mesh = pivot->child(0)) mesh->setLocalScale(s.meshScale);
  }
}
// Slots 1 and 3 are on the right.
const GORef& sideOf(int slot, const GORef& left, const GORef& right) { return slot == 1 || slot == 3 ? right : left; }

// Null tells the caller to keep the old wheel, so ReplaceSlotBySlot destroys a slot only after
// this has returned a new one.
engine::GameObject* makeWheel(const GORef& side, engine::Transform& parent) {
  if (side.path.empty()) return nullptr;  // a record without wheels keeps the stock ones
  if (!engine::Templates::has(side.path)) {
    engine::Log::warning("No wheel template '" + side.path + "'; the stock wheel stays");
    return nullptr;
  }
  return engine::Templates::instantiate(side.path, &parent);
}
}  // namespace

// Compares the squared distance over four channels with the square of about 0.00001, which saves a
// root. A difference of 0.000001 in one channel gives 1e-12 and counts as the same; one step of an
// 8-bit channel, about 0.0039, gives 1.5e-5 and does not.
bool SameColor(engine::Color a, engine::Color b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

bool SameAsset(const ObjectRef& a, const ObjectRef& b) { return a.path == b.path && a.guid == b.guid; }

// --- the base ------------------------------------------------------------------------------------

Car* PartsInstaller::ShownCar() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  return garage ? garage->CurrentCar : nullptr;
}

// The car on display can differ from the applied one while the player browses. SaveToLoader asks
// this before it writes to the bus, so dressing another car leaves the applied car's look there
// untouched.
bool PartsInstaller::ShownIsApplied() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  return garage && garage->CurrentCar && garage->CurrentCar == garage->AppliedCar;
}

engine::GameObject* PartsInstaller::ShownModel() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  return garage ? garage->CarObject() : nullptr;
}

int PartsInstaller::LoadSavedIndexFromPrefs() const {
  const Car* car = ShownCar();
  return car ? CarRuntimeUploader::SavedChoice(*car, TuneType) : 0;
}

void PartsInstaller::StoreChoice(int index) const {
  if (const Car* car = ShownCar()) PlayerInventory::SetCarTune(car->ID, TuneType, index);
}

// The index counts within this kind's icons. One out of range, such as -1 for an item that was not
// found, gives null.
CustomizationIcon* PartsInstaller::KindIcon(int index) const {
  GarageCustomization* screen = GarageCustomization::Instance.get();
  if (!screen) return nullptr;
  std::vector<CustomizationIcon*> icons = screen->IconsOf(Kind());
  return index >= 0 && index < static_cast<int>(icons.size()) ? icons[static_cast<std::size_t>(index)] : nullptr;
}

engine::MeshRenderer* PartsInstaller::BodyRenderer(engine::GameObject& car) {
  engine::Transform* body = part(car, PartKey::colors);
  return body ? body->gameObject().getComponent<engine::MeshRenderer>() : nullptr;
}

// Changes the first slot alone. The list is copied out, edited and set back, so further materials
// of the body keep their places; an empty list first gets one entry so that slots[0] exists.
void PartsInstaller::SetBodyMaterial(engine::MeshRenderer& body, std::shared_ptr<engine::Material> material) {
  std::vector<std::shared_ptr<engine::Material>> slots = body.sharedMaterials();
  if (slots.empty()) slots.resize(1);
  slots[0] = std::move(material);
  body.setSharedMaterials(std::move(slots));
}

// Does nothing by default; the installers below override it for the fields of their own item type.
void PartsInstaller::ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index) {}

// Copies the shop fields to the icon and wires its click. It also makes the icon the current one,
// so the icon configured last stays current until ChangeIcon or Refresh sets another. Calling it
// twice for one icon subscribes a second click handler.
void PartsInstaller::CommonIconFields(CustomizationIcon& icon, const PartsContainer& container, int index,
                                      const PartInfo& item) {
  _curIcon = &icon;
  // The item types are read here through their concrete class, not through PartInfo, so a generic
  // lambda serves the casts below, of which the first that fits is used.
  auto fill = [&icon](const auto& it) {
    icon.Currency = it.Currency;
    icon.Price = it.Price;
    icon.Hidden = it.Hidden;
    icon.Order = it.Order;
    icon.SOName = it.name;
  };
  if (auto* p = dynamic_cast<const CarColorPaint*>(&item)) fill(*p);
  else if (auto* d = dynamic_cast<const CarPaint*>(&item)) fill(*d);
  else if (auto* l = dynamic_cast<const CarLight*>(&item)) fill(*l);
  else if (auto* w = dynamic_cast<const CarWheel*>(&item)) fill(*w);
  else if (auto* s = dynamic_cast<const CarSign*>(&item)) fill(*s);
  if (auto* button = icon.Button.get()) {
    // The handles are tested at click time, in case the screen or the icon is gone by then. The
    // installer is not captured but looked up by kind, so the click reaches the one the screen
    // holds at that moment.
    engine::Ptr<GarageCustomization> screen(GarageCustomization::Instance.get());
    engine::Ptr<CustomizationIcon> target(&icon);
    const CustomizationType kind = Kind();
    button->onClick().subscribe(icon, [screen, target, kind, index] {
      GarageCustomization* s = screen.get();
      CustomizationIcon* i = target.get();
      if (!s || !i) return;
      if (PartsInstaller* installer = s->GetInstaller(kind)) installer->OnIconClicked(*i, index);
    });
  }
}

void PartsInstaller::OnIconClicked(CustomizationIcon& icon, int index) {
  GarageCustomization* screen = GarageCustomization::Instance.get();
  const PartsContainer* list = screen ? screen->GetPartsContainer(Kind()) : nullptr;
  if (!list) return;
  const PartInfo* item = nullptr;
  // The same index means a different item in each kind's list, so the item type asked for has to
  // follow Kind().
  switch (Kind()) {
    case CustomizationType::Paint: item = list->GetPartsInfoByIndex<CarColorPaint>(index); break;
    case CustomizationType::Color: item = list->GetPartsInfoByIndex<CarPaint>(index); break;
    case CustomizationType::Neon: item = list->GetPartsInfoByIndex<CarLight>(index); break;
    case CustomizationType::Wheels: item = list->GetPartsInfoByIndex<CarWheel>(index); break;
    case CustomizationType::Sign: item = list->GetPartsInfoByIndex<CarSign>(index); break;
  }
  if (!item) {
    engine::Log::error(engine::text::format("Customization: no item {0} of kind {1} behind the icon", index, ToString(Kind())));
    return;
  }
  // ChangeIcon goes first because it refuses an icon that is already highlighted or current; the
  // model is then not dressed a second time.
  if (ChangeIcon(&icon, true)) InstallPart(*item, *list);
}

// With a lock object, an item is open if alwaysOpen is set, its id is bought or its price is 0;
// otherwise the price is shown. An icon without a lock object goes straight to the price.
void PartsInstaller::LockRule(CustomizationIcon& icon, const std::string& tuneID, ::Currency currency, int price,
                              bool alwaysOpen) {
  if (!icon.ContentLock) {
    icon.EnablePrice(true, currency, price);
    return;
  }
  if (alwaysOpen || PlayerInventory::IsTuneBought(tuneID) || price == 0) {
    icon.ContentLock->setActive(false);
    return;
  }
  icon.EnablePrice(true, currency, price);
}

// The first colour of the rarity goes to the main headers and the second to the additive ones. A
// rarity with fewer colours leaves the remaining headers as they were.
void PartsInstaller::RarityHeaders(CustomizationIcon& icon, ObjectRarity rarity) {
  const auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
  if (!ui) return;
  const std::vector<engine::Color> colours = ui->GetColorsByRarity(rarity);
  for (auto& header : icon.RarityMainHeaders)
    if (auto* h = header.get(); h && colours.size() > 0) h->color = colours[0];
  for (auto& header : icon.RarityAdditiveHeaders)
    if (auto* h = header.get(); h && colours.size() > 1) h->color = colours[1];
}

// A texture that cannot be resolved clears the sprite, so no earlier picture stays behind on the
// icon.
void PartsInstaller::IconSprite(CustomizationIcon& icon, const TexureRef& sprite) {
  auto* image = icon.Icon.get();
  if (!image) return;
  auto texture = engine::AssetTable::resolveAs<engine::Texture2D>(sprite.path, sprite.guid);
  image->setSprite(texture ? engine::Sprite::create(texture) : nullptr);
}

// Makes the icon current and returns true if that was a change, which is the caller's sign to go
// on and install. isButton marks a player's click and refuses a highlighted icon; loading a saved
// decal passes false and skips that test. The highlight is switched even when no car is shown,
// while the buttons depend on the car and its saved choice.
bool PartsInstaller::ChangeIcon(CustomizationIcon* icon, bool isButton) {
  if (!icon) return false;
  if (isButton && icon->Highlighted()) return false;
  if (icon == _curIcon.get()) return false;
  _curIcon = icon;
  GarageCustomization* screen = GarageCustomization::Instance.get();
  if (screen) screen->CurrentIcon = icon;
  SwitchHighlights(icon);
  const Car* car = ShownCar();
  if (!screen || !car) return true;
  // The applied item's place in the kind's list; for decals, in the car's own paints (a saved decal the
  // car does not carry counts as its first).
  const int applied = CarRuntimeUploader::SavedChoice(*car, TuneType);
  std::vector<CustomizationIcon*> list =
      icon->CustomizationType == CustomizationType::Color ? screen->CarDecalIcons(*car) : screen->IconsOf(icon->CustomizationType);
  // Stays -1 for an icon that is not in the list, which then does not match a saved choice of 0 or
  // more.
  int position = -1;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == icon) position = static_cast<int>(i);
  // With a saved choice of 2, the third icon in the list has position 2 and counts as applied:
  // there is nothing to buy or apply, and the icon moves to the front of its siblings.
  if (applied == position) {
    HideSelectionButtons();
    icon->transform().setSiblingIndex(0);
  } else if (PlayerInventory::IsCarAvaliable(*car)) {
    ShowSelectionButtons(*icon);
  } else {
    HideSelectionButtons();  // a car not available can be dressed for preview only
  }
  return true;
}

void PartsInstaller::ShowSelectionButtons(const CustomizationIcon& icon) {
  GarageCustomization* screen = GarageCustomization::Instance.get();
  if (!screen) return;
  show(screen->SelectionButtonsBackground, true);
  switch (icon.CustomizationType) {
    // Wheels and signs are offered for applying straight away, with no look at price or purchase.
    case CustomizationType::Wheels:
    case CustomizationType::Sign:
      screen->ShowApply(true);
      screen->HideBuyButton();
      break;
    // Body colours and neon go through the buy button, with 0 passed as the price whatever
    // icon.Price holds.
    case CustomizationType::Paint:
    case CustomizationType::Neon:
      screen->ShowApply(false);
      screen->ShowBuyButton(icon.Currency, 0);
      break;
    // Decals are the one kind here whose buttons depend on ownership: apply when free or bought,
    // otherwise buy at the icon's own price.
    case CustomizationType::Color:
      if (screen->IsFreeOrBought(icon)) {
        screen->ShowApply(true);
        screen->HideBuyButton();
      } else {
        screen->ShowApply(false);
        screen->ShowBuyButton(icon.Currency, icon.Price);
      }
      break;
  }
}

void PartsInstaller::HideSelectionButtons() {
  GarageCustomization* screen = GarageCustomization::Instance.get();
  if (!screen) return;
  show(screen->SelectionButtonsBackground, false);
  screen->ShowApply(false);
  screen->HideBuyButton();
}

void PartsInstaller::SwitchHighlights(const CustomizationIcon* icon) {
  GarageCustomization* screen = GarageCustomization::Instance.get();
  if (!screen) return;
  // A null icon matches none of them, so it switches off all highlights of the kind.
  for (CustomizationIcon* other : screen->IconsOf(Kind())) show(other->Hightlight, other == icon);
}

void PartsInstaller::SwitchAppliedElement(const CustomizationIcon* icon) {
  GarageCustomization* screen = GarageCustomization::Instance.get();
  if (!screen) return;
  for (CustomizationIcon* other : screen->IconsOf(Kind())) show(other->AppliedElement, other == icon);
}

// Confirms what the preview shows: the buttons go, the applied mark and the highlight move to the
// current icon, and SaveToLoader passes the choice on. With isInit set the choice is not written
// to the inventory, as the bus alone is being filled.
void PartsInstaller::ApplyCustomization(bool isInit) {
  if (GarageCustomization* screen = GarageCustomization::Instance.get()) {
    show(screen->SelectionButtonsBackground, false);
    screen->ShowApply(false);
    screen->HideBuyButton();
  }
  SwitchAppliedElement(_curIcon.get());
  SwitchHighlights(_curIcon.get());
  SaveToLoader(isInit);
}

void PartsInstaller::Refresh() { _curIcon = nullptr; }

// Takes back a preview that was not confirmed by loading the saved choice of this kind over it.
void PartsInstaller::ResetPartToApplied() {
  if (GarageCustomization* screen = GarageCustomization::Instance.get())
    if (auto* list = screen->GetPartsContainer(Kind())) LoadSavedPart(*list, true);
}

// --- body colour ---------------------------------------------------------------------------------

void ColorPaintInstaller::ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index) {
  const auto* item = container.GetPartsInfoByIndex<CarColorPaint>(index);
  if (!item) return;
  CommonIconFields(icon, container, index, *item);
  if (auto* image = icon.Icon.get()) image->color = item->Color;
}

void ColorPaintInstaller::InstallPart(const PartInfo& info, const PartsContainer& container) {
  const auto* item = dynamic_cast<const CarColorPaint*>(&info);
  const auto* paints = dynamic_cast<const PaintsContainer*>(&container);
  if (!item || !paints) return;
  // The index is looked up by main colour, so of two entries with the same colour the first one is
  // stored. Without a match it stays 0.
  int index = 0;
  for (std::size_t i = 0; i < paints->ColorPaints.size(); ++i)
    if (SameColor(paints->ColorPaints[i].Color, item->Color)) {
      index = static_cast<int>(i);
      break;
    }
  _args = Args{item->Color, item->SpecularColor, item->RimColor, index};
  InstallOnPreview();
}

void ColorPaintInstaller::InstallOnPreview() {
  engine::GameObject* model = ShownModel();
  engine::MeshRenderer* body = model ? BodyRenderer(*model) : nullptr;
  if (!_args || !body || !body->sharedMaterial()) return;
  // Recolours a copy of what the body wears now: the decal stays, and other renderers that share
  // the material keep their colours.
  auto coloured = body->sharedMaterial()->copy();
  setColours(*coloured, _args->Color, _args->SpecularColor, _args->RimColor);
  SetBodyMaterial(*body, std::move(coloured));
}

void ColorPaintInstaller::SaveToLoader(bool isInit) {
  if (!_args) return;
  // The bus describes the applied car only. The choice below is stored under the shown car's own
  // ID, so another car keeps it for later.
  if (ShownIsApplied()) {
    bus().CarColor = _args->Color;
    bus().CarSpecularColor = _args->SpecularColor;
    bus().CarRimColor = _args->RimColor;
  }
  if (!isInit) StoreChoice(_args->Index);
}

void ColorPaintInstaller::LoadSavedPart(const PartsContainer& container, bool apply) { LoadSavedItem<CarColorPaint>(container); }

void ColorPaintInstaller::Refresh() {
  PartsInstaller::Refresh();
  _args.reset();
}

void ColorPaintInstaller::InstallOnPlayableCar(engine::GameObject& car) {
  InitSaveKey();
  engine::MeshRenderer* body = BodyRenderer(car);
  if (!body || !body->sharedMaterial()) return;
  // Starts from the material on the body at this moment, so the decal has to be installed before
  // the colour; in the other order the decal would replace the coloured copy.
  auto coloured = body->sharedMaterial()->copy();
  setColours(*coloured, bus().CarColor, bus().CarSpecularColor, bus().CarRimColor);
  SetBodyMaterial(*body, std::move(coloured));
}

// --- decal ---------------------------------------------------------------------------------------

void ColorsInstaller::ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index) {
  const auto* item = container.GetPartsInfoByIndex<CarPaint>(index);
  if (!item) return;
  CommonIconFields(icon, container, index, *item);
  if (auto* label = icon.IconName.get()) label->text = item->PaintName;
  IconSprite(icon, item->Icon);
  RarityHeaders(icon, item->Rarity);
  // The id takes the index found by the item's name, while wheels and signs use the icon's index
  // directly. ResetLock has to build the id in the same way, or a bought decal would look locked
  // again.
  LockRule(icon, tuneId(Kind(), container.GetPartsIndexByName(item->name)), item->Currency, item->Price, false);
}

// Repeats the lock test alone, so an icon can follow a purchase without having its click wired a
// second time.
void ColorsInstaller::ResetLock(CustomizationIcon& icon, const PartsContainer& container, int index) {
  const auto* item = container.GetPartsInfoByIndex<CarPaint>(index);
  if (!item) return;
  LockRule(icon, tuneId(Kind(), container.GetPartsIndexByName(item->name)), item->Currency, item->Price, false);
}

void ColorsInstaller::InstallPart(const PartInfo& info, const PartsContainer& container) {
  const auto* item = dynamic_cast<const CarPaint*>(&info);
  if (!item) return;
  // Matched by material, not by address, because LoadSavedPart passes a CarPaint it has just
  // built. The first match wins, and without one the index stays 0.
  int index = 0;
  if (const auto* decals = dynamic_cast<const ColorsContainer*>(&container))
    for (std::size_t i = 0; i < decals->CommonPaints.size(); ++i)
      if (SameAsset(decals->CommonPaints[i].Material, item->Material)) {
        index = static_cast<int>(i);
        break;
      }
  _args = Args{item->Material, *item, index};
  InstallOnPreview();
}

// Puts a coloured copy of the decal on the body. colours is either null, which takes over the
// colours the body has now, or points to three entries in the order main, specular, rim. If the
// decal cannot be loaded, the body and its movers stay as they are.
void ColorsInstaller::Dress(engine::GameObject& model, const CarPaint& decal, const engine::Color* colours) {
  engine::MeshRenderer* body = BodyRenderer(model);
  if (!body) return;
  auto source = asset<engine::Material>(decal.Material);
  if (!source) {
    engine::Log::warning("No decal material '" + decal.Material.path + "'; the body keeps its paint");
    return;
  }
  // The loaded material is shared by whatever else uses the decal, so the colours go on a copy.
  auto painted = source->copy();
  if (colours) {
    setColours(*painted, colours[0], colours[1], colours[2]);
  } else if (auto current = body->sharedMaterial()) {
    // The chosen body colour stays under the new decal.
    setColours(*painted, current->getColor("_Color"), current->getColor("_SpecularColor"), current->getColor("_RimColor"));
  }
  SetBodyMaterial(*body, std::move(painted));
  // The old mover goes at the frame's end, after the new one remembered the new material's colours.
  for (CarPaintMover* mover : model.getComponents<CarPaintMover>()) engine::GameObject::destroy(mover);
  // Added after the loop above, so the new mover is not among those marked for removal.
  if (decal.Animated) model.addComponent<CarPaintMover>().Init(decal, *body);
}

void ColorsInstaller::InstallOnPreview() {
  engine::GameObject* model = ShownModel();
  if (!_args || !model) return;
  CarPaint decal = _args->Item;
  decal.Material = _args->Material;
  Dress(*model, decal, nullptr);
}

void ColorsInstaller::SaveToLoader(bool isInit) {
  if (!_args) return;
  if (ShownIsApplied()) bus().CarMaterial = _args->Material;
  if (!isInit) StoreChoice(_args->Index);
}

// The saved number is a place in the car's own paints, not in the common list, so CarPaintOf turns
// it into a decal first. The model is dressed even without the screen, which is needed for the
// icon alone.
void ColorsInstaller::LoadSavedPart(const PartsContainer& container, bool apply) {
  const Car* car = ShownCar();
  auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
  GarageCustomization* screen = GarageCustomization::Instance.get();
  if (!car || !decals) return;
  const int p = CarRuntimeUploader::SavedChoice(*car, TuneType);
  const CarPaint* paint = CarPaintOf(*car, p, *decals);
  if (!paint) return;
  // Carries just what dressing needs: the material for the body and the search in InstallPart, and
  // the two animation fields for the mover. Name and price are not read on this path.
  CarPaint info;
  info.Animated = paint->Animated;
  info.PaintMoverType = paint->PaintMoverType;
  info.Material = paint->Material;
  InstallPart(info, container);
  if (!screen) return;
  std::vector<CustomizationIcon*> icons = screen->CarDecalIcons(*car);
  // Passing false lets an icon that is already highlighted become current. A saved place past the
  // last icon gives null, which ChangeIcon turns down.
  ChangeIcon(p < static_cast<int>(icons.size()) ? icons[static_cast<std::size_t>(p)] : nullptr, false);
}

void ColorsInstaller::Refresh() {
  PartsInstaller::Refresh();
  _args.reset();
}

void ColorsInstaller::InstallOnPlayableCar(engine::GameObject& car) {
  InitSaveKey();
  engine::MeshRenderer* body = BodyRenderer(car);
  if (!body) return;
  auto decal = asset<engine::Material>(bus().CarMaterial);
  // A decal that cannot be resolved leaves the material the car came with.
  if (decal) SetBodyMaterial(*body, decal);
  // The bus carries the decal's material but not whether it is animated. The car's entry is
  // therefore found by its playable prefab, and the decal among that entry's paints by its
  // material.
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
  if (!cars || !decals) return;
  for (const Car& entry : cars->Cars) {
    if (!SameAsset(entry.PlayablePrefab, bus().CarPrefab)) continue;
    for (int i = 0; i < static_cast<int>(entry.Paints.size()); ++i) {
      const CarPaint* paint = CarPaintOf(entry, i, *decals);
      if (paint && paint->Animated && SameAsset(paint->Material, bus().CarMaterial)) {
        // The body colour's copy replaces the shared decal before the mover's first frame; it follows it.
        car.addComponent<CarPaintMover>().Init(*paint, *body);
        engine::Log::info("This cars paint is animated");
        return;
      }
    }
    // The matching car has been searched, so the others need no look; a decal that is not animated
    // gets no mover.
    return;
  }
}

// Dresses a model other than the shown car. The colours come from the given paint, so neither the
// bus nor the body's present material decides them.
void ColorsInstaller::InstallDummy(PartFinder& target, const CarPaint& decal, const CarColorPaint& paint) {
  const engine::Color colours[] = {paint.Color, paint.SpecularColor, paint.RimColor};
  Dress(target.gameObject(), decal, colours);
}

// --- neon ----------------------------------------------------------------------------------------

void LightsInstaller::ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index) {
  const auto* item = container.GetPartsInfoByIndex<CarLight>(index);
  if (!item) return;
  CommonIconFields(icon, container, index, *item);
  // Despite its name, LightMaterial holds a colour, so it can tint the icon directly.
  if (auto* image = icon.Icon.get()) image->color = item->LightMaterial;
}

void LightsInstaller::InstallPart(const PartInfo& info, const PartsContainer& container) {
  const auto* item = dynamic_cast<const CarLight*>(&info);
  if (!item) return;
  // Found by address, so the item has to be the container's own element; a copy with equal fields
  // would leave the index at -1.
  int index = -1;
  if (const auto* lights = dynamic_cast<const LightsContainer*>(&container))
    for (std::size_t i = 0; i < lights->Lights.size(); ++i)
      if (&lights->Lights[i] == item) index = static_cast<int>(i);
  _args = Args{item->LightMaterial, index};
  InstallOnPreview();
}

// Black stands for no neon and switches the projector off without touching its material. SameColor
// compares alpha as well, so a black whose alpha differs from that of Color::black() is still
// projected.
void LightsInstaller::SetGlow(engine::GameObject& model, engine::Color color) {
  engine::Transform* lights = part(model, PartKey::lights);
  auto* projector = lights ? lights->gameObject().getComponent<engine::DecalProjector>() : nullptr;
  if (!projector) return;
  if (SameColor(color, engine::Color::black())) {
    projector->setEnabled(false);
    return;
  }
  // Needed when a colour follows black, which had switched the projector off.
  projector->setEnabled(true);
  if (projector->material) {
    // Tints a copy, so other projectors with the same material keep their colour.
    auto glow = projector->material->copy();
    glow->setColor("_Color", color);
    projector->material = std::move(glow);
  }
}

void LightsInstaller::InstallOnPreview() {
  if (engine::GameObject* model = ShownModel(); model && _args) SetGlow(*model, _args->Color);
}

void LightsInstaller::SaveToLoader(bool isInit) {
  if (!_args) return;
  // The bus field Shadow carries the neon colour; InstallOnPlayableCar passes it on to SetGlow.
  if (ShownIsApplied()) bus().Shadow = _args->Color;
  if (!isInit) StoreChoice(_args->Index);
}

void LightsInstaller::LoadSavedPart(const PartsContainer& container, bool apply) { LoadSavedItem<CarLight>(container); }

void LightsInstaller::Refresh() {
  PartsInstaller::Refresh();
  _args.reset();
}

void LightsInstaller::InstallOnPlayableCar(engine::GameObject& car) {
  InitSaveKey();
  SetGlow(car, bus().Shadow);
}

// --- wheels --------------------------------------------------------------------------------------

void WheelsInstaller::ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index) {
  const auto* item = container.GetPartsInfoByIndex<CarWheel>(index);
  if (!item) return;
  CommonIconFields(icon, container, index, *item);
  if (auto* label = icon.IconName.get()) label->text = item->Name;
  IconSprite(icon, item->Icon);
  RarityHeaders(icon, item->Rarity);
  // With alwaysOpen true, a lock object is switched off whether or not the wheels were bought.
  LockRule(icon, tuneId(Kind(), index), item->Currency, item->Price, true);
}

void WheelsInstaller::ResetLock(CustomizationIcon& icon, const PartsContainer& container, int index) {
  const auto* item = container.GetPartsInfoByIndex<CarWheel>(index);
  if (item) LockRule(icon, tuneId(Kind(), index), item->Currency, item->Price, true);
}

void WheelsInstaller::InstallPart(const PartInfo& info, const PartsContainer& container) {
  const auto* item = dynamic_cast<const CarWheel*>(&info);
  if (!item) return;
  // Found by address like the lights, but an item from elsewhere falls back to 0, the first entry.
  int index = 0;
  if (const auto* wheels = dynamic_cast<const WheelsContainer*>(&container))
    for (std::size_t i = 0; i < wheels->Wheels.size(); ++i)
      if (&wheels->Wheels[i] == item) index = static_cast<int>(i);
  _args = Args{item->LeftWheel, item->RightWheel, index};
  InstallOnPreview();
}

void WheelsInstaller::InstallOnPreview() {
  engine::GameObject* model = ShownModel();
  engine::Transform* wheels = model ? part(*model, PartKey::wheels) : nullptr;
  if (!_args || !wheels) return;
  // Wheels destroyed earlier in this frame remain children until it ends. Counting them would make
  // two quick changes find eight slots and measure the four that are about to go.
  std::vector<engine::Transform*> slots = liveChildren(*wheels);
  if (slots.size() < 4) return;
  WheelSlot remembered[4];
  // The layouts are read from the wheels the model has now, so each new wheel sits where the one
  // before it sat, with the same mesh scale.
  for (int i = 0; i < 4; ++i) remembered[i] = remember(*slots[static_cast<std::size_t>(i)]);
  // A missing template keeps the stock wheels whole.
  for (int i = 0; i < 4; ++i) {
    const GORef& side = sideOf(i, _args->LeftWheel, _args->RightWheel);
    if (side.path.empty()) return;
    if (!engine::Templates::has(side.path)) {
      engine::Log::warning("No wheel template '" + side.path + "'; the stock wheels stay");
      return;
    }
  }
  // Reached only after the checks above have passed for all four slots, so the preview does not
  // lose a wheel it cannot replace. All live children go, including any beyond the fourth.
  for (engine::Transform* slot : slots) engine::GameObject::destroy(slot->gameObject());
  for (int i = 0; i < 4; ++i)
    if (engine::GameObject* wheel = makeWheel(sideOf(i, _args->LeftWheel, _args->RightWheel), *wheels))
      place(*wheel, remembered[i]);
}

void WheelsInstaller::SaveToLoader(bool isInit) {
  if (!_args) return;
  if (ShownIsApplied()) {
    bus().RightWheel = _args->RightWheel;
    bus().LeftWheel = _args->LeftWheel;
  }
  if (!isInit) StoreChoice(_args->Index);
}

void WheelsInstaller::LoadSavedPart(const PartsContainer& container, bool apply) { LoadSavedItem<CarWheel>(container); }

void WheelsInstaller::Refresh() {
  PartsInstaller::Refresh();
  _args.reset();
}

// Used for playable cars and dummies. Unlike the preview it decides slot by slot: a side without a
// usable template keeps its old wheels while the other side is still replaced. The controller may
// be null, as it is for dummies.
void WheelsInstaller::ReplaceSlotBySlot(engine::Transform& wheels, const GORef& left, const GORef& right,
                                        Tarvik::OndrimaVehicleController* controller) {
  for (int i = 0; i < 4; ++i) {
    // Counting by child index works because destroy waits for the frame's end and relies on new
    // wheels joining behind the old ones. If the old wheel left at once, child 1 would already be
    // the former slot 2 in the second pass.
    engine::Transform* slot = wheels.child(i);
    if (!slot) return;
    const WheelSlot remembered = remember(*slot);
    engine::GameObject* wheel = makeWheel(sideOf(i, left, right), wheels);
    if (!wheel) continue;
    engine::GameObject::destroy(slot->gameObject());
    place(*wheel, remembered);
    // The controller points at the wheel transforms, and the old one disappears at the end of the
    // frame, so its entry is moved to the new wheel here. A kept wheel skips this and keeps its
    // entry.
    if (controller && i < static_cast<int>(controller->Wheels.size()))
      controller->Wheels[static_cast<std::size_t>(i)] = &wheel->transform();
  }
}

void WheelsInstaller::InstallOnPlayableCar(engine::GameObject& car) {
  InitSaveKey();
  engine::Transform* wheels = part(car, PartKey::wheels);
  if (!wheels) return;
  // Without a player setup the wheels are still swapped; there is just no controller to update.
  Tarvik::OndrimaVehicleController* svc = PlayerSetup::Instance ? PlayerSetup::Instance->GetSVC() : nullptr;
  ReplaceSlotBySlot(*wheels, bus().LeftWheel, bus().RightWheel, svc);
}

void WheelsInstaller::InstallDummy(PartFinder& target, const CarWheel& wheels) {
  if (engine::Transform* part = target.GetPartInfo(PartKey::wheels).Part)
    ReplaceSlotBySlot(*part, wheels.LeftWheel, wheels.RightWheel, nullptr);
}

// --- sign ----------------------------------------------------------------------------------------

void SignsInstaller::ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index) {
  const auto* item = container.GetPartsInfoByIndex<CarSign>(index);
  if (!item) return;
  CommonIconFields(icon, container, index, *item);
  if (auto* label = icon.IconName.get()) label->text = item->Name;
  IconSprite(icon, item->Icon);
  RarityHeaders(icon, item->Rarity);
  LockRule(icon, tuneId(Kind(), index), item->Currency, item->Price, false);
}

void SignsInstaller::ResetLock(CustomizationIcon& icon, const PartsContainer& container, int index) {
  const auto* item = container.GetPartsInfoByIndex<CarSign>(index);
  if (item) LockRule(icon, tuneId(Kind(), index), item->Currency, item->Price, true);
}

void SignsInstaller::InstallPart(const PartInfo& info, const PartsContainer& container) {
  const auto* item = dynamic_cast<const CarSign*>(&info);
  if (!item) return;
  int index = 0;
  if (const auto* signs = dynamic_cast<const SignsContainer*>(&container))
    for (std::size_t i = 0; i < signs->CarSigns.size(); ++i)
      if (&signs->CarSigns[i] == item) index = static_cast<int>(i);
  // An empty SignPrefab path is a valid choice, meaning no sign, and is kept and saved like any
  // other.
  _args = Args{item->SignPrefab, index};
  InstallOnPreview();
}

void SignsInstaller::InstallOnPreview() {
  engine::GameObject* model = ShownModel();
  engine::Transform* slot = model ? part(*model, PartKey::signs) : nullptr;
  if (!_args || !slot) return;
  // Walks over a copy of the child list, because destroyImmediate takes children out while the
  // loop runs. Removing them at once also keeps the old and the new sign from standing in the slot
  // together for a frame.
  for (engine::Transform* child : std::vector<engine::Transform*>(slot->children()))
    engine::GameObject::destroyImmediate(&child->gameObject());
  // "No sign" has no template: the slot stays empty.
  if (!_args->SignPrefab.path.empty()) engine::Templates::instantiate(_args->SignPrefab.path, slot);
}

void SignsInstaller::SaveToLoader(bool isInit) {
  if (!_args) return;
  if (ShownIsApplied()) bus().Sign = _args->SignPrefab;
  if (!isInit) StoreChoice(_args->Index);
}

void SignsInstaller::LoadSavedPart(const PartsContainer& container, bool apply) { LoadSavedItem<CarSign>(container); }

void SignsInstaller::Refresh() {
  PartsInstaller::Refresh();
  _args.reset();
}

void SignsInstaller::InstallOnPlayableCar(engine::GameObject& car) {
  InitSaveKey();
  engine::Transform* signs = part(car, PartKey::signs);
  // An empty path on the bus means no sign was chosen, and the slot is left as it is. Nothing is
  // removed on this path, whereas the preview clears the slot first.
  if (!signs || bus().Sign.path.empty()) return;
  engine::Templates::instantiate(bus().Sign.path, signs);
}
