#include "core/config/ConfigCheck.h"

#include <algorithm>
#include <set>
#include <typeinfo>

#include "core/config/BotCustomizationConfig.h"
#include "core/config/CarConfig.h"
#include "core/config/CarsContainer.h"
#include "engine/ui/Unicode.h"
#include "core/config/InterfaceConfig.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/config/MiscConfig.h"
#include "core/config/PacksContainer.h"
#include "core/config/QuestConfig.h"
#include "core/config/RewardsContainer.h"
#include "core/config/SeasonPassConfig.h"
#include "core/config/SoundsContainer.h"
#include "core/config/UpgradesContainer.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace {
template <class T>
void take(const std::vector<std::shared_ptr<ConfigAsset>>& assets, const T*& out) {
  for (const auto& a : assets)
    if (a && typeid(*a) == typeid(T)) {
      out = static_cast<const T*>(a.get());
      return;
    }
}
}  // namespace

ConfigSet ConfigSet::Of(const std::vector<std::shared_ptr<ConfigAsset>>& assets) {
  ConfigSet s;
  take(assets, s.cars);
  take(assets, s.paints);
  take(assets, s.decals);
  take(assets, s.lights);
  take(assets, s.signs);
  take(assets, s.wheels);
  take(assets, s.handling);
  take(assets, s.surfaces);
  take(assets, s.levels);
  take(assets, s.interface);
  take(assets, s.rewards);
  take(assets, s.sounds);
  take(assets, s.upgrades);
  take(assets, s.bots);
  take(assets, s.cupKeys);
  take(assets, s.graphics);
  take(assets, s.quests);
  take(assets, s.packs);
  take(assets, s.seasonPass);
  return s;
}

namespace ConfigCheck {

const std::vector<std::string> kRequiredSoundSets{"EngineSound", "Impact",    "Checkpoint",  "Scratch",
                                                  "Grounded",    "LightImpact", "Nitro",     "WheelSkid",
                                                  "Driftpoints", "Upgrades"};

namespace {

class Report {
 public:
  void add(std::string problem) { problems.push_back(std::move(problem)); }
  std::vector<std::string> problems;
};

std::string at(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

template <class List>
void checkNames(Report& r, const char* asset, const char* field, const List& list) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name.empty()) r.add(std::string(asset) + "." + at(field, i) + ".name: empty");
    else if (!seen.insert(list[i].name).second)
      r.add(std::string(asset) + "." + at(field, i) + ".name: '" + list[i].name + "' already used (lookups find the first)");
  }
}

// The customization icons show Gold and Bucks prices only.
template <class List>
void checkPrices(Report& r, const char* asset, const char* field, const List& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Price != 0 && list[i].Currency == Currency::Nuts)
      r.add(std::string(asset) + "." + at(field, i) + ".Currency: priced in Nuts; the customization icons show Gold and Bucks prices only");
}

void checkParts(Report& r, const ConfigSet& s) {
  if (s.paints) {
    const auto& list = s.paints->ColorPaints;
    if (list.empty()) r.add("PaintsContainer.ColorPaints: empty (entry 0 is the white base colour)");
    else if (!(list[0].Color == engine::Color::white())) r.add("PaintsContainer.ColorPaints[0].Color: not white");
    checkNames(r, "PaintsContainer", "ColorPaints", list);
  }
  if (s.decals) {
    if (s.decals->CommonPaints.empty()) r.add("ColorsContainer.CommonPaints: empty");
    checkNames(r, "ColorsContainer", "CommonPaints", s.decals->CommonPaints);
    checkPrices(r, "ColorsContainer", "CommonPaints", s.decals->CommonPaints);
  }
  if (s.lights) {
    const auto& list = s.lights->Lights;
    if (list.empty()) r.add("LightsContainer.Lights: empty (entry 0 is no neon)");
    else if (!(list[0].LightMaterial == engine::Color::black()))
      r.add("LightsContainer.Lights[0].LightMaterial: not opaque black (entry 0 is no neon)");
    checkNames(r, "LightsContainer", "Lights", list);
  }
  if (s.signs) {
    const auto& list = s.signs->CarSigns;
    if (list.empty()) r.add("SignsContainer.CarSigns: empty (entry 0 is no sign)");
    else if (list[0].SignPrefab) r.add("SignsContainer.CarSigns[0].SignPrefab: entry 0 is no sign but names a sign");
    checkNames(r, "SignsContainer", "CarSigns", list);
    checkPrices(r, "SignsContainer", "CarSigns", list);
  }
  if (s.wheels) {
    if (s.wheels->Wheels.empty()) r.add("WheelsContainer.Wheels: empty");
    checkNames(r, "WheelsContainer", "Wheels", s.wheels->Wheels);
    checkPrices(r, "WheelsContainer", "Wheels", s.wheels->Wheels);
  }
}

