// The shipped designer data: every asset file reads without a warning or an unknown key, passes the
// load-time check, and every reference from one asset into another resolves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "core/config/BotCustomizationConfig.h"
#include "core/config/CarConfig.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigCheck.h"
#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/config/MiscConfig.h"
#include "core/config/PacksContainer.h"
#include "core/config/QuestConfig.h"
#include "core/config/RewardsContainer.h"
#include "core/config/SeasonPassConfig.h"
#include "core/config/SoundsContainer.h"
#include "core/config/UpgradesContainer.h"
#include "core/localization/Localize.h"
#include "core/localization/LocalizeUtils.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/codecs/Fields.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"

namespace {

// Keys of the file that the record does not have: a misspelt field would silently keep its default.
void unknownKeys(const engine::Json& file, const engine::Json& record, const std::string& path,
                 std::vector<std::string>& out) {
  if (file.is_object() && record.is_object()) {
    for (auto it = file.begin(); it != file.end(); ++it) {
      auto r = record.find(it.key());
      if (r == record.end()) out.push_back(path + "." + it.key());
      else unknownKeys(it.value(), *r, path + "." + it.key(), out);
    }
  } else if (file.is_array() && record.is_array() && file.size() == record.size()) {
    for (std::size_t i = 0; i < file.size(); ++i) unknownKeys(file[i], record[i], path + "[" + std::to_string(i) + "]", out);
  }
}

template <class T>
struct IsList : std::false_type {};
template <class E>
struct IsList<std::vector<E>> : std::true_type {};

// Every curve field of a record, nested records and lists included, that holds no key.
struct EmptyCurves {
  std::string path;
  std::vector<std::string>* found;
  template <class X>
  void operator()(const char* name, X& value) {
    const std::string here = path + name;
    if constexpr (std::is_same_v<X, engine::Curve>) {
      if (value.length() == 0) found->push_back(here);
    } else if constexpr (IsList<X>::value) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        if constexpr (engine::Record<typename X::value_type>) {
          EmptyCurves inner{here + "[" + std::to_string(i) + "].", found};
          engine::visitFields(value[i], inner);
        }
      }
    } else if constexpr (engine::Record<X>) {
      EmptyCurves inner{here + ".", found};
      engine::visitFields(value, inner);
    }
  }
};
template <class T>
std::vector<std::string> emptyCurves(T& record) {
  std::vector<std::string> found;
  EmptyCurves v{"", &found};
  engine::visitFields(record, v);
  return found;
}

class ShippedConfig : public ::testing::Test {
 public:
  template <class T>
  void load(const char* type, T& asset) {
    const std::string path = std::string(GAME_SOURCE_DIR) + "/assets/config/" + type + ".json";
    auto text = engine::readTextFile(path);
    ASSERT_TRUE(text) << path;
    auto json = engine::parseJson(*text, type);
    ASSERT_TRUE(json) << path;
    std::vector<std::string> warnings;
    int id = engine::Log::addReceiver([&](const std::string& m, const std::string&, engine::LogLevel l) {
      if (l != engine::LogLevel::Log) warnings.push_back(m);
    });
    bool read = engine::readJson(*json, asset, type);
    engine::Log::removeReceiver(id);
    EXPECT_TRUE(read) << type;
    EXPECT_TRUE(warnings.empty()) << type << ": " << (warnings.empty() ? "" : warnings[0]);
    std::vector<std::string> unknown;
    unknownKeys(*json, engine::toJson(asset), type, unknown);
    EXPECT_TRUE(unknown.empty()) << "unknown key " << (unknown.empty() ? "" : unknown[0]);
  }

  void SetUp() override { loadAll(); }
  void loadAll() {
    cars = {};
    paints = {};
    decals = {};
    lights = {};
    signs = {};
    wheels = {};
    movers = {};
    handling = {};
    effects = {};
    drift = {};
    surfaces = {};
    special = {};
    levels = {};
    ui = {};
    rewards = {};
    sounds = {};
    upgrades = {};
    bots = {};
    cupKeys = {};
    nets = {};
    graphics = {};
    resources = {};
    editor = {};
    packs = {};
    load("CarsContainer", cars);
    load("PaintsContainer", paints);
    load("ColorsContainer", decals);
    load("LightsContainer", lights);
    load("SignsContainer", signs);
    load("WheelsContainer", wheels);
    load("PaintMoverSettingsContainer", movers);
    load("CarConfigsContainer", handling);
    load("CarEffectsConfig", effects);
    load("DriftSettings", drift);
    load("PhysicsMaterialContainer", surfaces);
    load("CarSpecialContainer", special);
    load("LocalLevelsContainer", levels);
    load("InterfaceConfig", ui);
    load("RewardsContainer", rewards);
    load("SoundsContainer", sounds);
    load("UpgradesContainer", upgrades);
    load("BotCustomizationConfig", bots);
    load("LocalizeKeysContainer", cupKeys);
    load("SocialNetsContainer", nets);
    load("GraphicsSettingsContainer", graphics);
    load("RecourcesReferencesContainer", resources);
    load("EditorControlsSettings", editor);
    load("PacksContainer", packs);
    cars.CallAwakeLogic();
  }

  LevelsList& tutorial() { return levels.LevelsLists.at(static_cast<std::size_t>(levels.GetLevelListIndexByName("TUTORIAL"))); }

