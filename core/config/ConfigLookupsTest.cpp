// Hit and miss values of every configuration lookup, on records built in the test.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "core/config/BotCustomizationConfig.h"
#include "core/config/CarConfig.h"
#include "core/config/CarsContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/config/MiscConfig.h"
#include "core/config/PacksContainer.h"
#include "core/config/RewardsContainer.h"
#include "core/config/SoundsContainer.h"
#include "core/config/UpgradesContainer.h"
#include "engine/base/Log.h"

namespace {

template <class T>
T named(const std::string& name) {
  T t;
  t.name = name;
  return t;
}
TexureRef texture(const std::string& guid) {
  TexureRef r;
  r.guid = guid;
  r.path = "textures/" + guid + ".png";
  return r;
}

struct LogCapture {
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  int id;
  LogCapture() {
    engine::Log::setEcho(false);
    id = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel l) { lines.emplace_back(l, m); });
  }
  ~LogCapture() {
    engine::Log::removeReceiver(id);
    engine::Log::setEcho(true);
  }
};

TEST(CarsContainer, NamesFirstMatchOrdinalAndNumbersByPlace) {
  CarsContainer cars;
  for (const char* n : {"Pebble", "Arrow", "Pebble"}) {
    Car c;
    c.Name = n;
    c.Order = 10 - static_cast<int>(cars.Cars.size());  // order differs from the list
    cars.Cars.push_back(c);
  }
  EXPECT_EQ(cars.GetIndexByName("Pebble"), 0);
  EXPECT_EQ(cars.GetIndexByName("Arrow"), 1);
  EXPECT_EQ(cars.GetIndexByName("arrow"), -1);  // case-sensitive
  EXPECT_EQ(cars.GetIndexByName(""), -1);
  cars.CallAwakeLogic();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cars.Cars[static_cast<std::size_t>(i)].ID, i);
}

TEST(PartsContainers, NameMissGivesFirstEntryExceptDecalsGiveMinusOne) {
  PaintsContainer paints;
  paints.ColorPaints = {named<CarColorPaint>("white"), named<CarColorPaint>("red")};
  LightsContainer lights;
  lights.Lights = {named<CarLight>("none"), named<CarLight>("red")};
  SignsContainer signs;
  signs.CarSigns = {named<CarSign>("none"), named<CarSign>("star")};
  WheelsContainer wheels;
  wheels.Wheels = {named<CarWheel>("stock"), named<CarWheel>("mesh")};
  ColorsContainer decals;
  decals.CommonPaints = {named<CarPaint>("stripes"), named<CarPaint>("flames")};

  const PartsContainer* all[] = {&paints, &lights, &signs, &wheels, &decals};
  for (const PartsContainer* c : all) EXPECT_EQ(c->GetPartsIndexByName("nothing"), c == &decals ? -1 : 0);
  EXPECT_EQ(paints.GetPartsIndexByName("red"), 1);
  EXPECT_EQ(lights.GetPartsIndexByName("red"), 1);
  EXPECT_EQ(signs.GetPartsIndexByName("star"), 1);
  EXPECT_EQ(wheels.GetPartsIndexByName("mesh"), 1);
  EXPECT_EQ(decals.GetPartsIndexByName("flames"), 1);
  EXPECT_EQ(decals.GetPartsIndexByName("Flames"), -1);

  // The decal list counts and indexes what the garage filled, not the common paints.
  EXPECT_EQ(decals.GetPartsAmount(), 0);
  EXPECT_EQ(decals.GetPartsInfoByIndex<CarPaint>(0), nullptr);
  decals.Colors = decals.CommonPaints;
  EXPECT_EQ(decals.GetPartsAmount(), 2);
  ASSERT_NE(decals.GetPartsInfoByIndex<CarPaint>(1), nullptr);
  EXPECT_EQ(decals.GetPartsInfoByIndex<CarPaint>(1)->name, "flames");

  EXPECT_EQ(wheels.GetPartsAmount(), 2);
  EXPECT_NE(wheels.GetPartsInfoByIndex<CarWheel>(1), nullptr);
  EXPECT_EQ(wheels.GetPartsInfoByIndex<CarSign>(1), nullptr);  // not a T
  EXPECT_EQ(wheels.GetPartsInfoByIndex<CarWheel>(2), nullptr);
  EXPECT_EQ(wheels.GetPartsInfoByIndex<CarWheel>(-1), nullptr);
  ASSERT_NE(paints.GetWhiteColor(), nullptr);
  EXPECT_EQ(paints.GetWhiteColor()->name, "white");
  EXPECT_EQ(PaintsContainer().GetWhiteColor(), nullptr);
}

