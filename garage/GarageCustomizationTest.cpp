/*
 * Exercises the customization screen through its own icons and buttons, on car models built from a
 * few empty objects. The fixture fills the config lists and wires the panel before the garage
 * initialises. Each test then shows a car, clicks icons and compares four places the choice can
 * reach: the icon marks, the model, the player's stored tunes and the run's car record. Previews
 * touch only the model and the marks, while Apply and Buy reach storage, and reach the car record
 * when the shown car is the applied one. Item numbers in the tests are positions in the lists set
 * up here.
 */
#include "garage/GarageCustomization.h"

#include <gtest/gtest.h>

#include "core/ui/MessagePanel.h"
#include "engine/assets/Assets.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "garage/CarPaintMover.h"
#include "garage/CustomizationIcon.h"
#include "garage/DecalBannerSetup.h"
#include "garage/GarageTestFixture.h"
#include "garage/PartFinder.h"
#include "garage/PartsInstaller.h"

namespace {

using Kind = CustomizationType;

// Red and blue must match body colours 1 and 2 of the fixture's paint list, and cyan neon item 1.
// White is what an animated decal with a white base puts on the body in place of the chosen
// colour.
const engine::Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kCyan{0, 1, 1, 1};

// A car model with the named parts: four wheel slots (slot, pivot, mesh), a sign slot, the neon
// projector and a body of two materials.
void buildModel(engine::GameObject& root) {
  // The finder is added first but filled last, because its key pairs hold pointers to transforms
  // of children that are created in between.
  auto& finder = root.addComponent<PartFinder>();
  auto& wheels = engine::GameObject::createChild(root, "Wheels");
  for (int i = 0; i < 4; ++i) {
    auto& slot = engine::GameObject::createChild(wheels, "W" + std::to_string(i));
    // Even slots sit on the left (x = -0.8) and odd ones on the right, with the first two in
    // front. Slot 2, for example, is at (-0.8, 0.3, -1.2). The wheel tests rely on this to expect
    // a left prefab in slots 0 and 2 and a right one in 1 and 3.
    slot.transform().setLocalPosition({i % 2 == 0 ? -0.8f : 0.8f, 0.3f, i < 2 ? 1.2f : -1.2f});
    auto& pivot = engine::GameObject::createChild(slot, "Pivot");
    // Each pivot gets its own depth, -0.1 to -0.4, and the mesh a scale other than 1, so a wheel
    // swap that mixes up slots or drops these values shows in the comparison.
    pivot.transform().setLocalPosition({0, -0.1f * static_cast<float>(i + 1), 0});
    engine::GameObject::createChild(pivot, "Mesh").transform().setLocalScale({0.7f, 0.7f, 0.7f});
  }
  auto& sign = engine::GameObject::createChild(root, "Sign");
  auto& neon = engine::GameObject::createChild(root, "Neon");
  neon.addComponent<engine::DecalProjector>().material = engine::Material::create("Standard", "Neon");
  auto& body = engine::GameObject::createChild(root, "Paint");
  body.addComponent<engine::MeshRenderer>().setSharedMaterials(
      {engine::Material::create("Standard", "Paint"), engine::Material::create("Standard", "Backlights")});
  finder.PartsKeysPairs = {{"wheels", PartKey::wheels, &wheels.transform()},
                           {"signs", PartKey::signs, &sign.transform()},
                           {"lights", PartKey::lights, &neon.transform()},
                           {"colors", PartKey::colors, &body.transform()}};
}

// Gives the tests a ready garage with known lists and short helpers for reaching icons and model
// parts. The raw pointers are set in SetUp and own nothing; the lists belong to the config files
// and the screen to the garage.
class CustomizationTest : public GarageTest {
 protected:
  // The order matters: templates first, then the lists and the cars' paints, then the panel, and
  // garage->Init() last. Icons are created during initialisation from what the lists hold at that
  // moment, so a later edit of a list does not by itself change an icon already made.
  void SetUp() override {
    GarageTest::SetUp();
    // Every car's garage prefab builds the same model, so the part helpers work whichever car is
    // shown.
    for (const Car& c : cars->Cars) engine::Templates::registerTemplate(c.GaragePrefab.path, &buildModel);
    for (const char* w : {"stock", "blade"})
      for (const char* side : {"L", "R"})
        engine::Templates::registerTemplate(std::string("prefabs/wheels/") + w + "_" + side + ".prefab",
                                            [name = std::string(w) + "_" + side](engine::GameObject& root) {
                                              // The name is captured by value because the builder
                                              // runs long after the loop's strings are gone. Tests
                                              // recognise a mounted wheel by it, for example
                                              // "blade_L". The Pivot and Mesh children repeat the
                                              // nesting of the model's own slots, which the wheel
                                              // test walks down.
                                              root.setName(name);
                                              auto& pivot = engine::GameObject::createChild(root, "Pivot");
                                              engine::GameObject::createChild(pivot, "Mesh");
                                            });
    engine::Templates::registerTemplate("prefabs/signs/star.prefab", [](engine::GameObject& root) { root.setName("star"); });
    engine::Templates::registerTemplate("prefabs/signs/bolt.prefab", [](engine::GameObject& root) { root.setName("bolt"); });
    GarageTemplates::RegisterCustomizationIcons();

    paints = ConfigContainer::GetConfigFile<PaintsContainer>();
    decals = ConfigContainer::GetConfigFile<ColorsContainer>();
    lights = ConfigContainer::GetConfigFile<LightsContainer>();
    wheels = ConfigContainer::GetConfigFile<WheelsContainer>();
    signs = ConfigContainer::GetConfigFile<SignsContainer>();
    paints->IconPrefab.path = GarageTemplates::kPaintIconPrefab;
    decals->IconPrefab.path = GarageTemplates::kDecalIconPrefab;
    lights->IconPrefab.path = GarageTemplates::kNeonIconPrefab;
    wheels->IconPrefab.path = GarageTemplates::kWheelIconPrefab;
    signs->IconPrefab.path = GarageTemplates::kSignIconPrefab;
    // A dark red specular on colour 1, the default colour, lets the first test see that the
    // specular reaches the car record along with the main colour.
    paints->ColorPaints[1].SpecularColor = {0.5f, 0, 0, 1};
    // Decals: plain free, flames 100 Bucks (animated: white base), stripes 40 Gold and hidden.
    decals->CommonPaints[0].PaintName = "Plain";
    decals->CommonPaints[1].PaintName = "Flames";
    decals->CommonPaints[1].Currency = Currency::Bucks;
    decals->CommonPaints[1].Price = 100;
    decals->CommonPaints[1].Animated = true;
    // The mover type links flames to the Galaxy settings added further down; without those
    // settings the decal has no white base.
    decals->CommonPaints[1].PaintMoverType = PaintMoverType::Galaxy;
    decals->CommonPaints[2].PaintName = "Stripes";
    decals->CommonPaints[2].Currency = Currency::Gold;
    decals->CommonPaints[2].Price = 40;
    decals->CommonPaints[2].Hidden = true;
    for (auto& d : decals->CommonPaints) {
      // Path and guid together identify the shared material. Tests look up the same pair, such as
      // "decal_plain-guid", to prove that the body uses a copy and that the shared asset stays
      // unwritten.
      d.Material.guid = d.name + "-guid";
      engine::AssetTable::add(d.Material.path, d.Material.guid, engine::Material::create("CarBody", d.name));
    }
    // Cars 0-4 also carry stripes; Starter and the others do not.
    for (int c : {kAlpha, kBravo, kCharlie, kDelta, kEcho}) cars->Cars[static_cast<std::size_t>(c)].Paints.push_back({"decal_stripes"});
    // A price on neon that the screen must ignore: the button test expects Buy at 0 for this item.
    lights->Lights[1].Price = 300;
    wheels->Wheels[0].Name = "Stock";
    wheels->Wheels[0].RightWheel.path = "prefabs/wheels/stock_R.prefab";
    wheels->Wheels[0].LeftWheel.path = "prefabs/wheels/stock_L.prefab";
    wheels->Wheels[1].Name = "Blade";
    wheels->Wheels[1].LeftWheel.path = "prefabs/wheels/blade_L.prefab";
    wheels->Wheels[1].RightWheel.path = "prefabs/wheels/blade_R.prefab";
    wheels->Wheels[1].Price = 600;
    wheels->Wheels[1].Currency = Currency::Bucks;
    signs->CarSigns[0].Name = "no sign";
    // With no prefab path this item stands for a bare car: choosing it leaves the sign slot
    // without children and the record's sign path empty.
    signs->CarSigns[0].SignPrefab.path.clear();
    signs->CarSigns[1].Name = "Star";
    signs->CarSigns[1].Price = 15000;
    signs->CarSigns[1].Currency = Currency::Nuts;
    signs->CarSigns.push_back({});
    signs->CarSigns[2].name = "sign_bolt";
    signs->CarSigns[2].Name = "Bolt";
    signs->CarSigns[2].SignPrefab.path = "prefabs/signs/bolt.prefab";
    // The negative order puts Bolt ahead of "no sign" among the free signs, so the tab test can
    // tell sorting by Order from plain list order.
    signs->CarSigns[2].Order = -1;
    for (auto* list : {&wheels->Wheels}) (*list)[0].name = "wheel_stock", (*list)[1].name = "wheel_blade";
    // The icons carry these asset names as SOName, which the tab tests compare, while the
    // capitalised Name is the label that the reward test compares.
    signs->CarSigns[0].name = "sign_none";
    signs->CarSigns[1].name = "sign_star";
    lights->Lights[0].name = "neon_none";
    lights->Lights[1].name = "neon_cyan";

    auto movers = std::make_shared<PaintMoverSettingsContainer>();
    MoverSettingsTypePair galaxy;
    galaxy.MoverType = PaintMoverType::Galaxy;
    galaxy.MoverSettings = {true, true, 0, 1, false, 0, 0};
    movers->MoverSettings.push_back(galaxy);
    // Added as the last config file on purpose: the test without mover settings removes it again
    // with pop_back().
    holder->_configFiles.push_back(movers);

    makeGarage(false);
    auto& panel = garage->_customization->gameObject();
    custom = garage->_customization.get();
    // The icons' parent must itself sit under the object with the ScrollRect, because the screen
    // finds its scroller one level above _iconsGOParent.
    auto& list = child(panel, "List");
    customScroll = &list.addComponent<engine::ScrollRect>();
    auto& parent = child(list, "Icons");
    iconsRect = &parent.addComponent<engine::RectTransform>();
    custom->_iconsGOParent = &parent;
    custom->_applyButton = &button(panel, "Apply");
    custom->_buyButton = &buyButton(panel, "Buy");
    custom->_publicTuneBuyNote = &child(panel, "Note");
    custom->SelectionButtonsBackground = &child(panel, "Backdrop");
    // The tabs are pushed in CustomizationType order, so a tab's position is its kind number. "On"
    // has to be created before "Off", since child 0 is taken as the look of the current tab.
    for (int t = 0; t < 5; ++t) {
      auto& b = button(panel, "Tab");
      child(b.gameObject(), "On");
      child(b.gameObject(), "Off");
      custom->_toggles.push_back(&b.gameObject());
    }
    garage->Init();
    engine.runFrame();
  }