  ConfigSet set() const {
    return {&cars, &paints, &decals, &lights, &signs, &wheels, &handling, &surfaces, &levels,
            &ui,   &rewards, &sounds, &upgrades, &bots, &cupKeys, &graphics, &packs};
  }

  CarsContainer cars;
  PaintsContainer paints;
  ColorsContainer decals;
  LightsContainer lights;
  SignsContainer signs;
  WheelsContainer wheels;
  PaintMoverSettingsContainer movers;
  CarConfigsContainer handling;
  CarEffectsConfig effects;
  DriftSettings drift;
  PhysicsMaterialContainer surfaces;
  CarSpecialContainer special;
  LocalLevelsContainer levels;
  InterfaceConfig ui;
  RewardsContainer rewards;
  SoundsContainer sounds;
  UpgradesContainer upgrades;
  BotCustomizationConfig bots;
  LocalizeKeysContainer cupKeys;
  SocialNetsContainer nets;
  GraphicsSettingsContainer graphics;
  RecourcesReferencesContainer resources;
  EditorControlsSettings editor;
  PacksContainer packs;
};

TEST_F(ShippedConfig, PassesTheLoadCheck) {
  auto problems = ConfigCheck::Run(set());
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << (problems.empty() ? "" : problems[0]);
}

TEST_F(ShippedConfig, EveryCrossReferenceResolves) {
  // Cars: their decals, default colours and the ids the game takes without looking.
  ASSERT_GE(cars.Cars.size(), 25u);
  for (const Car& car : cars.Cars) {
    ASSERT_FALSE(car.Paints.empty()) << car.Name;
    for (std::size_t p = 0; p < car.Paints.size(); ++p)
      EXPECT_NE(CarPaintOf(car, static_cast<int>(p), decals), nullptr) << car.Name << " " << car.Paints[p].name;
    EXPECT_EQ(CarPaintOf(car, static_cast<int>(car.Paints.size()), decals), nullptr);
    EXPECT_NE(DefaultColorOf(car, paints), nullptr) << car.Name << " default colour " << car.DefaultColor.name;
    EXPECT_TRUE(car.PlayablePrefab && car.GaragePrefab && car.Icon) << car.Name;
    EXPECT_EQ(cars.GetIndexByName(car.Name), car.ID) << "names are unique";
  }
  EXPECT_EQ(cars.Cars[ConfigCheck::kDefaultCarID].Price, 0);  // the default car is free
  EXPECT_FALSE(cars.Cars[ConfigCheck::kDefaultCarID].Hidden);

  // Every surface pair has a handling set; every drift pair the "Drift" set; road, grass and extreme road on both.
  for (const auto* list : {&surfaces.RacePhysicMaterial, &surfaces.DriftPhysicMaterial}) {
    std::set<std::string> materials;
    for (const auto& pair : *list) {
      ASSERT_NE(handling.GetCarConfig(pair.CarConfig), nullptr) << pair.PhysicMaterial;
      materials.insert(pair.PhysicMaterial);
    }
    EXPECT_EQ(materials, (std::set<std::string>{"Road", "Grass", "ExtremeRoad"}));
  }
  for (const auto& pair : surfaces.DriftPhysicMaterial) EXPECT_EQ(pair.CarConfig, "Drift");
  EXPECT_EQ(handling.GetCarConfig("Drift")->CarType, CarType::Drift);
  EXPECT_EQ(handling.GetCarConfig("Race")->CarType, CarType::Race);

  // Every named sound set the game asks for, and the tutorial's music.
  for (const auto& name : ConfigCheck::kRequiredSoundSets) {
    const auto* set = sounds.FindSet(name);
    ASSERT_NE(set, nullptr) << name;
    EXPECT_FALSE(set->Clips.empty()) << name;
  }
  bool apex = false;
  for (const auto& m : sounds.MusicClips) apex = apex || m.Name == "Apex";
  EXPECT_TRUE(apex);
  // The radio's clips are shipped files that decode (at least two, so its draw has a choice).
  EXPECT_GE(sounds.MusicClips.size(), 2u);
  for (const auto& m : sounds.MusicClips) {
    auto clip = engine::AssetTable::resolveAs<engine::AudioClip>(m.Clip.path, m.Clip.guid);
    ASSERT_TRUE(clip) << m.Name << ": " << m.Clip.path;
    EXPECT_GT(clip->length(), 10.0f) << m.Name;
  }

  // Tracks: the tutorial cup, every level's files, every pool id, every letter has a pool of each kind.
  int tutorial = levels.GetLevelListIndexByName("TUTORIAL");
  ASSERT_GE(tutorial, 0);
  ASSERT_FALSE(levels.LevelsLists[static_cast<std::size_t>(tutorial)].Levels.empty());
  ASSERT_GE(levels.LevelsLists.size(), 2u);  // the tutorial and a first career cup
  for (const auto& cup : levels.LevelsLists)
    for (const auto& level : cup.Levels) {
      auto files = levels.GetTrackFiles(level.TrackID);
      ASSERT_NE(files[0], nullptr) << level.TrackID;
      EXPECT_TRUE(*files[0] && *files[1]) << level.TrackID;
      EXPECT_TRUE(levels.GetTrajectory(level.TrackID)) << level.TrackID;
    }
  for (auto letter : {CarRatingLetter::C, CarRatingLetter::B, CarRatingLetter::A, CarRatingLetter::S, CarRatingLetter::X}) {
    for (int i = 0; i < 10; ++i) {
      EXPECT_NE(levels.GetTrackFiles(levels.RandomRaceTrackID(letter))[0], nullptr);
      EXPECT_NE(levels.GetTrackFiles(levels.RandomDriftTrackID(letter))[0], nullptr);
    }
  }
  // The tutorial car fits the tutorial level.
  const auto& tutorialLevel = levels.LevelsLists[static_cast<std::size_t>(tutorial)].Levels[0];
  const Car& tutorialCar = cars.Cars[ConfigCheck::kTutorialCarID];
  EXPECT_EQ(GetRatingLetter(tutorialCar.MaxSpeedSteps[0].Rating + tutorialCar.ControlSteps[0].Rating +
                           tutorialCar.AccelerationSteps[0].Rating),
            tutorialLevel.CarRating);

  // Interface colours and icons for every letter, rarity, track type, currency and medal.
  for (int l = 0; l <= 5; ++l) {
    bool found = false;
    for (const auto& p : ui.ClassColorPairs) found = found || p.Class == static_cast<CarRatingLetter>(l);
    EXPECT_TRUE(found) << l;
  }
  for (int r = 0; r <= 6; ++r) EXPECT_EQ(ui.GetColorsByRarity(static_cast<ObjectRarity>(r)).size(), 2u);
  for (int r = 0; r <= 6; ++r) EXPECT_NE(ui.GetColorsByRarity(static_cast<ObjectRarity>(r))[0], engine::Color::clear());
  for (auto t : {TrackType::Race, TrackType::Drift, TrackType::All}) EXPECT_NE(ui.GetTrackTypeIcon(t), nullptr);
  for (auto c : {Currency::Gold, Currency::Bucks, Currency::Nuts}) EXPECT_NE(ui.GetCurrencyIcon(c), nullptr);
  for (auto m : {RecordMedal::Bronze, RecordMedal::Silver, RecordMedal::Gold}) {
    EXPECT_NE(ui.GetRewardCardBackImage(m)[0], nullptr);
    EXPECT_NE(rewards.GetRewardRandomCardAmount(m), 0);
  }
  EXPECT_NE(ui.GetRootMapIcon(resources.RootMap), nullptr);
  // Every reward type a cup hands out has a cell.
  for (const auto& cup : levels.LevelsLists)
    for (const auto& reward : cup.Rewards) EXPECT_NE(rewards.GetRewardByType(reward.RewardType), nullptr);

  // Animated decals have mover settings; every bot draw has weights.
  for (const auto& d : decals.CommonPaints)
    if (d.Animated) EXPECT_NE(movers.GetSettings(d.PaintMoverType), nullptr) << d.name;
  for (auto c : {CommonCustomizationType::Decal, CommonCustomizationType::Wheels, CommonCustomizationType::Sign})
    EXPECT_FALSE(bots.GetProbabilities(c).empty());
}