// The highest step rating of a list, and whether it never falls.
void checkSteps(Report& r, const std::string& where, const std::vector<UpgradesContainer::UpgradeStep>& steps,
                int letterMax) {
  if (steps.empty()) {
    r.add(where + ": empty");
    return;
  }
  for (std::size_t i = 1; i < steps.size(); ++i)
    if (steps[i].Rating < steps[i - 1].Rating) r.add(where + "[" + std::to_string(i) + "].Rating: below the step before");
  if (letterMax >= 0 && steps.back().Rating < letterMax)
    r.add(where + ": the last step (" + std::to_string(steps.back().Rating) + ") stays below the letter's maximum " +
          std::to_string(letterMax) + ", so an upgrade would run past the list");
}

void checkCars(Report& r, const ConfigSet& s) {
  if (!s.cars) return;
  const auto& cars = s.cars->Cars;
  if (cars.empty()) r.add("CarsContainer.Cars: empty");
  if (static_cast<int>(cars.size()) <= kDefaultCarID)
    r.add("CarsContainer.Cars: no car " + std::to_string(kDefaultCarID) + " (the default car)");
  if (static_cast<int>(cars.size()) <= kTutorialCarID)
    r.add("CarsContainer.Cars: no car " + std::to_string(kTutorialCarID) + " (the tutorial car)");
  std::set<std::string> names, upperNames;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const Car& car = cars[i];
    const std::string where = "CarsContainer." + at("Cars", i);
    if (car.Name.empty()) r.add(where + ".Name: empty");
    else if (!names.insert(car.Name).second) r.add(where + ".Name: '" + car.Name + "' already used (lookups find the first)");
    // The garage's icons name their car in upper case.
    else if (!upperNames.insert(engine::ui::toUpper(car.Name)).second)
      r.add(where + ".Name: '" + car.Name + "' equals another car's name in upper case (its icon selects that car)");
    if (car.Price != 0 && car.Currency == Currency::Nuts)
      r.add(where + ".Currency: priced in Nuts; the garage's icons show Gold and Bucks prices only");
    if (car.Paints.empty()) r.add(where + ".Paints: empty (entry 0 is the car's default decal)");
    if (s.decals)
      for (std::size_t p = 0; p < car.Paints.size(); ++p)
        if (!s.decals->FindCommonPaint(car.Paints[p].name))
          r.add(where + "." + at("Paints", p) + ": no decal '" + car.Paints[p].name + "' in ColorsContainer.CommonPaints");
    if (s.paints && car.DefaultColor) {
      bool found = false;
      for (const auto& c : s.paints->ColorPaints) found = found || c.name == car.DefaultColor.name;
      if (!found) r.add(where + ".DefaultColor: no body colour '" + car.DefaultColor.name + "' in PaintsContainer.ColorPaints");
    }
    // The garage reads all three stats from the steps once the speed list has any.
    const bool bySteps = !car.MaxSpeedSteps.empty();
    int speed = bySteps ? car.MaxSpeedSteps[0].Rating : car.carMaxSpeedRating;
    int control = bySteps && !car.ControlSteps.empty() ? car.ControlSteps[0].Rating : car.carControlRating;
    int accel = bySteps && !car.AccelerationSteps.empty() ? car.AccelerationSteps[0].Rating : car.carAccelerationRating;
    int total = speed + control + accel;
    if (total < 100 || total > 999)
      r.add(where + ": total rating " + std::to_string(total) + " outside 100..999 (no rating letter)");
    if (car.Rating < 100 || car.Rating > 999)
      r.add(where + ".Rating: " + std::to_string(car.Rating) + " outside 100..999 (no rating letter)");
    if (bySteps) {
      CarRatingLetter letter = GetRatingLetter(total);
      auto max = [&](ImproveType t) { return s.upgrades ? s.upgrades->GetClassMaxRatingForImprove(t, letter) : -1; };
      checkSteps(r, where + ".MaxSpeedSteps", car.MaxSpeedSteps, max(ImproveType::Speed));
      checkSteps(r, where + ".ControlSteps", car.ControlSteps, max(ImproveType::Control));
      checkSteps(r, where + ".AccelerationSteps", car.AccelerationSteps, max(ImproveType::Acceleration));
    }
  }
}