TEST(CarConfigsContainer, LastPairWithTheNameWins) {
  CarConfigsContainer c;
  c._pairs.resize(3);
  c._pairs[0].Name = "Race";
  c._pairs[0].Config.name = "first";
  c._pairs[1].Name = "Drift";
  c._pairs[2].Name = "Race";
  c._pairs[2].Config.name = "second";
  ASSERT_NE(c.GetCarConfig("Race"), nullptr);
  EXPECT_EQ(c.GetCarConfig("Race")->name, "second");
  EXPECT_EQ(c.GetCarConfig("race"), nullptr);
  EXPECT_EQ(c.GetCarConfig("All"), nullptr);
}

TEST(CarConfig, ConstructionDefaults) {
  CarConfig c;
  EXPECT_EQ(c.springForce, 30000);
  EXPECT_EQ(c.RollingResistance, 2);
  EXPECT_TRUE(c.InAirSteering);
  EXPECT_FALSE(c.AutoCounterSteer);
  EXPECT_EQ(c.counterSteerValue, 40);
  EXPECT_FLOAT_EQ(c.NitroFOVMultiplier, 1.15f);
  EXPECT_EQ(c.ButtonResetTimer, 25);
  EXPECT_EQ(c.CarType, CarType::Race);
  DriftSettings d;
  EXPECT_EQ(d.DriftMapTimer, 15);
  EXPECT_EQ(d.ScorePerDriftpoint, 100);
  CarEffectsConfig e;
  EXPECT_EQ(e.damageVariables.collisionIgnoreTags, std::vector<std::string>{"Wheel"});
  EXPECT_EQ(e.damageVariables.deformationVerticesPerFrame, 8000);
}

TEST(RoadPMaterialPair, EqualByMaterialSetAndTypeOnly) {
  RoadPMaterialPair a;
  a.PhysicMaterial = "Road";
  a.CarConfig = "Race";
  RoadPMaterialPair b = a;
  b.EffectType = EffectType::Dirt;  // effects do not count
  b.EffectSound.guid = "x";
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.Hash(), b.Hash());
  b.physicType = RoadPMaterialPair::PhysicType::Grass;
  EXPECT_FALSE(a == b);
  b = a;
  b.CarConfig = "Drift";
  EXPECT_FALSE(a == b);
  EXPECT_EQ(RoadPMaterialPair().Hash(), RoadPMaterialPair().Hash());
  ShakeSettings shake, same;
  shake.ShakeStrength = same.ShakeStrength = engine::Curve::linear(0, 0, 30, 1);
  EXPECT_EQ(shake.Hash(), same.Hash());
  same.Shaking = true;
  EXPECT_NE(shake.Hash(), same.Hash());
}

TEST(CarBus, NewRecordIsEmpty) {
  CarBus bus;
  EXPECT_EQ(bus.CarRating, 0);
  for (const auto& c : {bus.Shadow, bus.CarColor, bus.CarSpecularColor, bus.CarRimColor})
    EXPECT_EQ(c, engine::Color(0, 0, 0, 0));
  EXPECT_FALSE(bus.CarPrefab);
}