// The career's data: every file it names ships, every cup has its name in every table, and the level
// locks can be opened by playing the cup in order.
TEST_F(ShippedConfig, TheCareerNamesFilesThatShip) {
  const std::string assets = std::string(GAME_SOURCE_DIR) + "/assets/";
  auto exists = [&](const std::string& path) { return std::filesystem::is_regular_file(assets + path); };
  std::vector<std::string> pictures;
  for (const auto& cup : levels.LevelsLists) {
    for (const auto& level : cup.Levels) {
      auto files = levels.GetTrackFiles(level.TrackID);
      ASSERT_TRUE(files[0] && files[1]) << level.TrackID;
      EXPECT_TRUE(exists("streaming/" + files[0]->name() + ".txt")) << files[0]->path;
      EXPECT_TRUE(exists("streaming/" + files[1]->name() + ".json")) << files[1]->path;
      EXPECT_TRUE(exists("streaming/" + levels.GetTrajectory(level.TrackID).name() + ".json")) << level.TrackID;
      if (cup.ListID > 0) pictures.push_back("streaming/" + files[0]->name() + ".png");  // the tile's map
    }
  }
  // The cup pictures and the maps are real pictures: they decode.
  for (const auto& cup : levels.LevelsLists) pictures.push_back(cup.Icon.path);
  for (const auto& image : ui.CupImages) pictures.push_back(image.path);
  for (const std::string& picture : pictures) {
    auto bytes = engine::readFile(assets + picture);
    ASSERT_TRUE(bytes) << picture;
    EXPECT_NE(engine::Texture2D::fromImage(*bytes), nullptr) << picture;
  }
}

// Every key has a text that is not empty in each of the five locale tables.
static void expectInEveryTable(const std::vector<std::string>& keys) {
  engine::Log::setEcho(false);
  for (const char* locale : {"en_US", "ru_RU", "pt_PT", "fr_FR", "es_ES"}) {
    auto table = engine::readTextFile(std::string(GAME_SOURCE_DIR) + "/assets/locale/" + locale + ".txt");
    ASSERT_TRUE(table) << locale;
    Localize::Reset();
    LocalizeUtils::load(std::string_view(*table), false);
    for (const auto& key : keys) {
      std::string text;
      EXPECT_TRUE(Localize::TryT(key, std::nullopt, text) && !text.empty()) << locale << " lacks \"" << key << "\"";
    }
  }
  engine::Log::setEcho(true);
  Localize::Reset();
}

TEST_F(ShippedConfig, EveryCupHasItsNameInEveryTable) {
  std::vector<std::string> keys = cupKeys.CupKeys;
  for (int i = 0; i <= 7; ++i) keys.push_back("career_cup[" + std::to_string(i) + "]");  // seven cups and the tutorial
  expectInEveryTable(keys);
}