void checkSurfaces(Report& r, const ConfigSet& s) {
  if (s.handling) {
    for (const char* name : {"Race", "Drift"})
      if (!s.handling->GetCarConfig(name))
        r.add(std::string("CarConfigsContainer._pairs: no handling set '") + name + "' (the track type names one)");
  }
  if (!s.surfaces) return;
  auto list = [&](const char* field, const std::vector<RoadPMaterialPair>& pairs, const char* required) {
    if (pairs.empty()) r.add(std::string("PhysicsMaterialContainer.") + field + ": empty");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const auto& p = pairs[i];
      const std::string where = std::string("PhysicsMaterialContainer.") + at(field, i);
      if (p.PhysicMaterial.empty()) r.add(where + ".PhysicMaterial: empty");
      if (required && p.CarConfig != required)
        r.add(where + ".CarConfig: '" + p.CarConfig + "' (every drift surface carries the '" + required + "' set)");
      else if (!p.CarConfig.empty() && s.handling && !s.handling->GetCarConfig(p.CarConfig))
        r.add(where + ".CarConfig: no handling set '" + p.CarConfig + "' in CarConfigsContainer");
    }
  };
  list("RacePhysicMaterial", s.surfaces->RacePhysicMaterial, nullptr);
  list("DriftPhysicMaterial", s.surfaces->DriftPhysicMaterial, "Drift");
}

bool parseInt(const std::string& text, int& out) { return engine::text::tryParse(text, out); }

void checkReward(Report& r, const ConfigSet& s, const std::string& where, const RewardMedalsPair& reward) {
  int n = 0;
  switch (reward.RewardType) {
    case RewardType::Bucks:
    case RewardType::Gold:
    case RewardType::Nuts:
      if (!parseInt(reward.Info, n) || n <= 0) r.add(where + ".Info: '" + reward.Info + "' is no amount");
      break;
    case RewardType::Car:
      if (!parseInt(reward.Info, n)) r.add(where + ".Info: '" + reward.Info + "' is no car position");
      else if (s.cars && (n < 0 || n >= static_cast<int>(s.cars->Cars.size())))
        r.add(where + ".Info: car " + reward.Info + " past the end of CarsContainer.Cars");
      break;
    case RewardType::Wheels:
      if (!parseInt(reward.Info, n)) r.add(where + ".Info: '" + reward.Info + "' is no wheel position");
      else if (s.wheels && (n < 0 || n >= static_cast<int>(s.wheels->Wheels.size())))
        r.add(where + ".Info: wheel " + reward.Info + " past the end of WheelsContainer.Wheels");
      break;
    case RewardType::Sign:
      if (!parseInt(reward.Info, n)) r.add(where + ".Info: '" + reward.Info + "' is no sign position");
      else if (s.signs && (n < 0 || n >= static_cast<int>(s.signs->CarSigns.size())))
        r.add(where + ".Info: sign " + reward.Info + " past the end of SignsContainer.CarSigns");
      break;
    case RewardType::Paint: {
      auto cut = reward.Info.find('_');
      int car = 0, paint = 0;
      if (cut == std::string::npos || !parseInt(reward.Info.substr(0, cut), car) ||
          !parseInt(reward.Info.substr(cut + 1), paint)) {
        r.add(where + ".Info: '" + reward.Info + "' is not car_paint");
      } else if (s.cars) {
        if (car < 0 || car >= static_cast<int>(s.cars->Cars.size()))
          r.add(where + ".Info: car " + std::to_string(car) + " past the end of CarsContainer.Cars");
        else if (paint < 0 || paint >= static_cast<int>(s.cars->Cars[static_cast<std::size_t>(car)].Paints.size()))
          r.add(where + ".Info: paint " + std::to_string(paint) + " past the end of the Paints of car " + std::to_string(car));
      }
      break;
    }
    default:  // the cells grant nothing for the other types
      break;
  }
}