TEST(InterfaceConfig, ColoursByLetterTextRarityAndTrackType) {
  InterfaceConfig ui;
  ui.ClassColorPairs = {{CarRatingLetter::C, engine::Color::gray()},
                        {CarRatingLetter::S, engine::Color::yellow()},
                        {CarRatingLetter::S, engine::Color::red()}};
  ui.RarityColorPairs = {{ObjectRarity::Rare, {engine::Color::blue(), engine::Color::black()}}};
  ui.TrackTypeColorPairs.resize(1);
  ui.TrackTypeColorPairs[0].TrackType = TrackType::Drift;
  ui.TrackTypeColorPairs[0].Icon = texture("drift");
  ui.TrackTypeColorPairs[0].Colors = {engine::Color::red(), engine::Color::green()};

  struct Case {
    std::string text;
    engine::Color expected;
  } cases[] = {{"S", engine::Color::yellow()}, {"3", engine::Color::yellow()}, {"s", engine::Color::gray()},
               {"Q", engine::Color::gray()},   {"", engine::Color::gray()},     {"C", engine::Color::gray()},
               {"B", engine::Color::white()},  {"9", engine::Color::white()}};
  for (const auto& c : cases) EXPECT_EQ(ui.GetColorByClass(c.text), c.expected) << c.text;
  EXPECT_EQ(ui.GetColorByClass(CarRatingLetter::S), engine::Color::yellow());
  EXPECT_EQ(ui.GetColorByClass(CarRatingLetter::X), engine::Color::white());

  const std::vector<engine::Color> clear2{engine::Color::clear(), engine::Color::clear()};
  EXPECT_EQ(ui.GetColorsByRarity(ObjectRarity::Rare)[0], engine::Color::blue());
  EXPECT_EQ(ui.GetColorsByRarity(ObjectRarity::Epic), clear2);
  EXPECT_EQ(ui.GetTrackTypeColors(TrackType::Drift)[1], engine::Color::green());
  EXPECT_EQ(ui.GetTrackTypeColors(TrackType::Race), clear2);
  // One colour at a time: past the configured set it is the missing set's transparent black.
  EXPECT_EQ(ui.GetTrackTypeColor(TrackType::Drift, 1), engine::Color::green());
  EXPECT_EQ(ui.GetTrackTypeColor(TrackType::Drift, 2), engine::Color::clear());
  EXPECT_EQ(ui.GetTrackTypeColor(TrackType::Race, 0), engine::Color::clear());
  ASSERT_NE(ui.GetTrackTypeIcon(TrackType::Drift), nullptr);
  EXPECT_EQ(ui.GetTrackTypeIcon(TrackType::Drift)->guid, "drift");
  EXPECT_EQ(ui.GetTrackTypeIcon(TrackType::All), nullptr);
}

TEST(InterfaceConfig, IconsAndCardImages) {
  InterfaceConfig ui;
  ui.CurrencyIconPairs = {{Currency::Nuts, texture("nuts")}};
  RootMapIconPair map;
  map.Icon = texture("mapicon");
  map.RootMap.guid = "map";
  ui.RootMapIconPairs = {map};
  RewardCardMedalPair card;
  card.Medal = RecordMedal::Silver;
  card.FrontIcon = texture("front");
  card.BackIcon = texture("back");
  ui._rewardCardsMedalPairs = {card};
  ui._randomRewardCardBackIcon = {texture("r1"), texture("r2")};

  ASSERT_NE(ui.GetCurrencyIcon(Currency::Nuts), nullptr);
  EXPECT_EQ(ui.GetCurrencyIcon(Currency::Gold), nullptr);
  GORef sameMap;
  sameMap.guid = "map";
  ASSERT_NE(ui.GetRootMapIcon(sameMap), nullptr);
  EXPECT_EQ(ui.GetRootMapIcon(sameMap)->guid, "mapicon");
  EXPECT_EQ(ui.GetRootMapIcon(GORef{}), nullptr);
  auto images = ui.GetRewardCardBackImage(RecordMedal::Silver);
  ASSERT_NE(images[0], nullptr);
  EXPECT_EQ(images[0]->guid, "front");  // front first
  EXPECT_EQ(images[1]->guid, "back");
  EXPECT_EQ(ui.GetRewardCardBackImage(RecordMedal::Gold)[0], nullptr);
  EXPECT_EQ(&ui.GetRewardCardBackImageRandom(), &ui._randomRewardCardBackIcon);
}

LocalLevel levelOf(int id, bool grass = false) {
  LocalLevel l;
  l.TrackID = id;
  l.ForceCheckpointOnGrass = grass;
  return l;
}