// The daily quests: one per counted action, each described in every table, amounts a player reaches on
// the first day; entering the game pays the Gold that (with the season pass's first cell) buys the first
// pack.
TEST_F(ShippedConfig, TheDailyQuestsArePlayable) {
  QuestConfigSO quests;
  load("QuestConfigSO", quests);
  ConfigSet only;
  only.quests = &quests;
  auto problems = ConfigCheck::Run(only);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0]);
  std::set<QuestAction> actions;
  for (const QuestData& q : quests.allQuests) {
    actions.insert(q.action);
    EXPECT_LE(q.requiredAmount, 3) << q.questID;
    EXPECT_EQ(q.description, "quest_" + q.questID);
  }
  EXPECT_EQ(actions.size(), 6u);
  const QuestData* enter = nullptr;
  for (const QuestData& q : quests.allQuests)
    if (q.questID == "q_enter") enter = &q;
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->action, QuestAction::enter_game);
  EXPECT_EQ(enter->requiredAmount, 1);
  EXPECT_EQ(enter->Rewards, (QuestRewards{0, 0, 30, 0, 0}));
  const QuestRewards& main = quests.MainRewardForDailyQuests.Rewards;
  EXPECT_TRUE(main.Gold > 0 || main.Nuts > 0) << "the card shows Gold and Nuts";

  std::vector<std::string> descriptions;
  for (const QuestData& q : quests.allQuests) descriptions.push_back(q.description);
  expectInEveryTable(descriptions);

  struct Case {
    const char* expected;
    std::function<void(QuestConfigSO&)> breakIt;
  } cases[] = {
      {"QuestConfigSO.allQuests[1].questID: 'q_nitro' already used", [](auto& q) { q.allQuests[1].questID = "q_nitro"; }},
      {"QuestConfigSO.allQuests[0].questID: 'm' is the main reward's key", [](auto& q) { q.allQuests[0].questID = "m"; }},
      {"QuestConfigSO.allQuests[0].questID: 'a;b' holds ';'", [](auto& q) { q.allQuests[0].questID = "a;b"; }},
      {"QuestConfigSO.allQuests[2].action: 7 is no counted action", [](auto& q) { q.allQuests[2].action = QuestAction{7}; }},
      {"QuestConfigSO.allQuests[2].action: 0 is no counted action", [](auto& q) { q.allQuests[2].action = QuestAction::None; }},
      {"QuestConfigSO.allQuests[3].requiredAmount: 0 is below 1", [](auto& q) { q.allQuests[3].requiredAmount = 0; }},
      {"QuestConfigSO.allQuests: empty", [](auto& q) { q.allQuests.clear(); }},
  };
  for (const auto& c : cases) {
    QuestConfigSO broken = quests;
    c.breakIt(broken);
    only.quests = &broken;
    engine::Log::setEcho(false);
    auto found = ConfigCheck::Run(only);
    engine::Log::setEcho(true);
    ASSERT_EQ(found.size(), 1u) << c.expected;
    EXPECT_TRUE(found[0].starts_with(c.expected)) << found[0];
  }
}

TEST_F(ShippedConfig, LevelLocksOpenWithAMedalOnEachLevelBefore) {
  for (const auto& cup : levels.LevelsLists)
    for (std::size_t l = 0; l < cup.Levels.size(); ++l)
      EXPECT_LE(cup.Levels[l].NeededMedals, static_cast<int>(l)) << cup.Name << " level " << l;
}

// The career as quick play walks it (cups 0, 3, 4, 5, 6, 1, 2): each cup opens with one medal on every level
// before it, the class letters rise, each cup ends with a car, every letter has race and drift levels, and
// every level has a car of its letter (and category) that the player can buy or has won by then.
TEST_F(ShippedConfig, TheCareerOpensCupByCupInTheOrderOfPlay) {
  constexpr std::size_t kOrder[] = {0, 3, 4, 5, 6, 1, 2};
  ASSERT_EQ(levels.LevelsLists.size(), 8u);
  EXPECT_EQ(levels.GetLevelListIndexByName("TUTORIAL"), ConfigCheck::kCareerCups);
  auto letterOf = [](const Car& car) {
    return GetRatingLetter(car.MaxSpeedSteps[0].Rating + car.ControlSteps[0].Rating + car.AccelerationSteps[0].Rating);
  };
  int levelsBefore = 0;
  CarRatingLetter letterBefore = CarRatingLetter::C;
  std::set<std::size_t> won;
  std::map<CarRatingLetter, std::set<TrackType>> kinds;
  for (std::size_t c : kOrder) {
    const LevelsList& cup = levels.LevelsLists[c];
    EXPECT_EQ(cup.ListID, static_cast<int>(c) + 1);
    EXPECT_EQ(cup.NeededMedals, levelsBefore) << cup.Name;
    for (const LocalLevel& level : cup.Levels) {
      EXPECT_GE(static_cast<int>(level.CarRating), static_cast<int>(letterBefore)) << level.TrackID;
      letterBefore = level.CarRating;
      kinds[level.CarRating].insert(level.TrackType);
      bool drivable = false;
      for (std::size_t i = 0; i < cars.Cars.size(); ++i) {
        const Car& car = cars.Cars[i];
        drivable = drivable || ((!car.Hidden || won.count(i)) && letterOf(car) == level.CarRating &&
                                (level.CarCategory == CarClass::ALL || car.Class == level.CarCategory));
      }
      EXPECT_TRUE(drivable) << level.TrackID;
    }
    levelsBefore += static_cast<int>(cup.Levels.size());
    ASSERT_FALSE(cup.Rewards.empty()) << cup.Name;
    EXPECT_EQ(cup.Rewards.back().RewardType, RewardType::Car) << cup.Name;
    for (const auto& reward : cup.Rewards)
      if (reward.RewardType == RewardType::Car) won.insert(static_cast<std::size_t>(std::stoi(reward.Info)));
  }
  for (auto letter : {CarRatingLetter::C, CarRatingLetter::B, CarRatingLetter::A, CarRatingLetter::S, CarRatingLetter::X})
    EXPECT_EQ(kinds[letter], (std::set<TrackType>{TrackType::Race, TrackType::Drift})) << ToString(letter);
}

