// The inventory: stored texts, request-700 fields, the rating conversion and unreadable stored data.
#include "core/profile/PlayerInventory.h"

#include <regex>

#include "core/profile/ProfileTestFixture.h"
#include "garage/ImprovementTracker.h"

namespace {

class PlayerInventoryTest : public ProfileTest {
 protected:
  void load() {
    PlayerInventory::InitPrefs();
    flush();
    fake->clearSent();
  }
};

}  // namespace

TEST_F(PlayerInventoryTest, OwnedCars) {
  store().setString("bought_cars", std::string(25, '0'));
  load();
  PlayerInventory::BuyCar(30);
  EXPECT_EQ(PlayerInventory::AvaliableCars(), std::string(30, '0') + "1");
  EXPECT_EQ(store().getString("bought_cars"), std::string(30, '0') + "1");
  EXPECT_EQ(sent(), (std::vector<Fields>{{{"bought_cars", std::string(30, '0') + "1"}}}));
  EXPECT_TRUE(PlayerInventory::HaveCar(30));
  EXPECT_TRUE(PlayerInventory::IsCarBought(30));
  for (int id : {29, 31, 1000, -1}) EXPECT_FALSE(PlayerInventory::HaveCar(id)) << id;

  PlayerInventory::BuyCar(-3);
  PlayerInventory::BuyCar(PlayerInventory::kMaxItems + 1);
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_EQ(PlayerInventory::AvaliableCars().size(), 31u);
}

TEST_F(PlayerInventoryTest, CarAvailability) {
  store().setString("bought_cars", "010");
  load();
  struct Case {
    int price;
    bool hidden;
    int id;
    bool available;
  };
  const Case cases[] = {
      {0, false, 0, true},     // free and visible
      {0, true, 0, false},     // free but hidden: only when owned
      {0, true, 1, true},      // hidden and owned
      {100, false, 0, false},  // priced, not owned
      {100, false, 1, true},   // priced, owned
  };
  for (const Case& c : cases) {
    Car car;
    car.Price = c.price;
    car.Hidden = c.hidden;
    car.ID = c.id;
    EXPECT_EQ(PlayerInventory::IsCarAvaliable(car), c.available) << c.price << " " << c.hidden << " " << c.id;
  }
}

TEST_F(PlayerInventoryTest, CarLooksAreStoredAndSent) {
  load();
  EXPECT_EQ(PlayerInventory::GetCarTune(7, TuneType::Wheels), -1);
  PlayerInventory::SetCarTune(7, TuneType::Wheels, 3);
  EXPECT_EQ(store().getString("cars_customizations"), "c7;-1;-1;-1;3;-1");
  EXPECT_EQ(sent(), (std::vector<Fields>{{{"c7", "-1;-1;-1;3;-1"}}}));
  EXPECT_TRUE(logged("Tune sent to server. Changed tune in car 7."));

  fake->clearSent();
  PlayerInventory::SetCarTune(7, TuneType::Neon, 2);
  EXPECT_EQ(sent(), (std::vector<Fields>{{{"c7", "-1;2;-1;3;-1"}}, {{"b7", "-1;2"}}}));
  EXPECT_EQ(store().getString("cars_boughts"), "b7;-1;2");
  EXPECT_TRUE(logged("Boughts sent to server in car 7."));

  PlayerInventory::SetCarTune(24, TuneType::Color, 3);
  PlayerInventory::SetCarTune(3, TuneType::Sign, 1);
  EXPECT_EQ(store().getString("cars_customizations"), "c7;-1;2;-1;3;-1,c24;3;-1;-1;-1;-1,c3;-1;-1;-1;-1;1");
  EXPECT_EQ(store().getString("cars_boughts"), "b7;-1;2,b24;3;-1");

  // The stored texts read back the same.
  PlayerInventory::InitPrefs();
  EXPECT_EQ(PlayerInventory::GetCarTune(24, TuneType::Color), 3);
  EXPECT_EQ(PlayerInventory::GetCarTune(3, TuneType::Sign), 1);
  EXPECT_EQ(PlayerInventory::GetCarTune(3, TuneType::Decal), -1);
  PlayerInventory::SetCarTune(1, TuneType::Decal, 0);
  EXPECT_EQ(store().getString("cars_customizations"),
            "c7;-1;2;-1;3;-1,c24;3;-1;-1;-1;-1,c3;-1;-1;-1;-1;1,c1;-1;-1;0;-1;-1");
}

