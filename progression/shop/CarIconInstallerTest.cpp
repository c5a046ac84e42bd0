#include "progression/shop/CarIconInstaller.h"

#include "core/config/CarsContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/startup/GameTestFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace {

class CarIconInstallerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto ui = std::make_shared<InterfaceConfig>();
    ui->ClassColorPairs.push_back({CarRatingLetter::B, {0, 0, 1, 1}});
    ui->RarityColorPairs.push_back({ObjectRarity::Epic, {{1, 0, 1, 1}, {0.5f, 0, 0.5f, 1}}});
    makeConfig({ui});
    auto& go = engine::GameObject::create("CarCard");
    card = &go.addComponent<CarIconInstaller>();
    auto text = [&](const char* name) { return &engine::GameObject::createChild(go, name).addComponent<engine::Text>(); };
    auto image = [&](const char* name) { return &engine::GameObject::createChild(go, name).addComponent<engine::Image>(); };
    card->_carName = text("Name");
    card->_carClass = text("Class");
    card->_carRating = text("Rating");
    card->_carClassColors = {image("ClassColor")};
    card->_rarityMainColors = {image("RarityMain")};
    card->_raritySecondaryColors = {image("RaritySecondary")};
    car.Name = "Big Block";
    car.RatingLetter = "B";
    car.Rarity = ObjectRarity::Epic;
    car.Rating = 300;
    car.UpgradedRating = 420;
  }
  CarIconInstaller* card = nullptr;
  Car car;
};

}  // namespace

TEST_F(CarIconInstallerTest, ShowsTheCarWithTheAskedRatingAndGivesItsClass) {
  EXPECT_EQ(card->GetCarClass(), CarRatingLetter::C) << "no car shown yet";
  for (bool orig : {false, true}) {
    card->InstallIcon(car, orig);
    EXPECT_EQ(card->_carRating->text, orig ? "300" : "420");
  }
  EXPECT_EQ(card->_carName->text, "BIG BLOCK");
  EXPECT_EQ(card->_carClass->text, "B");
  EXPECT_EQ(card->GetCarClass(), CarRatingLetter::B);
  EXPECT_EQ(card->_carClassColors[0]->color, (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(card->_rarityMainColors[0]->color, (engine::Color{1, 0, 1, 1}));
  EXPECT_EQ(card->_raritySecondaryColors[0]->color, (engine::Color{0.5f, 0, 0.5f, 1}));
  car.RatingLetter = "?";
  EXPECT_EQ(card->GetCarClass(), CarRatingLetter::C) << "a letter that does not read";
}
