#pragma once
// The built-in tracks: career cups with their levels, the files of every built-in track and the daily
// fast-race pools per class letter.
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/config/ConfigEnums.h"
#include "core/config/ObjectRef.h"
#include "engine/base/Random.h"

// A cup's milestone reward; `Info` is the amount, or the position of the car, wheel or sign, or
// "car_paint" positions for a paint.
struct RewardMedalsPair {
  ::RewardType RewardType = ::RewardType::Bucks;
  std::string Info;
  int NeededMedals = 0;
  bool operator==(const RewardMedalsPair&) const = default;
  template <class V> void fields(V& v) { v("RewardType", RewardType); v("Info", Info); v("NeededMedals", NeededMedals); }
};

// One career level.
struct LocalLevel {
  int TrackID = 0;
  ::CarrierBlockType CarrierBlockType = ::CarrierBlockType::Beginning;
  ::TrackType TrackType = ::TrackType::Race;
  ::BiomeType BiomeType = ::BiomeType::Night;
  CarRatingLetter CarRating = CarRatingLetter::C;  // the class letter required
  CarClass CarCategory = CarClass::ALL;
  bool ForceCheckpointOnGrass = false;  // touching grass rewinds to the last checkpoint
  int NeededMedals = 0;
  bool operator==(const LocalLevel&) const = default;
  template <class V> void fields(V& v) {
    v("TrackID", TrackID); v("CarrierBlockType", CarrierBlockType); v("TrackType", TrackType);
    v("BiomeType", BiomeType); v("CarRating", CarRating); v("CarCategory", CarCategory);
    v("ForceCheckpointOnGrass", ForceCheckpointOnGrass); v("NeededMedals", NeededMedals);
  }
};

// One career cup.
struct LevelsList {
  std::string Name;
  int ListID = 0;
  TexureRef Icon;
  int NeededMedals = 0;
  std::vector<RewardMedalsPair> Rewards;
  std::vector<LocalLevel> Levels;
  bool operator==(const LevelsList&) const = default;  // all fields equal
  template <class V> void fields(V& v) {
    v("Name", Name); v("ListID", ListID); v("Icon", Icon); v("NeededMedals", NeededMedals);
    v("Rewards", Rewards); v("Levels", Levels);
  }
};

// The level, medal-run and racing-line files of one built-in track.
struct TrackFileIDPair {
  int TrackID = 0;
  TextRef File;
  TextRef Medals;
  TextRef Trajectory;
  template <class V> void fields(V& v) { v("TrackID", TrackID); v("File", File); v("Medals", Medals); v("Trajectory", Trajectory); }
};

struct TrackIDsClassPair {
  CarRatingLetter Class = CarRatingLetter::C;
  std::vector<int> IDS;
  template <class V> void fields(V& v) { v("Class", Class); v("IDS", IDS); }
};

class LocalLevelsContainer : public ConfigAsset {
 public:
  std::vector<LevelsList> LevelsLists;  // in menu order
  std::vector<TrackFileIDPair> _localTracks;
  std::vector<TrackIDsClassPair> DailyTracksIDs;
  std::vector<TrackIDsClassPair> DailyDriftTracksIDs;

  // [File, Medals] of the first entry with that id; both nothing when none has it.
  std::array<const TextRef*, 2> GetTrackFiles(int trackID) const;
  // The racing-line file of the first entry with that id; an empty reference when none.
  TextRef GetTrajectory(int trackID) const;
  // A copy of the first level with that id (cups and levels in order). None: logs an error and gives
  // the first level of the first cup (a default level when there is no cup at all).
  LocalLevel GetLevelByTrackID(int trackID) const;
  // A uniformly drawn id of the first pool of that class letter; -1 when none has it.
  int RandomRaceTrackID(CarRatingLetter trackClass, engine::Random& random = engine::Random::global()) const;
  int RandomDriftTrackID(CarRatingLetter trackClass, engine::Random& random = engine::Random::global()) const;
  // From the drift pool for `Drift`, else the race pool; draws again (at most 101 draws in all) while
  // the id is excluded and gives the last draw even when it is.
  int RandomTrackID(TrackType tt, CarRatingLetter trackClass, const std::deque<int>* excludedIDs,
                    engine::Random& random = engine::Random::global()) const;
  // Index of the first cup with that name; -1 when none.
  int GetLevelListIndexByName(const std::string& name) const;
  // Whether touching grass rewinds on that track (the level's flag; false for an unknown id).
  bool IsForceCheckpointRestart(int trackID) const;

  template <class V> void fields(V& v) {
    v("LevelsLists", LevelsLists); v("_localTracks", _localTracks); v("DailyTracksIDs", DailyTracksIDs);
    v("DailyDriftTracksIDs", DailyDriftTracksIDs);
  }

 private:
  const TrackFileIDPair* trackFiles(int trackID) const;
};