  // The lookup uses at(), so an index outside the kind's icons throws instead of reading past the
  // end.
  CustomizationIcon* iconOf(Kind kind, int k) { return custom->IconsOf(kind).at(static_cast<std::size_t>(k)); }
  // Here p counts the car's own paints, not the common decal list. The same decal has a separate
  // icon for each car that carries it.
  CustomizationIcon* decalOf(int car, int p) {
    return custom->CarDecalIcons(cars->Cars[static_cast<std::size_t>(car)]).at(static_cast<std::size_t>(p));
  }
  // Opens the icon's tab first, because icons of other tabs are not shown, and then checks that
  // the icon is really visible, so a hidden decal cannot be clicked by mistake. A failed ASSERT
  // leaves only this helper; the calling test goes on.
  void click(CustomizationIcon* icon) {
    custom->SwitchToggle(static_cast<int>(icon->CustomizationType));
    ASSERT_TRUE(icon->gameObject().activeInHierarchy()) << icon->SOName;
    icon->Button->click();
  }
  // Asked from the garage on each call, so after SelectAndShowCar it gives the model of the car
  // now shown. A part pointer kept from before belongs to the previous model.
  engine::GameObject& model() { return *garage->CarObject(); }
  engine::Transform* partOf(PartKey key) { return model().getComponent<PartFinder>()->GetPartInfo(key).Part; }
  std::shared_ptr<engine::Material> body() {
    return partOf(PartKey::colors)->gameObject().getComponent<engine::MeshRenderer>()->sharedMaterial();
  }
  bool applyShown() { return shown(custom->_applyButton); }
  bool buyShown() { return shown(custom->_buyButton); }
  int price() { return custom->GetBuyButtonLogic()->GetPrice(); }
  // Returns the asset names in sibling order, which is the order on screen, and skips inactive
  // icons. Each active child must carry a CustomizationIcon, as the result is used without a
  // check.
  std::vector<std::string> shownIcons() {
    std::vector<std::string> out;
    for (engine::Transform* t : custom->_iconsGOParent->transform().children())
      if (t->gameObject().activeSelf()) out.push_back(t->gameObject().getComponent<CustomizationIcon>()->SOName);
    return out;
  }
  // Hidden siblings are counted too, so 0 means first among all icons and not merely first among
  // the visible ones.
  static int siblingIndex(const CustomizationIcon& icon) {
    const auto& all = icon.transform().parent()->children();
    return static_cast<int>(std::find(all.begin(), all.end(), &icon.transform()) - all.begin());
  }
  // Refreshes the member from the wallet and returns a reference to it. Callers copy the result
  // into an int; a reference kept as "before" would change with the next call.
  int& bucks() { return bucks_ = wallet->GetBucks(); }