TEST(LocalLevelsContainer, TrackFilesTrajectoryLevelsAndCups) {
  LocalLevelsContainer c;
  c.LevelsLists.resize(3);
  c.LevelsLists[0].Name = "TUTORIAL";
  c.LevelsLists[0].Levels = {levelOf(100)};
  c.LevelsLists[1].Name = "CUP_1";
  c.LevelsLists[1].Levels = {levelOf(1), levelOf(2, true)};
  c.LevelsLists[2].Name = "CUP_1";
  c.LevelsLists[2].Levels = {levelOf(2)};
  TrackFileIDPair files;
  files.TrackID = 2;
  files.File.guid = "file2";
  files.Medals.guid = "medals2";
  files.Trajectory.guid = "line2";
  c._localTracks = {files};

  auto hit = c.GetTrackFiles(2);
  ASSERT_NE(hit[0], nullptr);
  EXPECT_EQ(hit[0]->guid, "file2");
  EXPECT_EQ(hit[1]->guid, "medals2");
  auto miss = c.GetTrackFiles(3);  // two empty slots, not no array
  EXPECT_EQ(miss.size(), 2u);
  EXPECT_EQ(miss[0], nullptr);
  EXPECT_EQ(miss[1], nullptr);
  EXPECT_EQ(c.GetTrajectory(2).guid, "line2");
  EXPECT_FALSE(c.GetTrajectory(3));
  EXPECT_TRUE(c.GetTrajectory(3).path.empty());

  EXPECT_TRUE(c.GetLevelByTrackID(2).ForceCheckpointOnGrass);  // the first cup holding it
  EXPECT_TRUE(c.IsForceCheckpointRestart(2));
  EXPECT_FALSE(c.IsForceCheckpointRestart(77));
  {
    LogCapture log;
    EXPECT_EQ(c.GetLevelByTrackID(77).TrackID, 100);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, engine::LogLevel::Error);
    EXPECT_EQ(log.lines[0].second, "Track ID not found. Returning first level of first levels list");
  }
  {
    LogCapture log;
    EXPECT_EQ(LocalLevelsContainer().GetLevelByTrackID(1).TrackID, 0);  // no cups: a default level, no crash
  }
  EXPECT_EQ(c.GetLevelListIndexByName("CUP_1"), 1);
  EXPECT_EQ(c.GetLevelListIndexByName("cup_1"), -1);
}

TEST(LocalLevelsContainer, DailyPools) {
  LocalLevelsContainer c;
  c.DailyTracksIDs = {{CarRatingLetter::B, {7}}, {CarRatingLetter::C, {1, 2, 3}}, {CarRatingLetter::C, {99}}};
  c.DailyDriftTracksIDs = {{CarRatingLetter::C, {50}}};
  engine::Random random(7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(c.RandomRaceTrackID(CarRatingLetter::C, random));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));  // only the first pool of the letter, every id drawn
  EXPECT_EQ(c.RandomRaceTrackID(CarRatingLetter::X, random), -1);
  EXPECT_EQ(c.RandomDriftTrackID(CarRatingLetter::C, random), 50);
  EXPECT_EQ(c.RandomDriftTrackID(CarRatingLetter::B, random), -1);
  EXPECT_EQ(c.RandomTrackID(TrackType::All, CarRatingLetter::B, nullptr, random), 7);  // All draws from races
  EXPECT_EQ(c.RandomTrackID(TrackType::Drift, CarRatingLetter::C, nullptr, random), 50);
  EXPECT_EQ(c.RandomTrackID(TrackType::Race, CarRatingLetter::S, nullptr, random), -1);

  std::deque<int> played{1, 2};
  for (int i = 0; i < 50; ++i) EXPECT_EQ(c.RandomTrackID(TrackType::Race, CarRatingLetter::C, &played, random), 3);
  std::deque<int> all{7};  // every id excluded: the last of 101 draws, excluded or not
  EXPECT_EQ(c.RandomTrackID(TrackType::Race, CarRatingLetter::B, &all, random), 7);
  c.DailyTracksIDs[0].IDS.clear();  // an empty pool (reported at load) draws nothing
  EXPECT_EQ(c.RandomRaceTrackID(CarRatingLetter::B, random), -1);
}

