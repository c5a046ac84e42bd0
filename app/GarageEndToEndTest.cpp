// The garage against the gameserver executable on loopback, pressed through the UI driver: the starter
// car of a new player, a purchase refused and one paid for, an upgrade, Apply; then a second login from
// an empty device store finds all of it, and the next run's car is set up at its upgraded total.
#include <optional>
#include <string>

#include "app/LoopbackAppTest.h"
#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerScript.h"
#include "core/ui/MessagePanel.h"
#include "engine/ui/UiDriver.h"
#include "garage/CarsGarageLoader.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "garage/BuyButton.h"
#include "garage/PartFinder.h"
#include "garage/CustomizationIcon.h"
#include "garage/GarageCustomization.h"
#include "core/config/CarParts.h"
#include "garage/ImprovementTracker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/TrackDataBus.h"
#include "server/Store.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {

constexpr int kCourierVan = 2;  // 800 Bucks
constexpr int kSummit = 16;     // 20,000 Bucks

class GarageEndToEndTest : public LoopbackAppTest {
 protected:
  void toMenu(const std::string& name) {
    LoopbackAppTest::toMenu("garage-device", name, "device");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CarsGarageLoader::Instance);
  }
  bool press(const std::string& path) {
    const bool pressed = engine::ui::click(path);
    for (int i = 0; i < 2; ++i) app->RunFrame();
    return pressed;
  }
  static std::string icon(int car) {
    return std::string(Scenes::kGarageGrid) + "/" + ConfigContainer::GetConfigFile<CarsContainer>()->Cars[car].Name;
  }
  // What the server holds of the player: profile values, then per-car records.
  server::Pairs everything() {
    server::Store db(server.dbPath);
    server::Pairs all = db.profile(ServerScript::PlayerID);
    for (auto& p : db.cars(ServerScript::PlayerID)) all.push_back(p);
    return all;
  }
  std::optional<std::string> stored(const std::string& key) {
    for (const auto& [k, v] : everything())
      if (k == key) return v;
    return std::nullopt;
  }

  // What a track scene holds of the car (a spawn point and the set-up with its controls); the car set-up
  // spawns the run record's car. Track scenes come with the run's screens.
  void spawnRunCar() {
    {
      engine::ConstructionScope scope;
      auto& spawn = engine::GameObject::create("Spawn");
      spawn.transform().setPosition({0, 0.7f, 0});
      spawn.addComponent<SpawnpointInjecter>();
      auto& hud = engine::GameObject::create("HUD");
      auto& setup = engine::GameObject::create("PlayerSetup").addComponent<PlayerSetup>();
      setup._steeringSlider = &engine::GameObject::createChild(hud, "SteeringSlider").addComponent<engine::Slider>();
      setup._steeringButtons = {&engine::GameObject::createChild(hud, "Left"), &engine::GameObject::createChild(hud, "Right")};
      setup._brakesButton = &engine::GameObject::createChild(hud, "Brake").addComponent<engine::RectTransform>();
      setup._speedText = &engine::GameObject::createChild(hud, "Speed").addComponent<engine::Text>();
    }
    for (int i = 0; i < 3; ++i) app->RunFrame();
  }
};

}  // namespace