void checkLevels(Report& r, const ConfigSet& s) {
  if (!s.levels) return;
  const auto& c = *s.levels;
  std::set<int> tracks;
  for (std::size_t i = 0; i < c._localTracks.size(); ++i) {
    const auto& t = c._localTracks[i];
    const std::string where = "LocalLevelsContainer." + at("_localTracks", i);
    if (!tracks.insert(t.TrackID).second) r.add(where + ".TrackID: " + std::to_string(t.TrackID) + " already listed");
    if (!t.File) r.add(where + ".File: names no level file");
    if (!t.Medals) r.add(where + ".Medals: names no medal-run file");
  }
  if (c.LevelsLists.empty() || c.LevelsLists.front().Levels.empty())
    r.add("LocalLevelsContainer.LevelsLists: no first level of a first cup (the fallback of an unknown track)");
  if (c.GetLevelListIndexByName("TUTORIAL") < 0)
    r.add("LocalLevelsContainer.LevelsLists: no cup 'TUTORIAL'");
  // Quick play, the completion tables and the cup pictures, colours and keys take cup index c as the c-th
  // list: the career cups lead, numbered 1, 2, ... in order, and the other lists (ListID 0) follow.
  std::size_t careerCups = 0;
  bool pastCareer = false;
  std::set<std::string> cupNames;
  std::set<int> levelIds;
  for (std::size_t i = 0; i < c.LevelsLists.size(); ++i) {
    const auto& cup = c.LevelsLists[i];
    const std::string where = "LocalLevelsContainer." + at("LevelsLists", i);
    if (cup.ListID > 0) {
      ++careerCups;
      if (pastCareer)
        r.add(where + ".ListID: career cup " + std::to_string(cup.ListID) + " after a non-career list (the career cups lead)");
      else if (cup.ListID != static_cast<int>(i) + 1)
        r.add(where + ".ListID: " + std::to_string(cup.ListID) + ", not " + std::to_string(i + 1) +
              " (the career cups are numbered 1, 2, ... in order)");
    } else {
      pastCareer = true;
    }
    // The medal counts are kept by cup name, and a level is found by the first cup holding its id.
    if (!cupNames.insert(cup.Name).second) r.add(where + ".Name: '" + cup.Name + "' already used");
    if (cup.Levels.empty()) r.add(where + ".Levels: empty");
    for (std::size_t l = 0; l < cup.Levels.size(); ++l) {
      const int id = cup.Levels[l].TrackID;
      const std::string level = where + "." + at("Levels", l) + ".TrackID: " + std::to_string(id);
      if (!tracks.count(id)) r.add(level + " has no entry in _localTracks");
      else if (!levelIds.insert(id).second) r.add(level + " already used by another level");
    }
    for (std::size_t k = 0; k < cup.Rewards.size(); ++k) checkReward(r, s, where + "." + at("Rewards", k), cup.Rewards[k]);
    // Milestones rise within what the cup's levels can give.
    const int most = 3 * static_cast<int>(cup.Levels.size());
    int before = 0;
    for (std::size_t k = 0; k < cup.Rewards.size(); ++k) {
      const int needed = cup.Rewards[k].NeededMedals;
      const std::string field = where + "." + at("Rewards", k) + ".NeededMedals: " + std::to_string(needed);
      if (needed <= before) r.add(field + " not above " + std::to_string(before) + " (the milestones rise)");
      else if (needed > most) r.add(field + " past the cup's " + std::to_string(most) + " medals");
      before = std::max(before, needed);
    }
  }
  if (careerCups != static_cast<std::size_t>(kCareerCups))
    r.add("LocalLevelsContainer.LevelsLists: " + std::to_string(careerCups) + " career cups, not " +
          std::to_string(kCareerCups) + " (quick play's next-cup order names seven)");
  // Lists read by cup number.
  const std::size_t cups = c.LevelsLists.size();
  if (s.cupKeys && s.cupKeys->CupKeys.size() < cups) r.add("LocalizeKeysContainer.CupKeys: fewer keys than cups");
  if (s.interface && s.interface->CupImages.size() < cups) r.add("InterfaceConfig.CupImages: fewer pictures than cups");
  if (s.interface && s.interface->CupColors.size() < cups) r.add("InterfaceConfig.CupColors: fewer colours than cups");
}