TEST(RewardsContainer, MedalAmountsCardsAndCells) {
  RewardsContainer r;
  r._medalRewardPairs = {{RecordMedal::Gold, 500, 10, 3}, {RecordMedal::Gold, 1, 1, 1}};
  EXPECT_EQ(r.GetCurrencies(RecordMedal::Gold), (std::array<int, 2>{500, 10}));
  EXPECT_EQ(r.GetCurrencies(RecordMedal::Bronze), (std::array<int, 2>{0, 0}));
  EXPECT_EQ(r.GetRewardRandomCardAmount(RecordMedal::Gold), 3);
  EXPECT_EQ(r.GetRewardRandomCardAmount(RecordMedal::NoMedal), 0);

  engine::Random random(3);
  r._randomCardRewards = {{Currency::Bucks, 10, 11, 0.5f}, {Currency::Nuts, 4, 5, 0.5f}};
  auto second = r.GetCurrencyRandomCard(0.5f, random);  // not below the first sum: the second card
  EXPECT_EQ(second.Currency, Currency::Nuts);
  EXPECT_EQ(second.Amount, 4);  // max exclusive
  EXPECT_EQ(r.GetCurrencyRandomCard(0.0f, random).Currency, Currency::Bucks);
  r._randomCardRewards = {{Currency::Bucks, 10, 20, 0.4f}, {Currency::Nuts, 4, 5, 0.5f}};
  auto none = r.GetCurrencyRandomCard(0.99f, random);
  EXPECT_EQ(none.Currency, Currency::Gold);
  EXPECT_EQ(none.Amount, 0);

  RewardTypePrefabPair cell;
  cell.RewardType = RewardType::Car;
  cell.RewardPrefab.guid = "car-cell";
  r.RewardTypePrefabPairs = {cell};
  ASSERT_NE(r.GetRewardByType(RewardType::Car), nullptr);
  EXPECT_EQ(r.GetRewardByType(RewardType::Car)->guid, "car-cell");
  EXPECT_EQ(r.GetRewardByType(RewardType::Nitro), nullptr);
}

AudioClipRef clipOf(const std::string& guid) {
  AudioClipRef c;
  c.guid = guid;
  return c;
}

TEST(PacksContainer, FirstPackOfTheIdAndAnEmptyPackOnAMiss) {
  PacksContainer packs;
  packs.ActiveCurrencyPackList = {{"A", 50, "12", {{3}, {{Currency::Bucks, 100}}}}, {"B", 80, "12", {{4}, {}}}};
  EXPECT_EQ(packs.GetCurrencyPackFromID("12").Name, "A");
  EXPECT_EQ(packs.GetCurrencyPackContainments("12").CarIDs, std::vector<int>{3});
  const PacksContainer::Pack miss = packs.GetCurrencyPackFromID("13");
  EXPECT_EQ(miss.ID, "-1");
  EXPECT_EQ(miss.Price, 0);
  EXPECT_TRUE(miss.Name.empty());
  EXPECT_TRUE(miss.PackContainments.CarIDs.empty());
  EXPECT_TRUE(packs.GetCurrencyPackContainments("").Currencies.empty());
}

TEST(SoundsContainer, SetsAndTheTutorialTrack) {
  SoundsContainer s;
  s.SoundsPair = {{"Driftpoints", {clipOf("d0"), clipOf("d1")}}, {"Driftpoints", {clipOf("other")}},
                  {"Empty", {}}};
  ASSERT_NE(s.IndexClip("Driftpoints", 1), nullptr);
  EXPECT_EQ(s.IndexClip("Driftpoints", 1)->guid, "d1");
  EXPECT_EQ(s.IndexClip("Nitro", 0), nullptr);
#ifdef NDEBUG
  EXPECT_EQ(s.IndexClip("Driftpoints", 2), nullptr);  // past the set: nothing in a release build
#else
  EXPECT_DEATH(s.IndexClip("Driftpoints", 2), "IndexClip");  // the caller's slip shows in a debug build
#endif
  engine::Random random(5);
  std::set<std::string> drawn;
  for (int i = 0; i < 100; ++i) drawn.insert(s.RandomClip("Driftpoints", random)->guid);
  EXPECT_EQ(drawn, (std::set<std::string>{"d0", "d1"}));
  EXPECT_EQ(s.RandomClip("Upgrades", random), nullptr);
  EXPECT_EQ(s.RandomClip("Empty", random), nullptr);

  EXPECT_EQ(s.DefaultMusicSound, 0.5f);
  bool played = false;
  EXPECT_EQ(s.RandomMusicClip(false, played, random), nullptr);  // no radio at all
  s.MusicClips = {{"Burnout", "a", clipOf("burnout")}, {"Apex", "b", clipOf("apex")}};
  EXPECT_EQ(s.RandomMusicClip(false, played, random)->guid, "apex");
  EXPECT_TRUE(played);
  std::set<std::string> later;
  for (int i = 0; i < 60; ++i) later.insert(s.RandomMusicClip(false, played, random)->guid);
  EXPECT_EQ(later.size(), 2u);  // once played, any clip
  bool fresh = false;
  std::set<std::string> finished;
  for (int i = 0; i < 60; ++i) finished.insert(s.RandomMusicClip(true, fresh, random)->guid);
  EXPECT_FALSE(fresh);  // a finished tutorial never takes the tutorial track first
  EXPECT_EQ(finished.size(), 2u);
}