  PaintsContainer* paints = nullptr;
  ColorsContainer* decals = nullptr;
  LightsContainer* lights = nullptr;
  WheelsContainer* wheels = nullptr;
  SignsContainer* signs = nullptr;
  GarageCustomization* custom = nullptr;
  engine::ScrollRect* customScroll = nullptr;
  engine::RectTransform* iconsRect = nullptr;
  int bucks_ = 0;
};

// With nothing stored for the starter car, each kind must fall back to its default, and the
// fallback has to agree in all places: the marks, the car record and the model.
TEST_F(CustomizationTest, ACarNeverDressedShowsItsDefaultsOnTheModelTheMarksAndTheCarRecord) {
  ASSERT_EQ(garage->CurrentCar, &cars->Cars[kStarter]);
  ASSERT_EQ(garage->AppliedCar, garage->CurrentCar);
  // One decal icon per paint of every car: the list was rebuilt from the cars.
  std::size_t paintsOfAllCars = 0;
  // Counts every paint of every car, so a decal shared by several cars counts once for each of
  // them.
  for (const Car& c : cars->Cars) paintsOfAllCars += c.Paints.size();
  EXPECT_EQ(decals->Colors.size(), paintsOfAllCars);
  EXPECT_EQ(custom->IconsOf(Kind::Color).size(), paintsOfAllCars);
  // Marks: the default colour (red, 1), the car's first paint, item 0 of the rest.
  struct Case {
    Kind kind;
    CustomizationIcon* applied;
  } cases[] = {{Kind::Paint, iconOf(Kind::Paint, 1)}, {Kind::Color, decalOf(kStarter, 0)},
               {Kind::Neon, iconOf(Kind::Neon, 0)},   {Kind::Wheels, iconOf(Kind::Wheels, 0)},
               {Kind::Sign, iconOf(Kind::Sign, 0)}};
  for (const auto& c : cases)
    for (CustomizationIcon* icon : custom->IconsOf(c.kind)) {
      // Comparing all icons of the kind, not just the expected one, proves that exactly one is
      // marked as applied and that the same one is highlighted.
      EXPECT_EQ(icon->Applied(), icon == c.applied) << ToString(c.kind) << " " << icon->SOName;
      EXPECT_EQ(icon->Highlighted(), icon == c.applied) << ToString(c.kind) << " " << icon->SOName;
    }
  EXPECT_EQ(bus().CarColor, kRed);
  EXPECT_EQ(bus().CarSpecularColor, (engine::Color{0.5f, 0, 0, 1}));
  EXPECT_EQ(bus().CarMaterial.path, "materials/decal_plain.mat");
  EXPECT_EQ(bus().Shadow, engine::Color::black());
  EXPECT_EQ(bus().LeftWheel.path, "prefabs/wheels/stock_L.prefab");
  EXPECT_TRUE(bus().Sign.path.empty());
  // The model: the decal in red on a copy, no glow, no sign, stock wheels.
  engine.runFrame();
  EXPECT_EQ(body()->name(), "decal_plain");
  // The name is the shared decal's but the object differs, so colouring the body cannot leak into
  // other users of that material.
  EXPECT_NE(body(), engine::AssetTable::resolveAs<engine::Material>("materials/decal_plain.mat", "decal_plain-guid"));
  EXPECT_EQ(body()->getColor("_Color"), kRed);
  EXPECT_FALSE(partOf(PartKey::lights)->gameObject().getComponent<engine::DecalProjector>()->enabled());
  EXPECT_EQ(partOf(PartKey::signs)->childCount(), 0);
  EXPECT_EQ(partOf(PartKey::wheels)->child(1)->gameObject().name(), "stock_R");
}

// Each row previews another item and then the tested one, because clicking an icon that is already
// highlighted does nothing. For the default colour, 2 is clicked first so that the click on 1
// counts. The starter is the applied car, Delta is owned but not applied, and Bravo is not bought.
TEST_F(CustomizationTest, TheSelectionButtonsFollowTheKindTheItemTheCarAndTheAppliedItem) {
  struct Case {
    const char* what;
    int car;
    Kind kind;
    int item;   // in the kind's icons; decals: the car's paint
    int other;  // previewed first
    bool apply, buy;
    int price;
  } cases[] = {
      {"another colour: Buy at 0", kStarter, Kind::Paint, 2, 0, false, true, 0},
      {"the default colour counts as applied", kStarter, Kind::Paint, 1, 2, false, false, 0},
      {"a priced decal", kStarter, Kind::Color, 1, 0, false, true, 100},
      {"the applied decal", kStarter, Kind::Color, 0, 1, false, false, 0},
      {"another neon: Buy at 0 whatever its price", kStarter, Kind::Neon, 1, 0, false, true, 0},
      {"priced wheels apply at once", kStarter, Kind::Wheels, 1, 0, true, false, 0},
      {"a priced sign applies at once", kStarter, Kind::Sign, 1, 2, true, false, 0},
      {"an owned car not applied", kDelta, Kind::Wheels, 1, 0, true, false, 0},
      {"a free decal on an owned car", kDelta, Kind::Color, 0, 1, false, false, 0},
      {"a car not bought: preview only", kBravo, Kind::Wheels, 1, 0, false, false, 0},
      {"a car not bought: no Buy either", kBravo, Kind::Color, 1, 0, false, false, 0},
  };
  for (const auto& c : cases) {
    garage->SelectAndShowCar(c.car);
    CustomizationIcon* other = c.kind == Kind::Color ? decalOf(c.car, c.other) : iconOf(c.kind, c.other);
    CustomizationIcon* icon = c.kind == Kind::Color ? decalOf(c.car, c.item) : iconOf(c.kind, c.item);
    click(other);  // something else previewed first
    click(icon);
    EXPECT_EQ(applyShown(), c.apply) << c.what;
    EXPECT_EQ(buyShown(), c.buy) << c.what;
    if (c.buy) EXPECT_EQ(price(), c.price) << c.what;
    EXPECT_FALSE(shown(custom->_publicTuneBuyNote)) << c.what;
    EXPECT_TRUE(icon->Highlighted()) << c.what;
    // No button on an owned car means the item is the applied one, and its click must move it to
    // the front. On Bravo both buttons are hidden for a mere preview, so the position is not
    // checked there.
    if (!c.apply && !c.buy && PlayerInventory::IsCarAvaliable(cars->Cars[static_cast<std::size_t>(c.car)]))
      EXPECT_EQ(siblingIndex(*icon), 0) << c.what << ": the applied item goes first";
  }
}

TEST_F(CustomizationTest, ClickingTheHighlightedIconChangesNothing) {
  click(iconOf(Kind::Wheels, 1));
  const int children = partOf(PartKey::wheels)->childCount();
  // Pressed directly instead of through click(), which would switch the tab again; only the
  // repeated press itself can then change anything.
  iconOf(Kind::Wheels, 1)->Button->click();
  EXPECT_EQ(partOf(PartKey::wheels)->childCount(), children) << "no second preview";
  EXPECT_TRUE(applyShown());
}

TEST_F(CustomizationTest, ApplyStoresTheChoiceAndWritesTheCarRecordOnlyForTheAppliedCar) {
  struct Case {
    Kind kind;
    int item;
    TuneType slot;
    int stored;
  } cases[] = {{Kind::Wheels, 1, TuneType::Wheels, 1}, {Kind::Sign, 2, TuneType::Sign, 2}};
  // Delta has to come before the starter. Applying on the starter writes the blade wheels into the
  // car record, after which the check that Delta leaves the record without them could no longer
  // hold.
  for (int car : {kDelta, kStarter})
    for (const auto& c : cases) {
      garage->SelectAndShowCar(car);
      const CarBus before = bus();
      click(iconOf(c.kind, c.item));
      custom->ApplyCustomization();
      // Stored tunes are keyed by the car's ID, not by its position in the car list.
      EXPECT_EQ(PlayerInventory::GetCarTune(cars->Cars[static_cast<std::size_t>(car)].ID, c.slot), c.stored) << car;
      EXPECT_TRUE(iconOf(c.kind, c.item)->Applied());
      EXPECT_FALSE(applyShown());
      const bool applied = car == kStarter;
      if (c.kind == Kind::Wheels) EXPECT_EQ(bus().LeftWheel.path == "prefabs/wheels/blade_L.prefab", applied) << car;
      if (c.kind == Kind::Sign) EXPECT_EQ(bus().Sign.path == "prefabs/signs/bolt.prefab", applied) << car;
      if (!applied) EXPECT_EQ(bus().LeftWheel.path, before.LeftWheel.path);
    }
  // The stored look comes back when the car is shown again.
  garage->SelectAndShowCar(kDelta);
  EXPECT_TRUE(iconOf(Kind::Wheels, 1)->Applied());
  EXPECT_TRUE(iconOf(Kind::Sign, 2)->Applied());
}

TEST_F(CustomizationTest, BodyColourAndNeonAreBoughtForNothingAndNeverOwned) {
  const int before = bucks();
  // Neon item 1 is priced at 300 in the list, yet the purchase must leave the balance alone. It is
  // stored as the car's choice without becoming owned, so its tune id "2_1" (kind 2, item 1) stays
  // unbought.
  click(iconOf(Kind::Neon, 1));
  custom->BuyCustomization();
  EXPECT_EQ(bucks(), before);
  EXPECT_EQ(PlayerInventory::GetCarTune(cars->Cars[kStarter].ID, TuneType::Neon), 1);
  EXPECT_EQ(bus().Shadow, kCyan);
  EXPECT_FALSE(PlayerInventory::IsTuneBought("2_1"));
  click(iconOf(Kind::Paint, 2));
  custom->BuyCustomization();
  EXPECT_EQ(PlayerInventory::GetCarTune(cars->Cars[kStarter].ID, TuneType::Color), 2);
  EXPECT_EQ(bus().CarColor, kBlue);
  EXPECT_EQ(bucks(), before);
}

// Flames is kind 1, item 1, so the purchase takes 100 Bucks, records "1_1" as owned by the player
// and stores 1 as the starter's decal. Ownership is shared between cars, but the stored choice
// belongs to the one car.
TEST_F(CustomizationTest, BuyingADecalTakesItsPriceOwnsItForEveryCarAndApplies) {
  const int before = bucks();
  click(decalOf(kStarter, 1));
  custom->BuyCustomization();
  EXPECT_EQ(bucks(), before - 100);
  EXPECT_TRUE(PlayerInventory::IsTuneBought("1_1"));
  EXPECT_EQ(PlayerInventory::GetCarTune(cars->Cars[kStarter].ID, TuneType::Decal), 1);
  EXPECT_EQ(bus().CarMaterial.path, "materials/decal_flames.mat");
  // Every car's flames icon opens at once.
  for (int car : {kAlpha, kDelta, kStarter}) EXPECT_FALSE(decalOf(car, 1)->Locked()) << car;
  EXPECT_TRUE(decalOf(kAlpha, 2)->Locked()) << "stripes stay locked";
  // On another car it is offered to apply, not to buy again.
  garage->SelectAndShowCar(kDelta);
  click(decalOf(kDelta, 1));
  EXPECT_TRUE(applyShown());
  EXPECT_FALSE(buyShown());
}

TEST_F(CustomizationTest, APurchaseWithoutTheMoneyOrWithoutATuneIdChangesNothing) {
  decals->CommonPaints[1].Price = 100000;
  custom->ResetLocks();
  click(decalOf(kStarter, 1));
  // The icon keeps its own price, so changing the list is not enough. Flames is already
  // highlighted at this point, and the Buy button takes its price on selection, so plain is
  // clicked in between to make the second click on flames count.
  decalOf(kStarter, 1)->Price = 100000;
  click(decalOf(kStarter, 0));
  click(decalOf(kStarter, 1));
  const int before = bucks();
  custom->BuyCustomization();
  EXPECT_TRUE(MessagePanel::Instance->gameObject().activeSelf()) << "the not-enough-money panel";
  EXPECT_EQ(bucks(), before);
  EXPECT_FALSE(PlayerInventory::IsTuneBought("1_1"));
  // -1 means that nothing is stored for this slot, so the refused purchase did not apply the decal
  // either.
  EXPECT_EQ(PlayerInventory::GetCarTune(cars->Cars[kStarter].ID, TuneType::Decal), -1);
  // A decal whose name is in no list cannot be owned: refused before anything is taken.
  CustomizationIcon* icon = decalOf(kStarter, 1);
  // Under a name its list does not know, the icon gets index -1 and so no valid tune id. The price
  // of 10 is affordable, which leaves the name as the only ground for refusal. The icon and price
  // are set by hand because no click selects them here.
  icon->SOName = "decal_missing";
  icon->Price = 10;
  custom->CurrentIcon = icon;
  custom->GetBuyButtonLogic()->SetSelectedPrice(Currency::Bucks, 10);
  custom->BuyCustomization();
  EXPECT_EQ(bucks(), before);
  EXPECT_EQ(PlayerInventory::BoughtCommonTunes()[0].find('1'), std::string::npos);
}

TEST_F(CustomizationTest, EachTabListsOwnedAndFreeItemsFirstByOrderAndTheHighlightedOneFirst) {
  // Decals of Alpha: plain (free), flames (priced), stripes hidden until owned.
  garage->SelectAndShowCar(kAlpha);
  custom->SwitchToggle(1);
  EXPECT_EQ(shownIcons(), (std::vector<std::string>{"decal_plain", "decal_flames"}));
  // Owning stripes does two things at the next listing: it lifts the hiding, and it moves stripes
  // into the owned group, ahead of flames, which still has to be paid for.
  PlayerInventory::BuyTune("1_2");
  custom->SwitchToggle(1);
  EXPECT_EQ(shownIcons(), (std::vector<std::string>{"decal_plain", "decal_stripes", "decal_flames"}));
  // Starter does not carry stripes: never listed there.
  garage->SelectAndShowCar(kStarter);
  custom->SwitchToggle(1);
  EXPECT_EQ(shownIcons(), (std::vector<std::string>{"decal_plain", "decal_flames"}));
  // Signs: the free one first, then by Order; the highlighted one first.
  custom->SwitchToggle(4);
  // "No sign" leads only because it is highlighted; by Order alone Bolt, with -1, would come
  // before it. Once Star is highlighted below, Bolt does precede it.
  EXPECT_EQ(shownIcons(), (std::vector<std::string>{"sign_none", "sign_bolt", "sign_star"}));
  click(iconOf(Kind::Sign, 1));
  custom->SwitchToggle(4);
  EXPECT_EQ(shownIcons(), (std::vector<std::string>{"sign_star", "sign_bolt", "sign_none"})) << "the previewed one first";
  // Listing a tab also returns the icon strip to its start.
  EXPECT_EQ(iconsRect->anchoredPosition, (engine::Vector2{0, 0}));
  // Tabs: the current one shows child 0 and cannot be pressed.
  for (int t = 0; t < 5; ++t) {
    EXPECT_EQ(custom->_toggles[static_cast<std::size_t>(t)]->transform().child(0)->gameObject().activeSelf(), t == 4);
    EXPECT_EQ(custom->_toggles[static_cast<std::size_t>(t)]->getComponent<engine::Button>()->interactable(), t != 4);
  }
}

TEST_F(CustomizationTest, LocksAndPriceBadgesFollowTheKindAndOwnership) {
  struct Case {
    const char* what;
    CustomizationIcon* icon;
    bool locked;
    const char* bucksText;  // "" when the Bucks badge is off
    const char* goldText;
  } cases[] = {
      {"a free decal", decalOf(kAlpha, 0), false, "", ""},
      {"a priced decal in Bucks", decalOf(kAlpha, 1), true, "100", ""},
      {"a priced decal in Gold", decalOf(kAlpha, 2), true, "", "40"},
      {"priced wheels show no lock", iconOf(Kind::Wheels, 1), false, "", ""},
      {"a sign in Nuts keeps its lock, on the Bucks badge, shortened", iconOf(Kind::Sign, 1), true, "15K", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.icon->Locked(), c.locked) << c.what;
    // The text counts only while its badge is enabled, so leftover text on a switched-off badge
    // does not matter.
    EXPECT_EQ(c.icon->BucksText->enabled() ? c.icon->BucksText->text : "", c.bucksText) << c.what;
    EXPECT_EQ(c.icon->GoldText->enabled() ? c.icon->GoldText->text : "", c.goldText) << c.what;
    // The first character of an empty expectation is the terminating zero, so this reads as "the
    // icon is on exactly when a Bucks text is expected".
    EXPECT_EQ(c.icon->BucksIcon->enabled(), *c.bucksText != 0) << c.what;
  }
  // Re-evaluated: signs open whatever their state; a decal granted elsewhere opens on every car.
  PlayerInventory::BuyTune("1_2");
  // The grant above goes straight to the inventory, so the icons need this call to catch up. Star
  // opens here although it was never bought, while flames, still unowned, stays locked.
  custom->ResetLocks();
  EXPECT_FALSE(iconOf(Kind::Sign, 1)->Locked());
  EXPECT_FALSE(decalOf(kAlpha, 2)->Locked());
  EXPECT_FALSE(decalOf(kEcho, 2)->Locked());
  EXPECT_TRUE(decalOf(kAlpha, 1)->Locked());
}

// An id is the kind number, an underscore and the item's list position, so "4_2" is the third
// sign. The empty results cover an index past the end, a negative one, a body colour, a kind that
// is no number and an id without an index.
TEST_F(CustomizationTest, RewardsFindTheirIconByTuneIdAndOutsideIdsFindNothing) {
  struct Case {
    const char* id;
    const char* label;  // nullptr: nothing
  } cases[] = {{"3_1", "Blade"}, {"4_2", "Bolt"}, {"1_1", "Flames"}, {"3_9", nullptr}, {"1_-1", nullptr},
               {"0_1", nullptr}, {"x_1", nullptr}, {"4", nullptr}};
  for (const auto& c : cases) {
    CustomizationIcon* icon = custom->GetCustomizationIcon(c.id);
    if (!c.label) {
      EXPECT_EQ(icon, nullptr) << c.id;
    } else {
      ASSERT_NE(icon, nullptr) << c.id;
      EXPECT_EQ(icon->NameText(), c.label) << c.id;
    }
  }
  // Unlocking a decal's icon opens all cars' icons of it.
  PlayerInventory::BuyTune("1_1");
  // The id names a decal, not a car, so the lookup returns one of several flames icons. Unlocking
  // through that one must reach the icons of the other cars too.
  custom->UnlockIconIfFreeOrBought(*custom->GetCustomizationIcon("1_1"));
  for (int car : {kAlpha, kEcho, kStarter}) EXPECT_FALSE(decalOf(car, 1)->Locked()) << car;
}

TEST_F(CustomizationTest, StoredLooksOutsideTheirListsGiveTheDefaults) {
  const int id = cars->Cars[kDelta].ID;
  // These three values lie far past the ends of their lists, which hold two wheels and three
  // signs, for example. Showing the car must replace them with defaults and not index with them.
  PlayerInventory::SetCarTune(id, TuneType::Wheels, 40);
  PlayerInventory::SetCarTune(id, TuneType::Sign, 4000);
  PlayerInventory::SetCarTune(id, TuneType::Color, 77);
  PlayerInventory::SetCarTune(id, TuneType::Decal, 2);  // stripes: Delta carries it, as its paint 2
  garage->SelectAndShowCar(kDelta);
  EXPECT_TRUE(iconOf(Kind::Wheels, 0)->Applied());
  EXPECT_TRUE(iconOf(Kind::Sign, 0)->Applied());
  EXPECT_TRUE(iconOf(Kind::Paint, 1)->Applied()) << "the car's default colour";
  EXPECT_TRUE(decalOf(kDelta, 2)->Applied());
  // A saved decal the car does not carry counts as its first paint.
  PlayerInventory::SetCarTune(cars->Cars[kStarter].ID, TuneType::Decal, 2);
  garage->SelectAndShowCar(kStarter);
  EXPECT_TRUE(decalOf(kStarter, 0)->Applied());
  EXPECT_EQ(bus().CarMaterial.path, "materials/decal_plain.mat");
}

// Each click also switches the tab, so after these two the sign tab is current and closing undoes
// the sign alone. The blade wheels stay on the model as an unapplied preview.
TEST_F(CustomizationTest, ResetAndCloseUndoOnlyTheCurrentTabsPreview) {
  click(iconOf(Kind::Wheels, 1));
  click(iconOf(Kind::Sign, 2));
  custom->ClosePanel();
  engine.runFrame();
  EXPECT_EQ(partOf(PartKey::signs)->childCount(), 0) << "the sign preview is undone";
  EXPECT_EQ(partOf(PartKey::wheels)->child(0)->gameObject().name(), "blade_L") << "the wheels preview stays";
  EXPECT_FALSE(custom->gameObject().activeSelf());
  EXPECT_TRUE(iconOf(Kind::Sign, 0)->Applied());
  custom->OpenPanel();
  EXPECT_TRUE(custom->gameObject().activeSelf());
  EXPECT_EQ(custom->_currentPartsIndex, 0);
}

TEST_F(CustomizationTest, WheelAndSignPreviewsKeepTheSlotsAndLeaveOneSign) {
  engine::Transform* wheelsPart = partOf(PartKey::wheels);
  std::vector<engine::Vector3> slots, pivots;
  for (int i = 0; i < 4; ++i) {
    // Positions are taken before the first swap, since the slot objects are replaced by the new
    // wheels and cannot be asked afterwards. The part that holds them stays the same.
    slots.push_back(wheelsPart->child(i)->localPosition());
    pivots.push_back(wheelsPart->child(i)->child(0)->localPosition());
  }
  // Goes to blade, back to stock and to blade again, so offsets that were lost or added up on a
  // swap would show. Both signs are previewed in each round without a frame between them, and
  // still only the last may remain.
  for (int k : {1, 0, 1}) {
    click(iconOf(Kind::Wheels, k));
    click(iconOf(Kind::Sign, 1));
    click(iconOf(Kind::Sign, 2));
  }
  engine.runFrame();
  ASSERT_EQ(wheelsPart->childCount(), 4);
  const char* names[] = {"blade_L", "blade_R", "blade_L", "blade_R"};
  for (int i = 0; i < 4; ++i) {
    engine::Transform* slot = wheelsPart->child(i);
    EXPECT_EQ(slot->gameObject().name(), names[i]);
    EXPECT_EQ(slot->localPosition(), slots[static_cast<std::size_t>(i)]);
    EXPECT_EQ(slot->child(0)->localPosition(), pivots[static_cast<std::size_t>(i)]);
    EXPECT_EQ(slot->child(0)->child(0)->localScale(), (engine::Vector3{0.7f, 0.7f, 0.7f}));
  }
  ASSERT_EQ(partOf(PartKey::signs)->childCount(), 1);
  EXPECT_EQ(partOf(PartKey::signs)->child(0)->gameObject().name(), "bolt");
  click(iconOf(Kind::Sign, 0));
  EXPECT_EQ(partOf(PartKey::signs)->childCount(), 0) << "no sign: the slot is cleared";
}

// The chosen body colour and the colour on the material are separate things: under flames the
// material is white while the choice lives on. Going back to plain must show the latest choice,
// red, and not the blue that was there when flames went on.
TEST_F(CustomizationTest, BodyColoursSurviveDecalChangesAndAWhiteBase) {
  PlayerInventory::BuyTune("1_1");
  click(iconOf(Kind::Paint, 2));  // blue, previewed
  engine.runFrame();
  EXPECT_EQ(body()->getColor("_Color"), kBlue);
  click(decalOf(kStarter, 1));  // flames: white base
  engine.runFrames(2);
  EXPECT_EQ(body()->name(), "decal_flames");
  EXPECT_EQ(body()->getColor("_Color"), kWhite) << "the white base";
  EXPECT_FALSE(engine::AssetTable::resolveAs<engine::Material>("materials/decal_flames.mat", "decal_flames-guid")->hasColor("_Color"))
      << "the shared decal is never written";
  click(iconOf(Kind::Paint, 1));  // red, hidden under white
  engine.runFrames(2);
  EXPECT_EQ(body()->getColor("_Color"), kWhite);
  click(decalOf(kStarter, 0));  // plain: the colours come back
  engine.runFrames(2);
  EXPECT_EQ(body()->name(), "decal_plain");
  EXPECT_EQ(body()->getColor("_Color"), kRed);
  EXPECT_TRUE(model().getComponents<CarPaintMover>().empty());
  // A second round shows that the white base was not taken for the body colour the first time.
  click(decalOf(kStarter, 1));
  engine.runFrames(2);
  click(decalOf(kStarter, 0));
  engine.runFrames(2);
  EXPECT_EQ(body()->getColor("_Color"), kRed) << "again";
}

TEST_F(CustomizationTest, AMoverWithoutAWhiteBaseRestoresNothingWhenRemoved) {
  holder->_configFiles.pop_back();  // no mover settings: both layers still, no white base
  PlayerInventory::BuyTune("1_1");
  click(decalOf(kStarter, 1));
  engine.runFrames(2);
  EXPECT_EQ(body()->getColor("_Color"), kRed);
  // Blue is chosen while the mover is in place. If removing the mover put back colours remembered
  // from its start, the body would turn red again, so blue at the end proves that it restores
  // nothing here.
  click(iconOf(Kind::Paint, 2));  // blue, chosen under the animated decal
  custom->BuyCustomization();
  engine.runFrame();
  click(decalOf(kStarter, 0));
  engine.runFrames(2);
  EXPECT_EQ(body()->getColor("_Color"), kBlue);
  EXPECT_EQ(body()->getTextureOffset("_Layer1Tex"), (engine::Vector2{0, 0}));
}

// The showcase: wheels once, decals in turn in a fixed colour, swinging between the two angles.
TEST_F(CustomizationTest, TheShowcaseCyclesItsDecalsAndSwings) {
  auto& banner = engine::GameObject::create("Banner");
  auto& car = engine::GameObject::createChild(banner, "Car");
  buildModel(car);
  auto& showcase = banner.addComponent<DecalBannerSetup>();
  // The fields are set before the first frame, so the component finds them when it starts. Decals
  // 0 and 2 are used, leaving out the animated one, so their names alternate.
  showcase._car = car.getComponent<PartFinder>();
  showcase._paint = paints->ColorPaints[2];
  showcase._wheels = wheels->Wheels[1];
  showcase._showcaseDecals = {decals->CommonPaints[0], decals->CommonPaints[2]};
  showcase._paintChangeSpeed = 1;
  showcase._rotationSpeed = 12;
  engine.runFrames(2);
  // This local hides the fixture's body() helper, which would read the garage's car and not the
  // banner's model.
  auto* body = car.getComponent<PartFinder>()->GetPartInfo(PartKey::colors).Part->gameObject().getComponent<engine::MeshRenderer>();
  EXPECT_EQ(body->sharedMaterial()->name(), "decal_plain");
  EXPECT_EQ(body->sharedMaterial()->getColor("_Color"), kBlue);
  EXPECT_EQ(car.getComponent<PartFinder>()->GetPartInfo(PartKey::wheels).Part->child(0)->gameObject().name(), "blade_L");
  EXPECT_EQ(car.layer(), DecalBannerSetup::kWaterLayer);
  std::vector<std::string> seen;
  for (int s = 0; s < 3; ++s) {
    // Each batch of 50 frames must contain exactly one change at a change speed of 1. Starting
    // from plain, the three samples are therefore stripes, plain and stripes, which also shows the
    // wrap back to the first decal.
    engine.runFrames(50);
    seen.push_back(body->sharedMaterial()->name());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"decal_stripes", "decal_plain", "decal_stripes"}));
  EXPECT_GE(showcase.CurrentYaw(), -12.0f);
  EXPECT_LE(showcase.CurrentYaw(), 12.0f);
  EXPECT_LT(showcase.CurrentYaw(), 12.0f) << "it swings";
  // Equal angles hold the yaw; no decals schedule nothing.
  showcase._rotationYAngles = {5, 5};
  engine.runFrames(3);
  EXPECT_EQ(showcase.CurrentYaw(), 5.0f);
  showcase._rotateCar = false;
  engine.runFrames(3);
  EXPECT_EQ(showcase.CurrentYaw(), 5.0f);
  auto& empty = engine::GameObject::create("Empty").addComponent<DecalBannerSetup>();
  // This component has a car but no decals, so it must leave the repeating change unscheduled,
  // while the first showcase keeps its own running.
  empty._car = car.getComponent<PartFinder>();
  engine.runFrame();
  EXPECT_FALSE(empty.isInvoking("ChangePaints"));
  EXPECT_TRUE(showcase.isInvoking("ChangePaints"));
}

TEST_F(CustomizationTest, TheBannerTemplateShowsTheFirstCarsDecalsOnItsModel) {
  GarageTemplates::RegisterDecalBanner();
  engine::GameObject* banner = engine::Templates::instantiate(GarageTemplates::kDecalBannerPrefab);
  ASSERT_NE(banner, nullptr);
  engine.runFrame();
  auto* showcase = banner->getComponent<DecalBannerSetup>();
  ASSERT_TRUE(showcase && showcase->_car);
  // Alpha carries plain, flames and stripes, so the list has 1 + 3 = 4 entries and flames occurs
  // twice.
  EXPECT_EQ(showcase->GetDecals().size(), 1u + cars->Cars[0].Paints.size()) << "flames, then Alpha's own";
  auto* renderer = showcase->_car->GetPartInfo(PartKey::colors).Part->gameObject().getComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->sharedMaterial()->name(), "decal_flames");
  // Exactly one mover is expected on the model's root: none would leave the animated decal still,
  // and a second would mean it was set up twice.
  EXPECT_EQ(showcase->_car->gameObject().getComponents<CarPaintMover>().size(), 1u) << "the animated decal moves";
}

}  // namespace