TEST_F(ShippedConfig, AGarageWorthPlaying) {
  std::set<CarClass> classes;
  std::set<ObjectRarity> rarities;
  std::set<CarRatingLetter> letters;
  std::set<CarSpecial> specials;
  std::set<Currency> currencies;
  for (const Car& car : cars.Cars) {
    classes.insert(car.Class);
    rarities.insert(car.Rarity);
    letters.insert(GetRatingLetter(car.MaxSpeedSteps[0].Rating + car.ControlSteps[0].Rating +
                                  car.AccelerationSteps[0].Rating));
    specials.insert(car.Special);
    currencies.insert(car.Currency);
  }
  EXPECT_EQ(classes.size(), 8u);   // every class but ALL
  EXPECT_EQ(rarities.size(), 7u);  // every rarity
  EXPECT_EQ(letters.size(), 5u);   // C to X
  EXPECT_TRUE(specials.count(CarSpecial::Police));
  EXPECT_TRUE(currencies.count(Currency::Gold) && currencies.count(Currency::Bucks));
  // Part containers hold more than their "none" entries, with prices.
  EXPECT_GT(lights.Lights.size(), 4u);
  EXPECT_GT(signs.CarSigns.size(), 4u);
  EXPECT_GT(wheels.Wheels.size(), 4u);
  EXPECT_GT(paints.ColorPaints.size(), 4u);
  EXPECT_GT(decals.CommonPaints.size(), cars.Cars.size());
  int priced = 0;
  for (const auto& w : wheels.Wheels) priced += w.Price > 0;
  EXPECT_GT(priced, 3);
}

TEST_F(ShippedConfig, EveryCurveHasKeys) {
  std::vector<std::vector<std::string>> all{emptyCurves(handling), emptyCurves(effects), emptyCurves(drift),
                                            emptyCurves(surfaces), emptyCurves(upgrades)};
  for (const auto& list : all) EXPECT_TRUE(list.empty()) << list.size() << ", first: " << (list.empty() ? "" : list[0]);
  CarConfig fresh;  // the check itself sees a set without curves
  EXPECT_EQ(emptyCurves(fresh).size(), 18u);
}

TEST_F(ShippedConfig, CurvesEvaluateAtTheirKeys) {
  // Keys written in the data: rating 100 → 38 m/s and 999 → 95 m/s, straight between them.
  const CarConfig& race = *handling.GetCarConfig("Race");
  EXPECT_NEAR(race.MaxSpeedInitial.evaluate(100), 38, 1e-4);
  EXPECT_NEAR(race.MaxSpeedInitial.evaluate(999), 95, 1e-4);
  EXPECT_NEAR(race.MaxSpeedInitial.evaluate(549.5f), 66.5, 1e-3);  // halfway
  EXPECT_NEAR(race.MaxSpeedInitial.evaluate(50), 38, 1e-4);        // held outside the keys
  EXPECT_NEAR(race.AccelerationCurve.evaluate(0.7f), 0.7, 1e-5);
  EXPECT_NEAR(race.AccelerationCurve.evaluate(0.85f), 0.4, 1e-4);  // on the second straight piece
  EXPECT_NEAR(drift.ScorePerAngle.evaluate(30), 5, 1e-5);
  EXPECT_NEAR(drift.ScorePerAngle.evaluate(60), 12.5, 1e-4);
  EXPECT_EQ(upgrades.GetBucksPrice(333), 4000);
  // A curve survives writing and reading back.
  CarConfig back;
  ASSERT_TRUE(engine::readJson(engine::toJson(race), back));
  EXPECT_EQ(back.AccelerationCurve, race.AccelerationCurve);
}