TEST(UpgradesContainer, RestrictionsPricesAndLetters) {
  UpgradesContainer u;
  UpgradesContainer::ClassImprovementRestrictions onlyControl;
  onlyControl.CarClass = CarRatingLetter::B;
  onlyControl.ImprovementRestrictions = {{ImproveType::Control, {84, 166}}};
  UpgradesContainer::ClassImprovementRestrictions both;
  both.CarClass = CarRatingLetter::B;
  both.ImprovementRestrictions = {{ImproveType::Speed, {90, 150}}, {ImproveType::Speed, {1, 2}},
                                  {ImproveType::Control, {5, 6}}};
  u.ImprovementRestrictions = {onlyControl, both};
  EXPECT_EQ(u.GetClassMaxRatingForImprove(ImproveType::Control, CarRatingLetter::B), 166);
  EXPECT_EQ(u.GetClassMaxRatingForImprove(ImproveType::Speed, CarRatingLetter::B), 150);  // next entry of the letter
  EXPECT_EQ(u.GetClassMinRatingForImprove(ImproveType::Speed, CarRatingLetter::B), 90);
  EXPECT_EQ(u.GetClassMaxRatingForImprove(ImproveType::Acceleration, CarRatingLetter::B), -1);
  EXPECT_EQ(u.GetClassMinRatingForImprove(ImproveType::Speed, CarRatingLetter::A), -1);

  u._bucksPrices = engine::Curve::constant(0, 1000, 149.1f);
  u._nutsPrices = engine::Curve::linear(0, 0, 100, 10);
  EXPECT_EQ(u.GetBucksPrice(500), 150);  // ceiling
  EXPECT_EQ(u.GetNutsPrice(50), 5);
  EXPECT_EQ(u.GetPrices(ImproveType::Control), &u.ControlPrices);
  EXPECT_EQ(u.GetPrices(ImproveType::None), nullptr);

  struct Case {
    int rating;
    CarRatingLetter letter;
  } cases[] = {{99, CarRatingLetter::ALL}, {100, CarRatingLetter::C}, {249, CarRatingLetter::C},
               {250, CarRatingLetter::B},  {749, CarRatingLetter::A}, {750, CarRatingLetter::S},
               {998, CarRatingLetter::S},  {999, CarRatingLetter::X}, {1000, CarRatingLetter::ALL}};
  for (const auto& c : cases) EXPECT_EQ(GetRatingLetter(c.rating), c.letter) << c.rating;
}

TEST(SmallAssets, BotWeightsSocialLinksCullingAndEditorDefaults) {
  BotCustomizationConfig bots;
  bots.Customizations = {{CommonCustomizationType::Sign, {{ObjectRarity::Rare, 2}}},
                         {CommonCustomizationType::Sign, {{ObjectRarity::Epic, 9}}}};
  ASSERT_EQ(bots.GetProbabilities(CommonCustomizationType::Sign).size(), 1u);
  EXPECT_EQ(bots.GetProbabilities(CommonCustomizationType::Sign)[0].Rarity, ObjectRarity::Rare);
  EXPECT_TRUE(bots.GetProbabilities(CommonCustomizationType::Wheels).empty());

  SocialNetsContainer nets;
  nets.SocialNets = {{SocialNet::Discord, "https://a"}, {SocialNet::Discord, "https://b"}};
  EXPECT_EQ(nets.GetSocialNetLink(SocialNet::Discord), "https://a");
  EXPECT_EQ(nets.GetSocialNetLink(SocialNet::TikTok), "");

  GraphicsSettingsContainer g;
  g._perLayerCullingSettings.resize(2);
  EXPECT_EQ(g.GetPLCSettings(1), &g._perLayerCullingSettings[1]);
  EXPECT_EQ(g.GetPLCSettings(2), nullptr);
  EXPECT_EQ(PerLayerCullingSettings().LayerCullInfoArray.size(), 32u);

  EditorControlsSettings e;
  EXPECT_EQ(e.MovementSpeed, 25);
  EXPECT_EQ(e.YDetectionLength, 5);
  EXPECT_STREQ(ErrorMessagedCfg::FailedToLoadServerTrackMeta, "Failed to load server track meta data. Exception: ");
}

}  // namespace