TEST_F(PlayerInventoryTest, UpgradesRewardsAndLastCar) {
  load();
  EXPECT_EQ(PlayerInventory::GetCarRating(4), 0);
  const int packed = ImprovementTracker::SetStep(ImprovementTracker::SetStep(0, ImproveType::Speed, 3), ImproveType::Control, 5);
  PlayerInventory::SetCarRating(4, packed, {150, 12});
  EXPECT_EQ(PlayerInventory::GetCarRating(4), packed);
  EXPECT_EQ(store().getString("cars_improvements"), "i4;" + std::to_string(packed));
  EXPECT_EQ(sent(), (std::vector<Fields>{{{"i4", std::to_string(packed)}, {"cBucks", "150"}, {"cNuts", "12"}}}));
  EXPECT_TRUE(logged("Sent new inprovement ratings to server. Resp: ok"));

  fake->clearSent();
  EXPECT_FALSE(PlayerInventory::IsRewardOpened(3, 1));
  PlayerInventory::SetRewardOpened(3, 1);
  PlayerInventory::SetRewardOpened(0, 2);
  PlayerInventory::SetRewardOpened(3, 1);  // no duplicate check
  EXPECT_TRUE(PlayerInventory::IsRewardOpened(3, 1));
  EXPECT_FALSE(PlayerInventory::IsRewardOpened(0, 1));
  EXPECT_EQ(store().getString("open_rewards"), "3;1;1,0;2");
  auto requests = sent();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2], (Fields{{"rewards", "3;1;1,0;2"}}));

  fake->clearSent();
  PlayerInventory::SetLastCar(5);
  EXPECT_EQ(store().getInt("car", -1), 5);
  EXPECT_EQ(sent(), (std::vector<Fields>{{{"car", "5"}}}));
}

TEST_F(PlayerInventoryTest, Boosters) {
  load();
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 10);
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 10);
  int changes = 0;
  PlayerInventory::OnBoosterAmountChanged.subscribe([&] { ++changes; });
  PlayerInventory::SetBoosterAmount(BoosterType::Rewind, 9);
  PlayerInventory::SetBoosterAmount(BoosterType::Nitro, 13);
  PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, 40);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(store().getInt("rewinds", -1), 9);
  EXPECT_EQ(store().getInt("nitro", -1), 40);
  EXPECT_EQ(sent(), (std::vector<Fields>{{{"rewind", "9"}}, {{"nitro", "13"}}}));
  EXPECT_TRUE(logged("Send new booster (Nitro) amount (13). Resp: ok"));

  PlayerInventory::InitPrefs();  // a new load drops earlier listeners
  PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Rewind, 1);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 40);
}

TEST_F(PlayerInventoryTest, OwnedTunes) {
  store().setString("bought_tunes", "100;10;01");
  load();
  struct Case {
    const char* id;
    bool owned;
  };
  for (const Case& c : {Case{"1_0", true}, Case{"1_1", false}, Case{"3_0", true}, Case{"4_1", true}, Case{"4_9", false},
                        Case{"2_0", false}, Case{"0_0", false}, Case{"x_1", false}, Case{"1_-1", false}})
    EXPECT_EQ(PlayerInventory::IsTuneBought(c.id), c.owned) << c.id;

  PlayerInventory::BuyTune("2_0");
  EXPECT_TRUE(logged("Buying tune abortion. Pos is -1. Wrong tune ID passed"));
  PlayerInventory::BuyTune("3_5", true);
  EXPECT_EQ(store().getString("bought_tunes"), "100;100001;01");
  EXPECT_TRUE(sent().empty());
  PlayerInventory::BuyTune("1_1");
  EXPECT_EQ(sent(), (std::vector<Fields>{{{"bought_tune", "110;100001;01"}}}));
  EXPECT_TRUE(logged("Sent tunes to server. Change part: 1 in tune: 1"));
  PlayerInventory::BuyTune("4_99999999");
  EXPECT_EQ(store().getString("bought_tunes"), "110;100001;01");
}

TEST_F(PlayerInventoryTest, MissingAndEmptyTuneGroups) {
  store().setString("bought_tunes", "11");
  load();
  EXPECT_FALSE(warnings.empty());
  EXPECT_TRUE(PlayerInventory::HaveTune("1_1"));
  EXPECT_FALSE(PlayerInventory::HaveTune("3_0"));
  PlayerInventory::BuyTune("4_1");
  EXPECT_EQ(store().getString("bought_tunes"), "11;;01");

  // An empty group stays in its place: the signs are not read as wheels.
  PlayerInventory::InitPrefs();
  EXPECT_TRUE(PlayerInventory::HaveTune("4_1"));
  EXPECT_FALSE(PlayerInventory::HaveTune("3_1"));
}