// A fast race takes its record fields from the level of the drawn id and its files from the id: every
// id of a pool is a career level of the pool's letter and track type, with its files.
void checkDailyPools(Report& r, const ConfigSet& s) {
  if (!s.levels) return;
  const auto& c = *s.levels;
  auto pools = [&](const char* field, const std::vector<TrackIDsClassPair>& list, TrackType type) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = std::string("LocalLevelsContainer.") + at(field, i);
      if (list[i].IDS.empty()) r.add(where + ".IDS: empty pool");
      for (std::size_t k = 0; k < list[i].IDS.size(); ++k) {
        const int id = list[i].IDS[k];
        const std::string entry = where + "." + at("IDS", k) + ": " + std::to_string(id);
        if (!c.GetTrackFiles(id)[0]) {
          r.add(entry + " has no entry in _localTracks");
          continue;
        }
        const LocalLevel* level = nullptr;
        for (const auto& cup : c.LevelsLists)
          for (const auto& l : cup.Levels)
            if (!level && cup.ListID > 0 && l.TrackID == id) level = &l;
        if (!level)
          r.add(entry + " is no level of a career cup");
        else if (level->CarRating != list[i].Class)
          r.add(entry + " is a level of letter " + ToString(level->CarRating) + ", not " + ToString(list[i].Class));
        else if (level->TrackType != type)
          r.add(entry + " is a " + ToString(level->TrackType) + " level, not " + ToString(type));
      }
    }
  };
  pools("DailyTracksIDs", c.DailyTracksIDs, TrackType::Race);
  pools("DailyDriftTracksIDs", c.DailyDriftTracksIDs, TrackType::Drift);
}

// A level tile tints three images with its track type's colours; a cup of mixed levels shows type All.
void checkInterface(Report& r, const ConfigSet& s) {
  if (!s.interface) return;
  const auto& pairs = s.interface->TrackTypeColorPairs;
  for (auto type : {TrackType::Race, TrackType::Drift, TrackType::All}) {
    bool found = false;
    for (const auto& p : pairs) found = found || p.TrackType == type;
    if (!found) r.add(std::string("InterfaceConfig.TrackTypeColorPairs: no pair for ") + ToString(type));
  }
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (pairs[i].Colors.size() < 3)
      r.add("InterfaceConfig." + at("TrackTypeColorPairs", i) + ".Colors: " + std::to_string(pairs[i].Colors.size()) +
            " colours, not three");
}

void checkRewardsAndSounds(Report& r, const ConfigSet& s) {
  if (s.rewards) {
    const auto& cards = s.rewards->_randomCardRewards;
    for (std::size_t i = 0; i < cards.size(); ++i) {
      const std::string where = "RewardsContainer." + at("_randomCardRewards", i);
      if (cards[i].MinAmount >= cards[i].MaxAmount)
        r.add(where + ": MinAmount " + std::to_string(cards[i].MinAmount) + " is not below MaxAmount " +
              std::to_string(cards[i].MaxAmount));
      if (cards[i].Probe < 0) r.add(where + ".Probe: negative");
    }
  }
  if (s.sounds) {
    if (s.sounds->MusicClips.empty()) r.add("SoundsContainer.MusicClips: empty (the radio draws from it)");
    for (std::size_t i = 0; i < s.sounds->SoundsPair.size(); ++i)
      if (s.sounds->SoundsPair[i].Clips.empty())
        r.add("SoundsContainer." + at("SoundsPair", i) + ".Clips: empty set '" + s.sounds->SoundsPair[i].Name + "'");
    for (const auto& name : kRequiredSoundSets)
      if (!s.sounds->FindSet(name)) r.add("SoundsContainer.SoundsPair: no set '" + name + "'");
  }
  if (s.bots) {
    if (s.bots->NeonPickProbability < 0 || s.bots->NeonPickProbability > 1)
      r.add("BotCustomizationConfig.NeonPickProbability: outside 0..1");
    for (std::size_t i = 0; i < s.bots->Customizations.size(); ++i) {
      std::set<ObjectRarity> seen;
      const auto& list = s.bots->Customizations[i].Probabilities;
      for (std::size_t k = 0; k < list.size(); ++k) {
        const std::string where = "BotCustomizationConfig." + at("Customizations", i) + "." + at("Probabilities", k);
        if (!seen.insert(list[k].Rarity).second) r.add(where + ".Rarity: " + ToString(list[k].Rarity) + " listed twice");
        if (list[k].Probability < 0) r.add(where + ".Probability: negative");
      }
    }
  }
  if (s.graphics && s.graphics->_perLayerCullingSettings.size() < static_cast<std::size_t>(kQualityLevels))
    r.add("GraphicsSettingsContainer._perLayerCullingSettings: " + std::to_string(s.graphics->_perLayerCullingSettings.size()) +
          " sets for " + std::to_string(kQualityLevels) + " quality levels");
  if (s.graphics)
    for (std::size_t i = 0; i < s.graphics->_perLayerCullingSettings.size(); ++i)
      if (s.graphics->_perLayerCullingSettings[i].LayerCullInfoArray.size() != PerLayerCullingSettings::kLayers)
        r.add("GraphicsSettingsContainer." + at("_perLayerCullingSettings", i) + ".LayerCullInfoArray: not 32 layers");
}

