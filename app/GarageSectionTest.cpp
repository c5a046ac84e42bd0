// The garage section of the menu scene, pressed through the UI driver as a player would: pick mode for
// each popup that sends the player to the garage for a car.
#include <algorithm>
#include <functional>

#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "editor/sharing/SharedTrackPopups.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiDriver.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "garage/CarsGarageLoader.h"
#include "progression/career/LocalLevelPopup.h"
#include "progression/fuel/DailyTrackPopup.h"
#include "race/run/TrackDataBus.h"

namespace {

// Counts how often its object is shown.
class ShowCounter : public engine::Component {
 public:
  // onEnable runs whenever the object becomes active, so the count grows with each showing; a test
  // sets shown back to 0 to measure from a chosen moment.
  void onEnable() override { ++shown; }
  int shown = 0;
};

class GarageSectionTest : public AppTest {
 protected:
  // A known player with Courier Van (car 2) owned and the starter car applied, in the menu.
  void start(const std::string& boughtCars) {
    boot(writeConfig("http://game.test/", (folder / "phrase.txt").string(), "phone-1", R"("workWithoutInternet": true,)"));
    fake = std::make_shared<engine::FakeTransport>();
    // Requests get "ok" by default, so the tests don't depend on a live server; the transport has
    // to be in place before app->Start().
    fake->setDefault(engine::FakeReply::ok("ok"));
    engine::WebModule::current().setTransport(fake);
    auto& s = engine::KeyValueStore::global();
    s.setInt("tutorial_finished", 1);
    s.setString("nickname", "Ace");
    s.setString("bought_cars", boughtCars);
    app->Start();
  }
  void toMenu() {
    // One character per car, by position: in "001" the third is set, index 2, which is Courier
    // Van.
    start("001");
    ASSERT_TRUE(runUntilDone(2000));
    ASSERT_TRUE(app->player().ReachedMenu());
    frames(3);
    ASSERT_TRUE(CarsGarageLoader::Instance);
    ASSERT_TRUE(CarsGarageLoader::Instance->AppliedCar);
    ASSERT_EQ(CarsGarageLoader::Instance->AppliedCar->Name, "Starter");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app->RunFrame();
  }
  static std::string section(const char* name) { return std::string(Scenes::kSections) + "/" + name; }
  static bool active(const std::string& path) { return engine::ui::findObject(path) != nullptr; }