TEST_F(PlayerInventoryTest, UnreadableStoredRecordsAreSkippedOrDefaulted) {
  store().setString("cars_customizations", "c7;1;2,cX;1;1;1;1;1,c8;1;a;3;4;5,c7;0;0;0;0;0,;;,c-4;1;1;1;1;1,c9;1;2;3;4;5;6");
  store().setString("cars_boughts", "b2;5,bb;1;1,b3;1;2");
  store().setString("cars_improvements", "i2;abc,i3;257,i;4");
  store().setString("open_rewards", "3;1;x;2,y;1,5");
  load();
  EXPECT_EQ(PlayerInventory::GetCarTune(7, TuneType::Color), 1);
  EXPECT_EQ(PlayerInventory::GetCarTune(7, TuneType::Neon), 2);
  EXPECT_EQ(PlayerInventory::GetCarTune(7, TuneType::Decal), -1);  // short record: defaults
  EXPECT_EQ(PlayerInventory::GetCarTune(8, TuneType::Neon), -1);    // unreadable value: default
  EXPECT_EQ(PlayerInventory::GetCarTune(8, TuneType::Sign), 5);
  EXPECT_EQ(PlayerInventory::GetCarTune(9, TuneType::Sign), 5);  // extra values ignored
  EXPECT_EQ(PlayerInventory::GetCarTune(-4, TuneType::Color), -1);
  EXPECT_EQ(PlayerInventory::GetCarRating(2), 0);
  EXPECT_EQ(PlayerInventory::GetCarRating(3), 257);
  EXPECT_TRUE(PlayerInventory::IsRewardOpened(3, 2));
  EXPECT_FALSE(PlayerInventory::IsRewardOpened(5, 0));
  EXPECT_GE(warnings.size(), 8u);

  // Writing again keeps only what was read, once per car.
  PlayerInventory::SetCarTune(8, TuneType::Wheels, 0);
  EXPECT_EQ(store().getString("cars_customizations"), "c7;1;2;-1;-1;-1,c8;1;-1;3;0;5,c9;1;2;3;4;5");
  PlayerInventory::SetCarBoughts(2, TuneType::Neon, 1);
  EXPECT_EQ(store().getString("cars_boughts"), "b2;5;1,b3;1;2");
}

TEST_F(PlayerInventoryTest, AllZeroTest) {
  struct Case {
    const char* text;
    bool zero;
  };
  for (const Case& c : {Case{"", true}, Case{"  ", true}, Case{"i3;0,i5;0", true}, Case{"i3;0,", true},
                        Case{"i3;0,i5;257", false}, Case{"i3", false}, Case{"i3;x", false}, Case{"i3;;0", false}})
    EXPECT_EQ(PlayerInventory::AreAllValuesZero(c.text), c.zero) << c.text;
}

TEST_F(PlayerInventoryTest, RatingConversionRunsOnlyOverOldRatings) {
  store().setString("cars_ratings", "r1;300");
  store().setString("cars_improvements", "i3;0,i5;257");
  load();
  EXPECT_TRUE(logged("Passing old format check, using only new"));
  EXPECT_FALSE(logged("Converting old rating to new ratings"));
  EXPECT_EQ(PlayerInventory::GetCarRating(5), 257);

  store().setString("cars_improvements", "i3;0,i5;0");
  PlayerInventory::InitPrefs();
  EXPECT_TRUE(logged("Converting old rating to new ratings"));
  EXPECT_EQ(PlayerInventory::GetCarRating(5), 0);
  EXPECT_NE(PlayerInventory::GetCarRating(1), 0);

  // Without the older key nothing is converted.
  logs.clear();
  store().deleteKey("cars_ratings");
  store().setString("cars_improvements", "");
  PlayerInventory::InitPrefs();
  EXPECT_FALSE(logged("Converting old rating to new ratings"));
}

TEST_F(PlayerInventoryTest, RatingConversionStoresAndSendsSteps) {
  store().setString("cars_ratings", "r0;330,r9;300,rx;5,r1;abc,");
  PlayerInventory::InitPrefs();
  // Car 0's line names its three ratings and the steps they map to (the first step reaching each).
  std::smatch m;
  std::string line;
  for (auto& l : logs)
    if (l.rfind("New ratings for Alpha: ", 0) == 0) line = l;
  ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(New ratings for Alpha: (\d+);(\d+);(\d+)\. Steps: (\d),(\d),(\d))")));
  const int speed = std::stoi(m[1]), accel = std::stoi(m[2]), control = std::stoi(m[3]);
  EXPECT_EQ(speed + accel + control, 330);
  auto stepOf = [](const std::vector<UpgradesContainer::UpgradeStep>& steps, int rating) {
    for (std::size_t i = 0; i < steps.size(); ++i)
      if (steps[i].Rating >= rating) return static_cast<int>(i);
    return static_cast<int>(steps.size()) - 1;
  };
  const Car& alpha = ConfigContainer::GetConfigFile<CarsContainer>()->Cars[0];
  EXPECT_EQ(std::stoi(m[4]), stepOf(alpha.MaxSpeedSteps, speed));
  EXPECT_EQ(std::stoi(m[5]), stepOf(alpha.AccelerationSteps, accel));
  EXPECT_EQ(std::stoi(m[6]), stepOf(alpha.ControlSteps, control));

  const int packed = PlayerInventory::GetCarRating(0);
  EXPECT_EQ(ImprovementTracker::GetStep(packed, ImproveType::Speed), std::stoi(m[4]));
  EXPECT_EQ(ImprovementTracker::GetStep(packed, ImproveType::Acceleration), std::stoi(m[5]));
  EXPECT_EQ(ImprovementTracker::GetStep(packed, ImproveType::Control), std::stoi(m[6]));
  EXPECT_EQ(store().getString("cars_improvements"), "i0;" + std::to_string(packed));
  // Car 9 does not exist and the last two records cannot be read: skipped, the load goes on.
  EXPECT_EQ(warnings.size(), 3u);
  EXPECT_EQ(sent(), (std::vector<Fields>{{{"rt_reason", "changeformat"}, {"i0", std::to_string(packed)}}}));
  EXPECT_TRUE(logged("Sending new format of rating to the server.\r\n                Response: ok"));
}
