/*
 * Prepares a known garage world for tests: SetUp loads the configs, wallet and two bought cars,
 * and a test then calls makeGarage for the objects it needs. The make functions build config data
 * whose names, ratings, limits and prices fit together, so changing one often means changing
 * another. The scene pointers stay null until SetUp or makeGarage fills them, and the helpers at
 * the end read the grid through them. Requests sent during setup are cleared, so a test sees only
 * its own.
 */
#pragma once
// Test support for the garage: the game's test fixture (core/startup) with the server client on the
// fake transport, a loaded wallet, the information panel, and a small car list of 26 cars whose
// letters follow their step-0 totals; `makeGarage` builds the garage's objects in code (grid, buttons,
// widget, bars, a stand with a placeholder turned 140 degrees, both filters).
#include <memory>
#include <string>
#include <vector>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/config/SoundsContainer.h"
#include "core/config/UpgradesContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "core/startup/GameTestFixture.h"
#include "core/ui/MessagePanel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "garage/BuyButton.h"
#include "garage/CarCategorySwitcher.h"
#include "garage/CarIcon.h"
#include "garage/CarIconsListSwitcher.h"
#include "garage/CarStatsWidget.h"
#include "garage/CarsGarageLoader.h"
#include "garage/GarageCustomization.h"
#include "garage/GarageTemplates.h"
#include "garage/ImprovementBar.h"
#include "race/run/TrackDataBus.h"

// The enum values are positions in the list makeCars builds, so the two have to be changed
// together.
class GarageTest : public GameTest {
 protected:
  // The cars that matter; every other position up to 23 is a hidden filler nobody owns.
  enum : int { kAlpha = 0, kBravo = 1, kCharlie = 2, kDelta = 3, kEcho = 4, kSecret = 5, kFoxtrot = 6, kStarter = 24, kRusty = 25 };

  void SetUp() override {
    GameTest::SetUp();
    makeClient();
    cars = makeCars();
    upgrades = makeUpgrades();
    auto ui = std::make_shared<InterfaceConfig>();
    // A and X get no colour on purpose of the data: Foxtrot is the listed car whose letter has no
    // pair.
    for (auto [letter, color] : {std::pair{CarRatingLetter::C, engine::Color{0, 1, 0, 1}}, {CarRatingLetter::B, {0, 0, 1, 1}},
                                 {CarRatingLetter::S, {1, 0, 0, 1}}})
      ui->ClassColorPairs.push_back({letter, color});
    // Epic alone is enough, since car() gives that rarity to each car.
    ui->RarityColorPairs.push_back({ObjectRarity::Epic, {{1, 0, 1, 1}, {0.5f, 0, 0.5f, 1}}});
    interfaceConfig = ui;
    // The same shared objects stay in the fixture's fields, so a test can compare against the data
    // it handed over.
    makeConfig({cars, upgrades, ui, makePaints(), makeDecals(), makeLights(), makeWheels(), makeSigns(), makeSounds()});
    engine.runFrame();
    GarageTemplates::RegisterCarIcon();
    {
      engine::ConstructionScope scope;
      MessagePanel::Create(engine::GameObject::create("MessagePanel"));
      wallet = &engine::GameObject::create("Wallet").addComponent<PlayerWallet>();
    }
    // 500 Bucks cover Delta's 150 but not Bravo's 800 or Echo's 12500.
    store().setInt("cur_bucks", 500);
    // The prefs are marked as loaded before the inventory starts from them, and the purchases
    // follow once it has.
    ServerPrefs::PrefsLoaded = true;
    PlayerInventory::InitPrefs();
    PlayerInventory::BuyCar(kDelta);
    PlayerInventory::BuyCar(kRusty);
    engine.runFrames(2);
    // A fatal failure in SetUp keeps the test body from running, so no test works with a wallet
    // that has not loaded.
    ASSERT_TRUE(wallet->IsLoaded());
    // What the purchases queued is sent first and then forgotten; clearing alone could let it turn
    // up in a test's own requests.
    flush();
    fake->clearSent();
  }
  void TearDown() override {
    // Templates go while the base fixture is still up; its own TearDown comes last.
    engine::Templates::clear();
    GameTest::TearDown();
  }