TEST_F(GarageEndToEndTest, APurchaseUpgradeAndApplyComeBackOnTheNextDeviceAndDriveTheNextRun) {
  toMenu("first.json");
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  auto& cars = ConfigContainer::GetConfigFile<CarsContainer>()->Cars;
  ASSERT_EQ(garage->AppliedCar, &cars[CarsGarageLoader::kDefaultLastCar]);
  EXPECT_EQ(stored("car"), "24");

  // Too dear: the panel says so, and nothing reaches the server.
  ASSERT_TRUE(press(Scenes::kGarageTab));
  ASSERT_TRUE(press(icon(kSummit)));
  const server::Pairs before = everything();
  const int bucks = PlayerWallet::Instance->GetBucks();
  ASSERT_LT(bucks, cars[kSummit].Price);
  ASSERT_TRUE(engine::ui::click(Scenes::kGarageBuy));
  EXPECT_TRUE(MessagePanel::Instance->_canvas->enabled());
  settle();  // the headless player presses the panel's button: the shop's Bucks page
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(PlayerWallet::Instance->GetBucks(), bucks);
  EXPECT_FALSE(PlayerInventory::IsCarBought(kSummit));

  // Funded, the player buys Courier Van, upgrades its speed, applies it and leaves the garage.
  PlayerWallet::Instance->GiveBucks();
  PlayerWallet::Instance->GiveNuts();
  settle();
  ASSERT_TRUE(press(Scenes::kGarageTab));
  ASSERT_TRUE(press(icon(kCourierVan)));
  ASSERT_TRUE(press(Scenes::kGarageBuy));
  EXPECT_TRUE(PlayerInventory::IsCarBought(kCourierVan));
  ASSERT_TRUE(press(Scenes::kGarageUpgrade));
  ASSERT_TRUE(press(std::string(Scenes::kUpgradePage) + "/Speed/Improve/Button"));
  EXPECT_EQ(cars[kCourierVan].CurrMaxSpeedStep, 1);
  const int upgraded = cars[kCourierVan].UpgradedRating;
  EXPECT_GT(upgraded, cars[kCourierVan].MaxSpeedSteps[0].Rating + cars[kCourierVan].ControlSteps[0].Rating +
                          cars[kCourierVan].AccelerationSteps[0].Rating);
  ASSERT_TRUE(press(std::string(Scenes::kUpgradePage) + "/Back"));
  ASSERT_TRUE(press(Scenes::kGarageApply));
  ASSERT_TRUE(press(Scenes::kHomeTab));
  settle();
  EXPECT_EQ(stored("car"), std::to_string(kCourierVan));
  EXPECT_EQ(stored("bought_cars").value_or("").substr(kCourierVan, 1), "1");
  EXPECT_EQ(stored("i" + std::to_string(kCourierVan)),
            std::to_string(ImprovementTracker::SetStep(0, ImproveType::Speed, 1)));

  // A second login from an empty store: owned, upgraded and applied.
  app.reset();
  ProcessState::Reset();
  logs.clear();
  toMenu("second.json");
  garage = CarsGarageLoader::Instance.get();
  auto& again = ConfigContainer::GetConfigFile<CarsContainer>()->Cars;
  EXPECT_TRUE(PlayerInventory::IsCarBought(kCourierVan));
  EXPECT_EQ(again[kCourierVan].CurrMaxSpeedStep, 1);
  EXPECT_EQ(again[kCourierVan].UpgradedRating, upgraded);
  ASSERT_EQ(garage->AppliedCar, &again[kCourierVan]);
  EXPECT_EQ(TrackDataBus::Instance().Data.CarBus.CarRating, upgraded);

  // The car set-up of a run (what a track scene holds: a spawn point and the set-up with its controls)
  // spawns Courier Van with its curves at the upgraded total. Track scenes come with the run's screens.
  spawnRunCar();
  auto* controller = Tarvik::OndrimaVehicleController::Instance.get();
  ASSERT_TRUE(controller && controller->CarConfig);
  const CarBus& bus = TrackDataBus::Instance().Data.CarBus;
  EXPECT_EQ(bus.Name, again[kCourierVan].Name);
  EXPECT_EQ(bus.CarRating, upgraded);
  const CarConfig& config = *controller->CarConfig;
  const float r = static_cast<float>(upgraded);
  EXPECT_FLOAT_EQ(config.MaxSpeed, config.MaxSpeedInitial.evaluate(r));
  EXPECT_FLOAT_EQ(config.Acceleration, config.AccelerationInitial.evaluate(r));
  EXPECT_FLOAT_EQ(config.MaxTurnAngle, config.MaxTurnAngleInitial.evaluate(r));
}