// The holder reads the shipped manifest: every asset, in order, without a warning or a data problem.
TEST(ShippedManifest, TheHolderLoadsEveryAssetAndNumbersTheCars) {
  engine::Engine engine;
  const std::string savedRoot = engine::TextResources::root();
  engine::TextResources::setRoot(std::string(GAME_SOURCE_DIR) + "/assets");
  std::vector<std::string> complaints;
  engine::Log::setEcho(false);
  int id = engine::Log::addReceiver([&](const std::string& m, const std::string&, engine::LogLevel l) {
    if (l == engine::LogLevel::Warning || l == engine::LogLevel::Error) complaints.push_back(m);
  });
  auto& holder = engine::GameObject::create("config").addComponent<ConfigContainer>();
  engine.runFrame();  // the start hooks
  // One asset per manifest entry (read here, so a new asset type needs no edit of this test).
  const auto manifest = engine::readTextFile(std::string(GAME_SOURCE_DIR) + "/assets/config/manifest.json");
  ASSERT_TRUE(manifest);
  const auto entries = engine::parseJson(*manifest, "manifest");
  ASSERT_TRUE(entries && entries->is_array());
  EXPECT_EQ(holder._configFiles.size(), entries->size());
  EXPECT_NE(ConfigContainer::GetConfigFile<FuelSettings>(), nullptr);
  EXPECT_TRUE(complaints.empty()) << complaints.size() << ", first: " << (complaints.empty() ? "" : complaints[0]);

  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  ASSERT_NE(cars, nullptr);
  for (std::size_t i = 0; i < cars->Cars.size(); ++i) EXPECT_EQ(cars->Cars[i].ID, static_cast<int>(i));
  EXPECT_NE(ConfigContainer::GetConfigFile<LocalLevelsContainer>(), nullptr);
  EXPECT_NE(ConfigContainer::GetConfigFile<SoundsContainer>(), nullptr);
  EXPECT_NE(ConfigContainer::GetConfigFile<EditorControlsSettings>(), nullptr);
  EXPECT_NE(ConfigContainer::GetConfigFile<PacksContainer>(), nullptr);
  EXPECT_EQ(ConfigContainer::GetConfigFile<PerLayerCullingSettings>(), nullptr);  // only inside the graphics presets
  engine::Log::removeReceiver(id);
  engine::Log::setEcho(true);
  engine::GameObject::destroy(holder.gameObject());
  engine.runFrame();
  engine::TextResources::setRoot(savedRoot);
}