// Quest ids are keys of the stored states text ("id;state;..."), beside the main reward's "m".
void checkQuests(Report& r, const ConfigSet& s) {
  if (!s.quests) return;
  const auto& quests = s.quests->allQuests;
  if (quests.empty()) r.add("QuestConfigSO.allQuests: empty (the main reward would be ready at once)");
  std::set<std::string> seen;
  for (std::size_t i = 0; i < quests.size(); ++i) {
    const QuestData& q = quests[i];
    const std::string where = "QuestConfigSO." + at("allQuests", i);
    if (q.questID.empty()) r.add(where + ".questID: empty");
    else if (q.questID == "m") r.add(where + ".questID: 'm' is the main reward's key");
    else if (q.questID.find(';') != std::string::npos) r.add(where + ".questID: '" + q.questID + "' holds ';'");
    else if (!seen.insert(q.questID).second) r.add(where + ".questID: '" + q.questID + "' already used");
    const int action = static_cast<int>(q.action);
    if (action < static_cast<int>(QuestAction::use_nitro) || action > static_cast<int>(QuestAction::enter_game))
      r.add(where + ".action: " + std::to_string(action) + " is no counted action (1 to 6)");
    if (q.requiredAmount < 1) r.add(where + ".requiredAmount: " + std::to_string(q.requiredAmount) + " is below 1");
    if (q.description.empty()) r.add(where + ".description: empty");
  }
}

// The shop's packs: widgets find theirs by id, grants index the car list, a purchase spends the price.
void checkPacks(Report& r, const ConfigSet& s) {
  if (!s.packs) return;
  std::set<std::string> ids;
  const auto& packs = s.packs->ActiveCurrencyPackList;
  for (std::size_t i = 0; i < packs.size(); ++i) {
    const PacksContainer::Pack& pack = packs[i];
    const std::string where = "PacksContainer." + at("ActiveCurrencyPackList", i);
    if (pack.ID.empty() || pack.ID == PacksContainer::kNoPackID) r.add(where + ".ID: '" + pack.ID + "' names no pack");
    else if (!ids.insert(pack.ID).second) r.add(where + ".ID: '" + pack.ID + "' already used (widgets find the first)");
    if (pack.Price <= 0) r.add(where + ".Price: " + std::to_string(pack.Price) + " not above 0");
    const auto& cars = pack.PackContainments.CarIDs;
    if (cars.empty() && pack.PackContainments.Currencies.empty()) r.add(where + ".PackContainments: empty");
    if (s.cars)
      for (std::size_t c = 0; c < cars.size(); ++c)
        if (cars[c] < 0 || cars[c] >= static_cast<int>(s.cars->Cars.size()))
          r.add(where + ".PackContainments." + at("CarIDs", c) + ": car " + std::to_string(cars[c]) +
                " outside CarsContainer.Cars");
    const auto& amounts = pack.PackContainments.Currencies;
    for (std::size_t c = 0; c < amounts.size(); ++c) {
      const std::string pair = where + ".PackContainments." + at("Currencies", c);
      const int currency = static_cast<int>(amounts[c].Currency);
      if (currency < 0 || currency > 2) r.add(pair + ".Currency: " + std::to_string(currency) + " is no currency");
      if (amounts[c].Amount <= 0) r.add(pair + ".Amount: " + std::to_string(amounts[c].Amount) + " not above 0");
    }
  }
}

