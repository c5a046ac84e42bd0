/*
 * Builds a card by hand from child texts and images, fills it with a made-up car and reads the
 * widgets back. The fixture's car, rating class colour and rarity colours belong together, so a
 * test can compare the card with known values. The cases cover the choice of rating, the decal
 * picture and the preview button after several fills.
 */
#include "progression/shop/CarIconInstaller.h"

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/startup/GameTestFixture.h"
#include "engine/assets/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/CarPreview.h"
#include "progression/shop/CarPreviewOpener.h"

namespace {

class CarIconInstallerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto ui = std::make_shared<InterfaceConfig>();
    // The only class colour is for B and the only rarity pair is for Epic, the values the car gets
    // below, so the card's colours must come from a lookup by those two.
    ui->ClassColorPairs.push_back({CarRatingLetter::B, {0, 0, 1, 1}});
    ui->RarityColorPairs.push_back({ObjectRarity::Epic, {{1, 0, 1, 1}, {0.5f, 0, 0.5f, 1}}});
    makeConfig({ui});
    auto& go = engine::GameObject::create("CarCard");
    card = &go.addComponent<CarIconInstaller>();
    auto text = [&](const char* name) { return &engine::GameObject::createChild(go, name).addComponent<engine::Text>(); };
    auto image = [&](const char* name) { return &engine::GameObject::createChild(go, name).addComponent<engine::Image>(); };
    card->_carIcon = image("Icon");
    card->_carName = text("Name");
    card->_carClass = text("Class");
    card->_carRating = text("Rating");
    card->_carClassColors = {image("ClassColor")};
    card->_rarityMainColors = {image("RarityMain")};
    card->_raritySecondaryColors = {image("RaritySecondary")};
    car.Name = "Big Block";
    car.RatingLetter = "B";
    car.Rarity = ObjectRarity::Epic;
    // The two ratings differ, so the label tells which one was taken.
    car.Rating = 300;
    car.UpgradedRating = 420;
  }
  CarIconInstaller* card = nullptr;
  Car car;
};

}  // namespace

TEST_F(CarIconInstallerTest, ShowsTheCarWithTheAskedRatingAndGivesItsClass) {
  EXPECT_EQ(card->GetCarClass(), CarRatingLetter::C) << "no car shown yet";
  // The same card is filled twice: 420 comes first and must be overwritten by 300.
  for (bool orig : {false, true}) {
    card->InstallIcon(car, orig);
    EXPECT_EQ(card->_carRating->text, orig ? "300" : "420");
  }
  // The car is named "Big Block"; the card shows the name in capitals.
  EXPECT_EQ(card->_carName->text, "BIG BLOCK");
  EXPECT_EQ(card->_carClass->text, "B");
  EXPECT_EQ(card->GetCarClass(), CarRatingLetter::B);
  EXPECT_EQ(card->_carClassColors[0]->color, (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(card->_rarityMainColors[0]->color, (engine::Color{1, 0, 1, 1}));
  EXPECT_EQ(card->_raritySecondaryColors[0]->color, (engine::Color{0.5f, 0, 0.5f, 1}));
  // The card is not filled again. It holds the address of this car, so the changed letter alone
  // moves its class from B back to C.
  car.RatingLetter = "?";
  EXPECT_EQ(card->GetCarClass(), CarRatingLetter::C) << "a letter that does not read";
}

TEST_F(CarIconInstallerTest, ADecalCardShowsTheDecalsPicture) {
  auto carPicture = engine::Texture2D::create(4, 4, "car");
  auto decalPicture = engine::Texture2D::create(4, 4, "decal");
  // Both pictures can be found by path, so the texture check below tells the decal's picture from
  // the car's.
  engine::AssetTable::add("icons/car", "", carPicture);
  engine::AssetTable::add("icons/decal", "", decalPicture);
  car.Icon.path = "icons/car";
  CarPaint paint;
  paint.Icon.path = "icons/decal";
  card->InstallIconDecal(car, paint, true);
  // Stops the test here when there is no sprite, since the next line goes through it.
  ASSERT_TRUE(card->_carIcon->sprite());
  EXPECT_EQ(card->_carIcon->sprite()->texture(), decalPicture);
  EXPECT_EQ(card->_carRating->text, "300");
  EXPECT_EQ(card->ShownCar(), &car);
}

// A card with a preview button opens its car's preview, with one action however often it is filled.
TEST_F(CarIconInstallerTest, TheCardsPreviewButtonFollowsItsCarWithOneAction) {
  engine::ConstructionScope scope;
  auto& previewGo = engine::GameObject::create("Preview");
  auto& preview = previewGo.addComponent<CarPreview>();
  preview.Init(preview);
  // The opener sits on the card's own object, where InstallIcon looks for it; on the button's
  // child object it would not be found.
  auto& opener = card->gameObject().addComponent<CarPreviewOpener>();
  auto& button = engine::GameObject::createChild(card->gameObject(), "PreviewButton").addComponent<engine::Button>();
  opener._btn = &button;
  opener._opener = CarPreview::Opener::Shop;
  car.ID = 7;
  card->InstallIcon(car, false);
  Car other = car;
  other.ID = 9;
  card->InstallIcon(other, false);
  opener.InitButton();  // as its start does
  // Two fills and the direct call make three binds. Each takes the previous subscription away
  // first, so one is left, and the ID is that of the last car, 9.
  EXPECT_EQ(button.onClick().count(), 1);
  EXPECT_EQ(opener._carID, 9);
  button.onClick().invoke();
  EXPECT_EQ(preview.GetOpener(), CarPreview::Opener::Shop);
}