// Data that breaks a rule is reported with the asset and the field, and logged as an error.
TEST_F(ShippedConfig, BrokenDataIsReportedWithAssetAndField) {
  struct Case {
    const char* expected;  // the start of the first report
    std::function<void(ShippedConfig&)> breakIt;
    std::size_t reports = 1;
  } cases[] = {
      {"LocalLevelsContainer.DailyTracksIDs[1].IDS: empty pool", [](auto& d) { d.levels.DailyTracksIDs[1].IDS.clear(); }},
      {"LocalLevelsContainer.DailyDriftTracksIDs[0].IDS[0]: 999 has no entry",
       [](auto& d) { d.levels.DailyDriftTracksIDs[0].IDS[0] = 999; }},
      // A pool names career levels of its letter and track type (the tutorial's is no career level).
      {"LocalLevelsContainer.DailyTracksIDs[0].IDS[1]: 100 is no level of a career cup",
       [](auto& d) { d.levels.DailyTracksIDs[0].IDS[1] = 100; }},
      {"LocalLevelsContainer.DailyTracksIDs[1].IDS[0]: 1 is a level of letter C, not B",
       [](auto& d) { d.levels.DailyTracksIDs[1].IDS[0] = 1; }},
      {"LocalLevelsContainer.DailyDriftTracksIDs[0].IDS[0]: 1 is a Race level, not Drift",
       [](auto& d) { d.levels.DailyDriftTracksIDs[0].IDS[0] = 1; }},
      {"RewardsContainer._randomCardRewards[2]: MinAmount 6 is not below MaxAmount 6",
       [](auto& d) { d.rewards._randomCardRewards[2].MinAmount = 6; }},
      {"CarConfigsContainer._pairs: no handling set 'Drift'",
       [](auto& d) {
         d.handling._pairs.pop_back();  // and the three drift surfaces naming it
       },
       4},
      {"PhysicsMaterialContainer.DriftPhysicMaterial[1].CarConfig: 'Race'",
       [](auto& d) { d.surfaces.DriftPhysicMaterial[1].CarConfig = "Race"; }},
      {"PhysicsMaterialContainer.RacePhysicMaterial[2].CarConfig: no handling set 'Rally'",
       [](auto& d) { d.surfaces.RacePhysicMaterial[2].CarConfig = "Rally"; }},
      {"SoundsContainer.SoundsPair: no set 'Driftpoints'",
       [](auto& d) {
         for (auto& set : d.sounds.SoundsPair)
           if (set.Name == "Driftpoints") set.Name = "DriftPoints";
       }},
      {"SoundsContainer.MusicClips: empty", [](auto& d) { d.sounds.MusicClips.clear(); }},
      {"LocalLevelsContainer.LevelsLists[0].Rewards[6].Info: car 26 past the end of CarsContainer.Cars",
       [](auto& d) { d.levels.LevelsLists[0].Rewards[6].Info = "26"; }},
      {"LocalLevelsContainer.LevelsLists[0].Rewards[4].Info: paint 5 past the end of the Paints of car 1",
       [](auto& d) { d.levels.LevelsLists[0].Rewards[4].Info = "1_5"; }},
      {"LocalLevelsContainer.LevelsLists[0].Rewards[2].Info: wheel 8 past the end",
       [](auto& d) { d.levels.LevelsLists[0].Rewards[2].Info = "8"; }},
      {"LocalLevelsContainer.LevelsLists[0].Levels[0].TrackID: 555 has no entry",
       [](auto& d) { d.levels.LevelsLists[0].Levels[0].TrackID = 555; },
       2},  // and the fast-race pool that names level 1
      {"LocalLevelsContainer.LevelsLists: no cup 'TUTORIAL'", [](auto& d) { d.tutorial().Name = "Tutorial"; }},
      // The career cups lead, numbered from 1; ids and names are unique; milestones rise within the cup.
      {"LocalLevelsContainer.LevelsLists[7].ListID: career cup 7 after a non-career list",
       [](auto& d) { std::swap(d.levels.LevelsLists[6], d.tutorial()); }},
      {"LocalLevelsContainer.LevelsLists[0].ListID: 2, not 1", [](auto& d) { d.levels.LevelsLists[0].ListID = 2; }},
      {"LocalLevelsContainer.LevelsLists: 6 career cups, not 7",
       [](auto& d) { d.levels.LevelsLists.erase(d.levels.LevelsLists.begin() + 6); },
       5},  // and the fast-race pools naming its four levels
      {"LocalLevelsContainer.LevelsLists[0].Levels[2].TrackID: 1 already used by another level",
       [](auto& d) { d.levels.LevelsLists[0].Levels[2].TrackID = 1; },
       2},  // and the drift pool that names level 3
      {"LocalLevelsContainer.LevelsLists[1].Name: 'CUP_1' already used", [](auto& d) { d.levels.LevelsLists[1].Name = "CUP_1"; }},
      {"LocalLevelsContainer.LevelsLists[0].Rewards[3].NeededMedals: 9 not above 9",
       [](auto& d) { d.levels.LevelsLists[0].Rewards[3].NeededMedals = d.levels.LevelsLists[0].Rewards[2].NeededMedals; }},
      {"LocalLevelsContainer.LevelsLists[0].Rewards[0].NeededMedals: 0 not above 0",
       [](auto& d) { d.levels.LevelsLists[0].Rewards[0].NeededMedals = 0; }},
      {"LocalLevelsContainer.LevelsLists[0].Rewards[6].NeededMedals: 19 past the cup's 18 medals",
       [](auto& d) { d.levels.LevelsLists[0].Rewards[6].NeededMedals = 19; }},
      {"CarsContainer.Cars[3].Paints[1]: no decal 'decal_nothing'",
       [](auto& d) { d.cars.Cars[3].Paints[1].name = "decal_nothing"; }},
      {"CarsContainer.Cars[3].Paints: empty", [](auto& d) { d.cars.Cars[3].Paints.clear(); }},
      {"CarsContainer.Cars[4].DefaultColor: no body colour 'color_pink'",
       [](auto& d) { d.cars.Cars[4].DefaultColor.name = "color_pink"; }},
      {"CarsContainer.Cars[5].ControlSteps: the last step", [](auto& d) { d.cars.Cars[5].ControlSteps.pop_back(); }},
      {"CarsContainer.Cars: no car 24", [](auto& d) { d.cars.Cars.resize(24); }, 3},  // and the rewards of car 25
      {"CarsContainer.Cars[2]: total rating 99", [](auto& d) { d.cars.Cars[2].MaxSpeedSteps[0].Rating = 27; }},
      {"CarsContainer.Cars[6].Name: 'pebble' equals another car's name in upper case",
       [](auto& d) { d.cars.Cars[6].Name = "pebble"; }},
      {"CarsContainer.Cars[7].Currency: priced in Nuts", [](auto& d) { d.cars.Cars[7].Currency = Currency::Nuts; }},
      {"ColorsContainer.CommonPaints[1].Currency: priced in Nuts",
       [](auto& d) { d.decals.CommonPaints[1].Currency = Currency::Nuts; }},
      {"WheelsContainer.Wheels[2].Currency: priced in Nuts", [](auto& d) { d.wheels.Wheels[2].Currency = Currency::Nuts; }},
      {"SignsContainer.CarSigns[3].Currency: priced in Nuts", [](auto& d) { d.signs.CarSigns[3].Currency = Currency::Nuts; }},
      {"LightsContainer.Lights[0].LightMaterial: not opaque black",
       [](auto& d) { d.lights.Lights[0].LightMaterial = engine::Color::clear(); }},
      {"PaintsContainer.ColorPaints[0].Color: not white", [](auto& d) { std::swap(d.paints.ColorPaints[0], d.paints.ColorPaints[1]); }},
      {"BotCustomizationConfig.Customizations[2].Probabilities[3].Rarity: Common listed twice",
       [](auto& d) { d.bots.Customizations[2].Probabilities[3].Rarity = ObjectRarity::Common; }},
      {"GraphicsSettingsContainer._perLayerCullingSettings[1].LayerCullInfoArray: not 32 layers",
       [](auto& d) { d.graphics._perLayerCullingSettings[1].LayerCullInfoArray.pop_back(); }},
      {"InterfaceConfig.CupColors: fewer colours than cups",
       [](auto& d) { d.ui.CupColors.resize(d.levels.LevelsLists.size() - 1); }},
      {"InterfaceConfig.CupImages: fewer pictures than cups",
       [](auto& d) { d.ui.CupImages.resize(d.levels.LevelsLists.size() - 1); }},
      {"LocalizeKeysContainer.CupKeys: fewer keys than cups",
       [](auto& d) { d.cupKeys.CupKeys.resize(d.levels.LevelsLists.size() - 1); }},
      {"InterfaceConfig.TrackTypeColorPairs[1].Colors: 2 colours, not three",
       [](auto& d) { d.ui.TrackTypeColorPairs[1].Colors.pop_back(); }},
      {"InterfaceConfig.TrackTypeColorPairs: no pair for All", [](auto& d) { d.ui.TrackTypeColorPairs.pop_back(); }},
      {"GraphicsSettingsContainer._perLayerCullingSettings: 4 sets for 5 quality levels",
       [](auto& d) { d.graphics._perLayerCullingSettings.pop_back(); }},
      // The shop's packs: found by a unique id, granting cars of the list, sold and granting above 0.
      {"PacksContainer.ActiveCurrencyPackList[2].ID: '1' already used",
       [](auto& d) { d.packs.ActiveCurrencyPackList[2].ID = "1"; }},
      {"PacksContainer.ActiveCurrencyPackList[0].ID: '' names no pack", [](auto& d) { d.packs.ActiveCurrencyPackList[0].ID = ""; }},
      {"PacksContainer.ActiveCurrencyPackList[1].PackContainments.CarIDs[1]: car 26 outside CarsContainer.Cars",
       [](auto& d) { d.packs.ActiveCurrencyPackList[1].PackContainments.CarIDs[1] = 26; }},
      {"PacksContainer.ActiveCurrencyPackList[3].Price: 0 not above 0", [](auto& d) { d.packs.ActiveCurrencyPackList[3].Price = 0; }},
      {"PacksContainer.ActiveCurrencyPackList[0].PackContainments.Currencies[0].Amount: -5 not above 0",
       [](auto& d) { d.packs.ActiveCurrencyPackList[0].PackContainments.Currencies[0].Amount = -5; }},
  };
  for (const auto& c : cases) {
    ShippedConfig& d = *this;
    loadAll();  // fresh data for each case
    c.breakIt(d);
    std::vector<std::string> logged;
    int id = engine::Log::addReceiver([&](const std::string& m, const std::string&, engine::LogLevel l) {
      if (l == engine::LogLevel::Error) logged.push_back(m);
    });
    engine::Log::setEcho(false);
    auto problems = ConfigCheck::Run(set());
    engine::Log::setEcho(true);
    engine::Log::removeReceiver(id);
    ASSERT_EQ(problems.size(), c.reports) << c.expected << (problems.empty() ? "" : "; first: " + problems[0]);
    EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << problems[0];
    ASSERT_EQ(logged.size(), c.reports);
    EXPECT_EQ(logged[0], "Config data: " + problems[0]);
  }
}