namespace {

// The customization panel against the server: a decal bought, all five kinds applied on the applied
// car and on another one, a purchase without the money; a second device finds the same look and parts.
TEST_F(GarageEndToEndTest, ALookAndItsPartsComeBackOnTheNextDevice) {
  toMenu("first.json");
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  auto& cars = ConfigContainer::GetConfigFile<CarsContainer>()->Cars;
  const int starter = CarsGarageLoader::kDefaultLastCar;
  ASSERT_EQ(garage->AppliedCar, &cars[starter]);
  PlayerWallet::Instance->GiveBucks();
  settle();
  ASSERT_TRUE(press(Scenes::kGarageTab));
  ASSERT_TRUE(press(std::string(Scenes::kGaragePage) + "/CustomizeButton"));
  GarageCustomization* custom = GarageCustomization::Instance.get();
  ASSERT_TRUE(custom && custom->gameObject().activeInHierarchy());
  auto pick = [&](CustomizationIcon* icon) {
    ASSERT_NE(icon, nullptr);
    custom->SwitchToggle(static_cast<int>(icon->CustomizationType));
    ASSERT_TRUE(icon->Button->click()) << icon->SOName;
    for (int i = 0; i < 2; ++i) app->RunFrame();
  };
  auto kindIcon = [&](CustomizationType kind, int k) { return custom->IconsOf(kind).at(static_cast<std::size_t>(k)); };

  // The starter's second paint, stripes (decal 0 of the common list, 700 Bucks).
  const int bucks = PlayerWallet::Instance->GetBucks();
  pick(custom->CarDecalIcons(cars[starter]).at(1));
  ASSERT_TRUE(custom->GetApplyButton() && !custom->GetApplyButton()->gameObject().activeSelf());
  custom->BuyCustomization();
  EXPECT_EQ(PlayerWallet::Instance->GetBucks(), bucks - 700);
  EXPECT_TRUE(PlayerInventory::IsTuneBought("1_0"));
  // The four other kinds on the applied car.
  pick(kindIcon(CustomizationType::Paint, 3));
  custom->BuyCustomization();
  pick(kindIcon(CustomizationType::Neon, 2));
  custom->BuyCustomization();
  pick(kindIcon(CustomizationType::Wheels, 1));
  custom->ApplyCustomization();
  pick(kindIcon(CustomizationType::Sign, 1));
  custom->ApplyCustomization();
  const CarBus applied = TrackDataBus::Instance().Data.CarBus;
  EXPECT_EQ(applied.CarMaterial.path, "materials/decals/decal_stripes.mat");
  EXPECT_EQ(applied.LeftWheel.path, ConfigContainer::GetConfigFile<WheelsContainer>()->Wheels[1].LeftWheel.path);
  EXPECT_EQ(applied.Sign.path, ConfigContainer::GetConfigFile<SignsContainer>()->CarSigns[1].SignPrefab.path);
  EXPECT_EQ(applied.CarColor, ConfigContainer::GetConfigFile<PaintsContainer>()->ColorPaints[3].Color);
  EXPECT_EQ(applied.Shadow, ConfigContainer::GetConfigFile<LightsContainer>()->Lights[2].LightMaterial);

  // Another car, bought: its choices are stored, the run's record keeps the applied car's look.
  const int other = kCourierVan;
  ASSERT_TRUE(PlayerInventory::PurchaseCar(other, Currency::Bucks, cars[other].Price));
  garage->SelectAndShowCar(other);
  pick(kindIcon(CustomizationType::Wheels, 2));
  custom->ApplyCustomization();
  pick(kindIcon(CustomizationType::Paint, 4));
  custom->BuyCustomization();
  pick(kindIcon(CustomizationType::Neon, 1));
  custom->BuyCustomization();
  pick(kindIcon(CustomizationType::Sign, 2));
  custom->ApplyCustomization();
  CustomizationIcon* camo = custom->CarDecalIcons(cars[other]).at(1);  // 30 Gold
  PlayerWallet::Instance->GiveCurrency(Currency::Gold, camo->Price);
  pick(camo);
  custom->BuyCustomization();
  const CarBus& now = TrackDataBus::Instance().Data.CarBus;
  EXPECT_EQ(now.LeftWheel.path, applied.LeftWheel.path);
  EXPECT_EQ(now.CarColor, applied.CarColor);
  EXPECT_EQ(now.Shadow, applied.Shadow);
  EXPECT_EQ(now.Sign.path, applied.Sign.path);
  EXPECT_EQ(now.CarMaterial.path, applied.CarMaterial.path);
  settle();
  EXPECT_EQ(stored("c" + std::to_string(cars[starter].ID)), "3;2;0;1;1");
  EXPECT_EQ(stored("b" + std::to_string(cars[starter].ID)), "3;2");
  const int camoIndex = ConfigContainer::GetConfigFile<ColorsContainer>()->GetPartsIndexByName("decal_camo");
  EXPECT_EQ(stored("c" + std::to_string(cars[other].ID)), "4;1;" + std::to_string(camoIndex) + ";2;2");
  EXPECT_EQ(stored("bought_tune").value_or("").substr(0, 1), "1");

  // Without the money: the panel, and nothing reaches the server.
  PlayerWallet::Instance->SetBucks(10);
  settle();
  garage->SelectAndShowCar(starter);
  const server::Pairs before = everything();
  pick(custom->CarDecalIcons(cars[starter]).at(0));
  // Flames (1,200 Bucks), as a reward screen would find its icon.
  CustomizationIcon* flames = custom->GetCustomizationIcon("1_1");
  ASSERT_NE(flames, nullptr);
  custom->CurrentIcon = flames;
  custom->GetBuyButtonLogic()->SetSelectedPrice(flames->Currency, flames->Price);
  custom->BuyCustomization();
  EXPECT_TRUE(MessagePanel::Instance->_canvas->enabled());
  settle();
  EXPECT_EQ(everything(), before);
  EXPECT_FALSE(PlayerInventory::IsTuneBought("1_1"));

  // A second login from an empty store: the same look and parts.
  app.reset();
  ProcessState::Reset();
  logs.clear();
  toMenu("second.json");
  custom = GarageCustomization::Instance.get();
  auto& carsAgain = ConfigContainer::GetConfigFile<CarsContainer>()->Cars;
  ASSERT_TRUE(custom);
  EXPECT_TRUE(PlayerInventory::IsTuneBought("1_0"));
  EXPECT_EQ(PlayerInventory::GetCarTune(carsAgain[starter].ID, TuneType::Wheels), 1);
  const CarBus& again = TrackDataBus::Instance().Data.CarBus;
  EXPECT_EQ(again.CarMaterial.path, applied.CarMaterial.path);
  EXPECT_EQ(again.LeftWheel.path, applied.LeftWheel.path);
  EXPECT_EQ(again.Sign.path, applied.Sign.path);
  EXPECT_EQ(again.CarColor, applied.CarColor);
  EXPECT_EQ(again.Shadow, applied.Shadow);
  EXPECT_TRUE(custom->IconsOf(CustomizationType::Wheels).at(1)->Applied());
  EXPECT_TRUE(custom->CarDecalIcons(carsAgain[starter]).at(1)->Applied());
  EXPECT_FALSE(custom->CarDecalIcons(carsAgain[starter]).at(1)->Locked());

  // The next run's car wears it: the controller turns the new wheels.
  spawnRunCar();
  auto* controller = Tarvik::OndrimaVehicleController::Instance.get();
  ASSERT_TRUE(controller);
  auto* finder = controller->gameObject().getComponent<PartFinder>();
  ASSERT_TRUE(finder);
  engine::Transform* wheels = finder->GetPartInfo(PartKey::wheels).Part;
  ASSERT_TRUE(wheels && wheels->childCount() == 4);
  const std::string leftName = applied.LeftWheel.path.substr(applied.LeftWheel.path.rfind('/') + 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(controller->Wheels[static_cast<std::size_t>(i)], wheels->child(i)) << i;
  EXPECT_EQ(wheels->child(0)->gameObject().name() + ".prefab", leftName);
  EXPECT_EQ(finder->GetPartInfo(PartKey::signs).Part->childCount(), 1);
  auto* body = finder->GetPartInfo(PartKey::colors).Part->gameObject().getComponent<engine::MeshRenderer>();
  EXPECT_EQ(body->sharedMaterial()->name(), "decal_stripes");
  EXPECT_EQ(body->sharedMaterial()->getColor("_Color"), applied.CarColor);
  auto* neon = finder->GetPartInfo(PartKey::lights).Part->gameObject().getComponent<engine::DecalProjector>();
  EXPECT_TRUE(neon->enabled());
  EXPECT_EQ(neon->material->getColor("_Color"), applied.Shadow);
}

}  // namespace