  std::shared_ptr<engine::FakeTransport> fake;
};

TEST_F(GarageSectionTest, APickedCarTakesThePlayerBackToTheCareerAndTheAskingPopupOnce) {
  toMenu();
  static LevelsList cup;  // the popup keeps what it was opened with
  cup.Name = "CUP_1";
  cup.Levels = {LocalLevel{.TrackID = 4, .CarRating = CarRatingLetter::C}};
  // Each row names a popup, its pick button and how to open it. The openers run later, in the
  // loop, and capture nothing, which works for the career row because cup is static.
  struct Case {
    const char* kind;
    const char* popup;
    const char* pickButton;  // under the popup
    std::function<void()> open;
  } cases[] = {
      {"career", "MenuCanvas/CareerLevelPopup", "SelectCarButton",
       [] { LocalLevelPopup::Instance->OpenWindow(cup, cup.Levels[0], false); }},
      {"fast race", Scenes::kFastRacePopup, "PickCar",
       [] { engine::ui::findWidget<DailyTrackPopup>(Scenes::kFastRacePopup)->Open(); }},
      {"fast drift", Scenes::kFastDriftPopup, "PickCar",
       [] { engine::ui::findWidget<DailyTrackPopup>(Scenes::kFastDriftPopup)->Open(); }},
      {"test track", Scenes::kTestTrackPopup, "PickCar", [] { TestTrackPopup::Instance->Open(); }},
      {"best track", Scenes::kBestTrackPopup, "PickCar", [] { BestTrackPopup::Instance->Open(); }},
  };
  std::vector<ShowCounter*> counters;
  for (const auto& c : cases) {
    auto* popup = engine::ui::findObject(c.popup);
    ASSERT_TRUE(popup) << c.popup;
    // The counter goes on Window, since that is what opens and closes while the popup object
    // itself stays findable. The window is still shut here, so it is fetched through the popup's
    // transform and not by a path lookup. counters[i] belongs to cases[i].
    counters.push_back(&popup->transform().find("Window")->gameObject().addComponent<ShowCounter>());
  }
  const char* picks[] = {"Courier Van", "Starter"};  // each pick another car than the one applied
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Starter is applied at the outset, so the five rounds pick Courier Van, Starter, Courier Van,
    // Starter, Courier Van. Picking the applied car again would let the car checks below pass
    // without a change.
    const char* picked = picks[round++ % 2];
    // The popups open from the career section (its tab refuses a press while selected).
    if (!active(section("Career"))) ASSERT_TRUE(engine::ui::click(std::string(Scenes::kMenuSwitcher) + "/CareerTab"));
    frames(2);
    c.open();
    frames(1);
    const std::string window = std::string(c.popup) + "/Window";
    ASSERT_TRUE(active(window));
    ASSERT_TRUE(engine::ui::click(window + "/" + c.pickButton));
    frames(2);
    EXPECT_TRUE(active(section("Garage")));
    EXPECT_FALSE(active(window));
    // Reset after the window has closed and before a car is picked, so the showing caused by
    // c.open() isn't counted, just what applying the car brings up.
    for (auto* counter : counters) counter->shown = 0;

    ASSERT_TRUE(engine::ui::click(std::string(Scenes::kGarageGrid) + "/" + picked));
    frames(2);
    ASSERT_TRUE(engine::ui::click(Scenes::kGarageApply));
    frames(2);
    EXPECT_TRUE(active(section("Career")));
    EXPECT_FALSE(active(section("Garage")));
    EXPECT_TRUE(active(window));
    // The asking popup must have been shown once, not twice, and the others not at all. The
    // comparison is between pointers, which is enough because both come from the same array.
    for (std::size_t i = 0; i < counters.size(); ++i)
      EXPECT_EQ(counters[i]->shown, cases[i].popup == c.popup ? 1 : 0) << cases[i].kind;
    CarsGarageLoader& garage = *CarsGarageLoader::Instance;
    EXPECT_EQ(garage.SelectingCarForEnum, SelectingCarFor::None);
    ASSERT_TRUE(garage.AppliedCar);
    EXPECT_EQ(garage.AppliedCar->Name, picked);
    const CarBus& bus = TrackDataBus::Instance().Data.CarBus;
    EXPECT_EQ(bus.Name, picked);
    EXPECT_EQ(bus.CarPrefab.path, garage.AppliedCar->PlayablePrefab.path);
    EXPECT_EQ(bus.CarRating, garage.AppliedCar->UpgradedRating);
    // Closes the popup so that the next round starts from a shut window, with the career section
    // still showing.
    ASSERT_TRUE(engine::ui::click(window + "/CloseButton"));
    frames(1);
  }
}

TEST_F(GarageSectionTest, TheHeadlessPlayersTourIsRefusedACarThenBuysUpgradesAndAppliesIt) {
  garageTour = true;
  start("");
  ASSERT_TRUE(runUntilDone(5000));
  const auto& story = app->player().Story();
  std::string told;
  for (const auto& line : story) told += line + "\n";
  ASSERT_FALSE(app->player().GaveUp()) << told;
  const char* steps[] = {"entered the garage", "was refused ", "funded the wallet", "bought ",
                         "upgraded its ", "applied ", "opened the customization", "bought the decal ",
                         "applied its look: ", "its decal tab lists ", "closed the customization", "left the garage"};
  // Each search resumes at the previous match, so the steps must come in this order, with other
  // lines allowed between them. rfind with position 0 tests the start of the line: "bought " takes
  // the car's line, and "bought the decal " is then sought from "opened the customization" on.
  auto at = story.begin();
  for (const char* step : steps) {
    at = std::find_if(at, story.end(), [&](const std::string& l) { return l.rfind(step, 0) == 0; });
    ASSERT_NE(at, story.end()) << "no \"" << step << "\" in order:\n" << told;
  }
  EXPECT_EQ(story.back(), *at) << "the tour is the last thing the player does";
  CarsGarageLoader& garage = *CarsGarageLoader::Instance;
  ASSERT_TRUE(garage.AppliedCar);
  // start("") marks no car as bought, so this shows that the purchase was made during the tour.
  EXPECT_TRUE(PlayerInventory::IsCarBought(garage.AppliedCar->ID));
  EXPECT_NE(garage.AppliedCar->Name, "Starter");
  EXPECT_EQ(TrackDataBus::Instance().Data.CarBus.Name, garage.AppliedCar->Name);
  EXPECT_TRUE(active(section("Home")));
}

}  // namespace