// The season pass: levels rising to the career's medal total, every kind in the free and in the premium
// cells, real items, three featured rewards; the first level pays the Gold the story spends in the shop.
TEST_F(ShippedConfig, TheSeasonPassPassesItsChecks) {
  SeasonPassConfig pass;
  load("SeasonPassConfig", pass);
  ConfigSet s = set();
  s.seasonPass = &pass;
  auto problems = ConfigCheck::Run(s);
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << (problems.empty() ? "" : problems[0]);
  for (std::size_t side = 0; side < 2; ++side) {
    std::set<RewardType> kinds;
    for (const auto& level : pass.Rewards) kinds.insert(level.Rewards.at(side).RewardType);
    EXPECT_EQ(kinds.size(), 9u) << (side == 0 ? "free" : "premium");
  }
  ASSERT_FALSE(pass.Rewards.empty());
  EXPECT_EQ(pass.Rewards[0].NeededMedals, 3);
  EXPECT_EQ(pass.Rewards[0].Rewards[0].RewardType, RewardType::Gold);
  EXPECT_EQ(pass.Rewards[0].Rewards[0].Info, "20");

  struct Case {
    const char* expected;
    std::function<void(SeasonPassConfig&)> breakIt;
  } cases[] = {
      {"SeasonPassConfig.Rewards[2].NeededMedals: 6 not above 6", [](auto& p) { p.Rewards[2].NeededMedals = 6; }},
      {"SeasonPassConfig.Rewards: the last level needs 80 medals, not the career's 90",
       [](auto& p) { p.Rewards.back().NeededMedals = 80; p.Rewards[13].NeededMedals = 79; }},
      {"SeasonPassConfig.Rewards[1].Rewards: 1 rewards", [](auto& p) { p.Rewards[1].Rewards.pop_back(); }},
      {"SeasonPassConfig.Rewards[1].Rewards[0].Info: '0' is no amount", [](auto& p) { p.Rewards[1].Rewards[0].Info = "0"; }},
      {"SeasonPassConfig.Rewards[3].Rewards[0].Info: car 26 past the end", [](auto& p) { p.Rewards[3].Rewards[0].Info = "26"; }},
      {"SeasonPassConfig.PromoRewards: fewer than three", [](auto& p) { p.PromoRewards.pop_back(); }},
      {"SeasonPassConfig.PromoRewards[0].RewardType: 1 is no car", [](auto& p) { p.PromoRewards[0].RewardType = RewardType::Gold; }},
  };
  for (const auto& c : cases) {
    SeasonPassConfig broken = pass;
    c.breakIt(broken);
    s.seasonPass = &broken;
    engine::Log::setEcho(false);
    problems = ConfigCheck::Run(s);
    engine::Log::setEcho(true);
    ASSERT_EQ(problems.size(), 1u) << c.expected << (problems.empty() ? "" : "; first: " + problems[0]);
    EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << problems[0];
  }
  // A paint reward whose decal is not in the common list.
  SeasonPassConfig broken = pass;
  decals.CommonPaints.erase(decals.CommonPaints.begin() + 1);  // decal_flames
  s.seasonPass = &broken;
  engine::Log::setEcho(false);
  problems = ConfigCheck::Run(s);
  engine::Log::setEcho(true);
  EXPECT_NE(std::find_if(problems.begin(), problems.end(),
                         [](const std::string& p) { return p.find("is not in ColorsContainer.CommonPaints") != std::string::npos; }),
            problems.end());
}

}  // namespace