// The season pass: levels rising to the career's medal total, two rewards each that name real items
// (boosters by amount, a paint in the common decal list), and three featured items.
void checkSeasonPass(Report& r, const ConfigSet& s) {
  if (!s.seasonPass) return;
  const auto& pass = *s.seasonPass;
  auto item = [&](const std::string& where, RewardType type, const std::string& info) {
    checkReward(r, s, where, RewardMedalsPair{type, info, 0});
    int n = 0;
    if ((type == RewardType::Nitro || type == RewardType::Rewind) && (!parseInt(info, n) || n <= 0))
      r.add(where + ".Info: '" + info + "' is no amount");
    if (type == RewardType::Paint && s.cars && s.decals) {
      const auto cut = info.find('_');
      int car = 0, paint = 0;
      if (cut != std::string::npos && parseInt(info.substr(0, cut), car) && parseInt(info.substr(cut + 1), paint)) {
        const Car* owner = engine::checkedAt(s.cars->Cars, car);
        const PartLink* link = owner ? engine::checkedAt(owner->Paints, paint) : nullptr;
        if (link && s.decals->GetPartsIndexByName(link->name) < 0)
          r.add(where + ".Info: paint '" + link->name + "' is not in ColorsContainer.CommonPaints");
      }
    }
  };
  if (pass.Rewards.empty()) r.add("SeasonPassConfig.Rewards: no level");
  int before = 0;
  for (std::size_t i = 0; i < pass.Rewards.size(); ++i) {
    const auto& level = pass.Rewards[i];
    const std::string where = "SeasonPassConfig." + at("Rewards", i);
    if (level.NeededMedals <= before)
      r.add(where + ".NeededMedals: " + std::to_string(level.NeededMedals) + " not above " + std::to_string(before) +
            " (the levels rise)");
    before = std::max(before, level.NeededMedals);
    if (level.Rewards.size() != 2) r.add(where + ".Rewards: " + std::to_string(level.Rewards.size()) + " rewards, not a free and a premium one");
    for (std::size_t k = 0; k < level.Rewards.size(); ++k)
      item(where + "." + at("Rewards", k), level.Rewards[k].RewardType, level.Rewards[k].Info);
  }
  if (s.levels && !pass.Rewards.empty()) {
    int total = 0;
    for (const auto& cup : s.levels->LevelsLists)
      if (cup.ListID > 0) total += 3 * static_cast<int>(cup.Levels.size());
    if (pass.Rewards.back().NeededMedals != total)
      r.add("SeasonPassConfig.Rewards: the last level needs " + std::to_string(pass.Rewards.back().NeededMedals) +
            " medals, not the career's " + std::to_string(total));
  }
  if (pass.PromoRewards.size() < 3) r.add("SeasonPassConfig.PromoRewards: fewer than three featured rewards");
  for (std::size_t i = 0; i < pass.PromoRewards.size() && i < 3; ++i) {
    const auto& promo = pass.PromoRewards[i];
    const std::string where = "SeasonPassConfig." + at("PromoRewards", i);
    const RewardType type = promo.RewardType;
    if (type != RewardType::Car && type != RewardType::Wheels && type != RewardType::Sign && type != RewardType::Paint)
      r.add(where + ".RewardType: " + std::to_string(static_cast<int>(type)) + " is no car, wheels, sign or paint");
    else
      item(where + ".ID", type, promo.ID);
  }
}

}  // namespace

std::vector<std::string> Run(const ConfigSet& set) {
  Report r;
  checkParts(r, set);
  checkCars(r, set);
  checkSurfaces(r, set);
  checkLevels(r, set);
  checkDailyPools(r, set);
  checkInterface(r, set);
  checkRewardsAndSounds(r, set);
  checkQuests(r, set);
  checkPacks(r, set);
  checkSeasonPass(r, set);
  for (const auto& p : r.problems) engine::Log::error("Config data: " + p);
  return r.problems;
}

}  // namespace ConfigCheck