  // Three stats of `perStat` at step 0, each with `steps` steps of 10 more.
  static Car car(std::string name, int perStat, CarClass cls, Currency currency, int price, int order,
                 bool hidden = false, int steps = 3) {
    // The paths below follow the shipped naming, but SetUp registers only the car icon's template,
    // so a test that needs a model must register one.
    Car c;
    c.Name = std::move(name);
    c.Class = cls;
    c.Currency = currency;
    c.Price = price;
    c.Order = order;
    c.Hidden = hidden;
    c.Rarity = ObjectRarity::Epic;
    // The total at step 0: 50 per stat gives 150, 100 gives 300, 200 gives 600 and 300 gives 900.
    c.Rating = perStat * 3;
    c.PlayablePrefab.path = "prefabs/cars/" + c.Name + "_Playable.prefab";
    c.GaragePrefab.path = "prefabs/cars/" + c.Name + "_Garage.prefab";
    // Names from makeDecals; "decal_stripes" is left out, so there is one decal that no car has of
    // its own.
    c.Paints = {{"decal_plain"}, {"decal_flames"}};
    c.DefaultColor = {"color_red"};
    // With perStat 50 and 3 steps each list holds 50, 60 and 70, exactly the C limits in
    // makeUpgrades.
    for (int s = 0; s < steps; ++s)
      for (auto* list : {&c.MaxSpeedSteps, &c.ControlSteps, &c.AccelerationSteps}) list->push_back({perStat + 10 * s, 0});
    return c;
  }
  static std::shared_ptr<CarsContainer> makeCars() {
    auto cc = std::make_shared<CarsContainer>();
    cc->IconPrefab.path = GarageTemplates::kCarIconPrefab;
    // List position and Order differ deliberately in the data: Starter is at 24 with Order -1, and
    // Charlie and Delta tie at 2. Sorting mistakes and mixed-up indexes therefore show.
    cc->Cars = {
        car("Alpha", 50, CarClass::Civilian, Currency::Bucks, 0, 5),       // C, free
        car("Bravo", 50, CarClass::Muscle, Currency::Bucks, 800, 1),       // C, too dear at first
        car("Charlie", 100, CarClass::Supercar, Currency::Gold, 60, 2),    // B, Gold
        car("Delta", 100, CarClass::Civilian, Currency::Bucks, 150, 2),    // B, bought
        car("Echo", 300, CarClass::Hypercar, Currency::Bucks, 12500, 3),   // S
        car("Secret", 50, CarClass::Rally, Currency::Bucks, 0, 0, true),   // C, hidden
        car("Foxtrot", 200, CarClass::Tuning, Currency::Nuts, 40, 4),      // A, Nuts
    };
    // The size before the push is the new car's position, so the fillers are named Filler7 to
    // Filler23 and the next car lands on 24.
    while (cc->Cars.size() < 24)
      cc->Cars.push_back(car("Filler" + std::to_string(cc->Cars.size()), 50, CarClass::Civilian, Currency::Bucks, 0, 9, true));
    cc->Cars.push_back(car("Starter", 50, CarClass::Civilian, Currency::Bucks, 0, -1));  // 24: C, free
    cc->Cars.push_back(car("Rusty", 100, CarClass::Retro, Currency::Bucks, 0, 7, true));  // 25: B, hidden, bought
    // Runs last, when the list is complete.
    cc->CallAwakeLogic();
    return cc;
  }
  // Stat limits: C 50..70, B 100..120, A 200..220, S 300..320, per stat; prices Bucks 2 x rating,
  // Nuts rating / 10.
  static std::shared_ptr<UpgradesContainer> makeUpgrades() {
    auto uc = std::make_shared<UpgradesContainer>();
    // Each minimum is the perStat of that letter's cars, and min + 20 is their third step. X has
    // no entry.
    for (auto [letter, min] : {std::pair{CarRatingLetter::C, 50}, {CarRatingLetter::B, 100}, {CarRatingLetter::A, 200},
                               {CarRatingLetter::S, 300}}) {
      UpgradesContainer::ClassImprovementRestrictions r;
      r.CarClass = letter;
      for (ImproveType t : {ImproveType::Speed, ImproveType::Control, ImproveType::Acceleration})
        r.ImprovementRestrictions.push_back({t, {min, min + 20}});
      uc->ImprovementRestrictions.push_back(r);
    }
    for (auto* prices : {&uc->MaxSpeedPrices, &uc->ControlPrices, &uc->AccelerationPrices}) {
      // A straight line from 0 to 2000 over ratings 0 to 1000: a rating of 300 gives 600 Bucks, or
      // 30 Nuts on the line below.
      prices->BucksPrices = engine::Curve::linear(0, 0, 1000, 2000);
      prices->NutsPrices = engine::Curve::linear(0, 0, 1000, 100);
    }
    // In the order C, B, A, S. A car stays in its range at full upgrades too: a C car goes from
    // 150 to 210, below 249, and an S car from 900 to 960, below 998.
    uc->RatingsInClasses = {{100, 249}, {250, 499}, {500, 749}, {750, 998}};
    return uc;
  }
  static std::shared_ptr<PaintsContainer> makePaints() {
    auto p = std::make_shared<PaintsContainer>();
    p->ColorPaints.resize(3);
    // Position 1, "color_red", is the DefaultColor of the cars, so white at 0 and blue at 2 are
    // both a change from it.
    const char* names[] = {"color_white", "color_red", "color_blue"};
    const engine::Color colors[] = {{1, 1, 1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3; ++i) {
      p->ColorPaints[i].name = names[i];
      p->ColorPaints[i].Color = colors[i];
    }
    return p;
  }
  static std::shared_ptr<ColorsContainer> makeDecals() {
    auto c = std::make_shared<ColorsContainer>();
    c->CommonPaints.resize(3);
    // None is marked Animated here, and the names are what the cars' Paints refer to.
    const char* names[] = {"decal_plain", "decal_flames", "decal_stripes"};
    for (int i = 0; i < 3; ++i) {
      c->CommonPaints[i].name = names[i];
      c->CommonPaints[i].Material.path = std::string("materials/") + names[i] + ".mat";
    }
    return c;
  }
  static std::shared_ptr<LightsContainer> makeLights() {
    auto l = std::make_shared<LightsContainer>();
    l->Lights.resize(2);
    // Black at 0 and cyan at 1, so the two entries are easy to tell apart.
    l->Lights[0].LightMaterial = {0, 0, 0, 1};
    l->Lights[1].LightMaterial = {0, 1, 1, 1};
    return l;
  }
  static std::shared_ptr<WheelsContainer> makeWheels() {
    auto w = std::make_shared<WheelsContainer>();
    // Two sets are the least that lets a test switch wheels; only the left wheel's path is filled
    // in.
    w->Wheels.resize(2);
    w->Wheels[0].LeftWheel.path = "prefabs/wheels/stock_L.prefab";
    w->Wheels[1].LeftWheel.path = "prefabs/wheels/blade_L.prefab";
    return w;
  }
  static std::shared_ptr<SignsContainer> makeSigns() {
    auto s = std::make_shared<SignsContainer>();
    s->CarSigns.resize(2);
    s->CarSigns[0].SignPrefab.path = "prefabs/signs/none.prefab";
    s->CarSigns[1].SignPrefab.path = "prefabs/signs/star.prefab";
    return s;
  }
  static std::shared_ptr<SoundsContainer> makeSounds() {
    auto s = std::make_shared<SoundsContainer>();
    SoundsNamePair upgrades;
    // The name is the key of the pair, with a single clip under it.
    upgrades.Name = "Upgrades";
    upgrades.Clips.resize(1);
    upgrades.Clips[0].path = "audio/upgrade.ogg";
    s->SoundsPair.push_back(upgrades);
    return s;
  }

  engine::GameObject& child(engine::GameObject& parent, const char* name) {
    return engine::GameObject::createChild(parent, name);
  }
  engine::Button& button(engine::GameObject& parent, const char* name) {
    auto& go = child(parent, name);
    go.addComponent<engine::Image>();
    return go.addComponent<engine::Button>();
  }

  // A Buy button with one price badge per currency.
  engine::Button& buyButton(engine::GameObject& parent, const char* name) {
    auto& buy = button(parent, name);
    auto& price = buy.gameObject().addComponent<BuyButton>();
    // Icon and text are pushed together, so one index means the same currency in both lists: 0
    // Gold, 1 Bucks, 2 Nuts. The text hangs under its badge and is hidden with it.
    for (const char* c : {"Gold", "Bucks", "Nuts"}) {
      auto& badge = child(buy.gameObject(), c);
      price._icons.push_back(&badge.addComponent<engine::Image>());
      price._text.push_back(&child(badge, "Price").addComponent<engine::Text>());
    }
    return buy;
  }

  // The garage in code, its Init not run yet.
  CarsGarageLoader& makeGarage(bool withFilters = true) {
    // The scope stays open to the end of the function, so all references are wired before it
    // closes.
    engine::ConstructionScope scope;
    auto& root = engine::GameObject::create("Garage");
    garage = &root.addComponent<CarsGarageLoader>();
    auto& list = child(root, "CarList");
    scroll = &list.addComponent<engine::ScrollRect>();
    grid = &child(list, "Grid");
    gridRect = &grid->addComponent<engine::RectTransform>();
    garage->_gridParent = grid;
    stand = &child(root, "PreviewParent");
    // A turn that is not zero lets a test tell whether a model on the stand took over the
    // placeholder's angle.
    child(*stand, "Placeholder").transform().setLocalEulerAngles({0, 140, 0});
    garage->_carPreviewParent = stand;
    garage->_applyButton = &button(root, "Apply");
    // Apply is the one button wired here. The handler reads the garage field when clicked, not
    // when subscribed.
    garage->_applyButton->onClick().subscribe([this] { garage->ApplyCar(); });
    garage->_buyButton = &buyButton(root, "Buy");
    garage->_upgradeButton = &button(root, "Upgrade");
    auto& widgetGo = child(root, "Widget");
    widget = &widgetGo.addComponent<CarStatsWidget>();
    widget->_nameText = &child(widgetGo, "Name").addComponent<engine::Text>();
    widget->_ratingText = &child(widgetGo, "Rating").addComponent<engine::Text>();
    widget->_classText = &child(widgetGo, "Class").addComponent<engine::Text>();
    widget->_typeText = &child(widgetGo, "Type").addComponent<engine::Text>();
    widget->_rarityText = &child(widgetGo, "Rarity").addComponent<engine::Text>();
    widget->_carClassColors = {&child(widgetGo, "ClassColor").addComponent<engine::Image>()};
    widget->_carRarirtyColors = {&child(widgetGo, "RarityColor").addComponent<engine::Image>()};
    garage->_widget = widget;
    // One bar per stat, pushed in the order Speed, Control, Acceleration.
    for (ImproveType t : {ImproveType::Speed, ImproveType::Control, ImproveType::Acceleration}) {
      auto& go = child(root, "Bar");
      auto& bar = go.addComponent<VisualImprovementBar>();
      bar._improveType = t;
      bar._fill = &child(go, "Fill").addComponent<engine::Image>();
      bar._ratingTxt = &child(go, "Rating").addComponent<engine::Text>();
      garage->_imprBars.push_back(&bar);
    }
    auto& customization = child(root, "Customization");
    garage->_customization = &customization.addComponent<GarageCustomization>();
    // Without filters, letters and classes stay null and the loader's two switcher fields are not
    // set.
    if (withFilters) {
      letters = &child(root, "Letters").addComponent<CarIconsListSwitcher>();
      // Toggles and buttons are pushed in pairs, so index 0 is "all" in both lists and index 5 is
      // "B".
      for (const char* name : {"all", "X", "S", "A", "B", "C"}) {
        auto& b = button(letters->gameObject(), name);
        child(b.gameObject(), "Selected");
        child(b.gameObject(), "Unselected");
        letters->_toggles.push_back(&b.gameObject());
        letters->_buttons.push_back(&b);
      }
      classes = &child(root, "Classes").addComponent<CarCategorySwitcher>();
      // Walks the enum from 0 up to and including Rally, so a class placed after Rally would get
      // no button.
      for (int c = 0; c <= static_cast<int>(CarClass::Rally); ++c) {
        auto& b = button(classes->gameObject(), ToString(static_cast<CarClass>(c)));
        child(child(b.gameObject(), "Selected"), "Label").addComponent<engine::Text>();
        child(b.gameObject(), "Unselected");
        auto& toggle = b.gameObject().addComponent<CarCategoryToggle>();
        toggle.Category = static_cast<CarClass>(c);
        toggle.btn = &b;
      }
      garage->_iconsSwitcher = letters;
      garage->_iconsCtgSwitcher = classes;
    }
    return *garage;
  }

  // Indexed by the car's position in the list, not by its place in the grid; at() throws when the
  // icon does not exist.
  CarIcon& icon(int carIndex) { return *garage->Icons().at(static_cast<std::size_t>(carIndex)); }
  // An unset reference counts as not shown. Only the object's own flag is read, so a shown child
  // of a hidden lock still gives true.
  bool shown(const engine::Ptr<engine::GameObject>& go) const { return go && go->activeSelf(); }
  template <class C>
  bool shown(const engine::Ptr<C>& c) const {
    return c && c->gameObject().activeSelf();
  }
  // The cars of the grid's shown icons, in grid order.
  std::vector<std::string> shownOrder() const {
    std::vector<std::string> out;
    // Follows the order of the grid's children, so it shows the result of sorting as well as
    // filtering.
    for (engine::Transform* t : grid->transform().children())
      if (t->gameObject().activeSelf()) out.push_back(t->gameObject().name());
    return out;
  }
  // Refers to the shared bus itself, not a copy, so a held reference sees later changes.
  const CarBus& bus() const { return TrackDataBus::Instance().Data.CarBus; }

  std::shared_ptr<CarsContainer> cars;
  std::shared_ptr<UpgradesContainer> upgrades;
  std::shared_ptr<InterfaceConfig> interfaceConfig;
  // Plain pointers that own nothing: SetUp fills the wallet, makeGarage the others, and they are
  // valid only while the scene's objects live.
  PlayerWallet* wallet = nullptr;
  CarsGarageLoader* garage = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::GameObject* grid = nullptr;
  engine::RectTransform* gridRect = nullptr;
  engine::GameObject* stand = nullptr;
  CarStatsWidget* widget = nullptr;
  CarIconsListSwitcher* letters = nullptr;
  CarCategorySwitcher* classes = nullptr;
};
