/*
 * Draws rewards through the installer into a real icon widget and checks what the widget shows.
 * The fixture fills the car, paint, wheel, sign and colour configs with entries that differ just
 * enough to tell which one was picked. One table of cases covers items, where a bad id must draw
 * nothing, and another covers cars, where a bad id must fall back to car 0.
 */
#include "progression/shop/CarTuneIconInstaller.h"

#include <gtest/gtest.h>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/startup/GameTestFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/CarPreview.h"
#include "progression/seasonpass/SeasonPassRewardIcon.h"

namespace {

class CarTuneIconTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto cars = std::make_shared<CarsContainer>();
    // Thirteen cars make 12 the last position and 13 the first one outside. The rating is 300 plus
    // the position, so it names the car that was drawn, while the upgraded rating is 420 for all
    // of them.
    for (int i = 0; i < 13; ++i) {
      Car car;
      car.Name = "car" + std::to_string(i);
      car.Rating = 300 + i;
      car.UpgradedRating = 420;
      car.Rarity = ObjectRarity::Rare;
      // The fourth paint is "galaxy" for car 12 and "dots" for the others, so "12_3" gives the
      // expected name only if both of its numbers are used.
      car.Paints = {{"plain"}, {"dots"}, {"flames"}, {i == 12 ? "galaxy" : "dots"}};
      cars->Cars.push_back(car);
    }
    cars->CallAwakeLogic();
    auto decals = std::make_shared<ColorsContainer>();
    // A car lists its paints by name; the shown name and the rarity stand in these entries.
    // "galaxy" alone is Epic, which sets its colours apart from those of the Rare cars.
    for (const char* name : {"plain", "dots", "flames", "galaxy"}) {
      CarPaint paint;
      paint.name = name;
      paint.PaintName = std::string("Paint ") + name;
      paint.Rarity = std::string(name) == "galaxy" ? ObjectRarity::Epic : ObjectRarity::Common;
      decals->CommonPaints.push_back(paint);
    }
    auto wheels = std::make_shared<WheelsContainer>();
    wheels->Wheels.resize(2);
    // Only the last wheel has a name, and likewise the last sign below, so ids "1" and "2" must be
    // read as positions counted from 0.
    wheels->Wheels[1].Name = "Spokes";
    auto signs = std::make_shared<SignsContainer>();
    signs->CarSigns.resize(3);
    signs->CarSigns[2].Name = "Skull";
    auto ui = std::make_shared<InterfaceConfig>();
    ui->RarityColorPairs = {{ObjectRarity::Epic, {engine::Color(1, 0, 0, 1), engine::Color(0, 1, 0, 1)}},
                            {ObjectRarity::Rare, {engine::Color(0, 0, 1, 1), engine::Color(1, 1, 0, 1)}}};
    makeConfig({cars, decals, wheels, signs, ui});

    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create("Featured");
    installer = &go.addComponent<CarTuneIconInstaller>();
    auto& iconGo = engine::GameObject::createChild(go, "Icon");
    icon = &iconGo.addComponent<SeasonPassRewardIcon>();
    auto text = [&](const char* name) { return &engine::GameObject::createChild(iconGo, name).addComponent<engine::Text>(); };
    auto image = [&](const char* name) { return &engine::GameObject::createChild(iconGo, name).addComponent<engine::Image>(); };
    icon->Name = text("Name");
    icon->Class = text("Class");
    icon->Rating = text("Rating");
    icon->Icon = image("Icon");
    icon->RarityMainColors = {image("Main")};
    icon->RaritySecondaryColors = {image("Secondary")};
    icon->PreviewButton = &engine::GameObject::createChild(iconGo, "Preview").addComponent<engine::Button>();
    // The widget starts hidden, so finding it active later shows that something was drawn.
    iconGo.setActive(false);
    installer->_icon = icon;
    preview = &engine::GameObject::create("CarPreview").addComponent<CarPreview>();
    CarPreview::Instance = preview;
  }
  engine::Color main() const { return icon->RarityMainColors[0]->color; }

  CarTuneIconInstaller* installer = nullptr;
  SeasonPassRewardIcon* icon = nullptr;
  CarPreview* preview = nullptr;
};

TEST_F(CarTuneIconTest, ItemsShowTheirPictureNameAndRarity) {
  struct Case {
    RewardType type;
    const char* id;
    bool shown;
    const char* name;
  };
  const Case cases[] = {
      {RewardType::Paint, "12_3", true, "Paint galaxy"},  // paint 3 of car 12
      {RewardType::Wheels, "1", true, "Spokes"},
      {RewardType::Sign, "2", true, "Skull"},
      {RewardType::Wheels, "2", false, ""},   // past the list
      {RewardType::Paint, "12_4", false, ""},  // past the car's paints
      {RewardType::Sign, "x", false, ""},
      {RewardType::Gold, "5", false, ""},      // no kind of this icon
  };
  for (const Case& c : cases) {
    // Each case starts from a hidden widget, an empty name and no errors, so nothing left by the
    // case before can pass for its result.
    icon->gameObject().setActive(false);
    icon->Name->text.clear();
    errors.clear();
    installer->Init(c.id, c.type);
    EXPECT_EQ(icon->gameObject().activeSelf(), c.shown) << c.id;
    EXPECT_EQ(icon->Name->text, c.name) << c.id;
    // Gold takes the installer's default branch, which draws nothing and logs nothing. The other
    // refused ids must log exactly one error each.
    if (!c.shown && c.type != RewardType::Gold) {
      EXPECT_EQ(errors.size(), 1u) << c.id;
    }
  }
  // The last item drawn in the loop was a sign, so the paint is drawn again before its Epic
  // colours are checked.
  installer->Init("12_3", RewardType::Paint);
  EXPECT_EQ(main(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(icon->RaritySecondaryColors[0]->color, engine::Color(0, 1, 0, 1));
  EXPECT_EQ(icon->Class->text, "") << "an item leaves the class and rating as they are";
}

TEST_F(CarTuneIconTest, ACarShowsItsBaseRatingAndAnIdOutsideTheListShowsCarZero) {
  struct Case {
    const char* id;
    const char* name;
    const char* rating;
    bool error;
  };
  // "7" gives 300 + 7 = 307. "13" and "-1" are numbers outside the list and "seven" is no number;
  // all three end at car 0 with its rating of 300.
  const Case cases[] = {{"7", "CAR7", "307", false}, {"13", "CAR0", "300", true}, {"-1", "CAR0", "300", true},
                        {"seven", "CAR0", "300", true}};
  for (const Case& c : cases) {
    errors.clear();
    installer->Init(c.id, RewardType::Car);
    EXPECT_TRUE(icon->gameObject().activeSelf()) << c.id;
    EXPECT_EQ(icon->Name->text, c.name) << c.id;
    EXPECT_EQ(icon->Rating->text, c.rating) << c.id << ": the base rating, never the upgraded one";
    EXPECT_EQ(!errors.empty(), c.error) << c.id;
  }
  EXPECT_EQ(main(), engine::Color(0, 0, 1, 1));
  EXPECT_EQ(icon->PreviewButton->onClick().count(), 1) << "drawn four times, bound once";
  icon->PreviewButton->onClick().invoke();
  EXPECT_EQ(preview->GetOpener(), CarPreview::Opener::SeasonPass);
}

}  // namespace
