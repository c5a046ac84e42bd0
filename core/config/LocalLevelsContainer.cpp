#include "core/config/LocalLevelsContainer.h"

#include <unordered_set>

#include "engine/base/Log.h"

const TrackFileIDPair* LocalLevelsContainer::trackFiles(int trackID) const {
  for (const auto& pair : _localTracks)
    if (pair.TrackID == trackID) return &pair;
  return nullptr;
}

std::array<const TextRef*, 2> LocalLevelsContainer::GetTrackFiles(int trackID) const {
  const auto* pair = trackFiles(trackID);
  if (!pair) return {nullptr, nullptr};
  return {&pair->File, &pair->Medals};
}

TextRef LocalLevelsContainer::GetTrajectory(int trackID) const {
  const auto* pair = trackFiles(trackID);
  return pair ? pair->Trajectory : TextRef{};
}

LocalLevel LocalLevelsContainer::GetLevelByTrackID(int trackID) const {
  for (const auto& list : LevelsLists)
    for (const auto& level : list.Levels)
      if (level.TrackID == trackID) return level;
  engine::Log::error("Track ID not found. Returning first level of first levels list");
  // The data check reports a cup list without a first level; a default level keeps the caller going.
  if (LevelsLists.empty() || LevelsLists.front().Levels.empty()) return LocalLevel{};
  return LevelsLists.front().Levels.front();
}

namespace {
const TrackIDsClassPair* poolOf(const std::vector<TrackIDsClassPair>& pools, CarRatingLetter letter) {
  for (const auto& pool : pools)
    if (pool.Class == letter) return &pool;
  return nullptr;
}
// An empty pool is reported by the data check; drawing from one gives -1 instead of reading past it.
int draw(const TrackIDsClassPair& pool, engine::Random& random) {
  if (pool.IDS.empty()) return -1;
  return pool.IDS[static_cast<std::size_t>(random.range(0, static_cast<int>(pool.IDS.size())))];
}
}  // namespace

int LocalLevelsContainer::RandomRaceTrackID(CarRatingLetter trackClass, engine::Random& random) const {
  const auto* pool = poolOf(DailyTracksIDs, trackClass);
  return pool ? draw(*pool, random) : -1;
}

int LocalLevelsContainer::RandomDriftTrackID(CarRatingLetter trackClass, engine::Random& random) const {
  const auto* pool = poolOf(DailyDriftTracksIDs, trackClass);
  return pool ? draw(*pool, random) : -1;
}

int LocalLevelsContainer::RandomTrackID(TrackType tt, CarRatingLetter trackClass, const std::deque<int>* excludedIDs,
                                        engine::Random& random) const {
  const auto* pool = poolOf(tt == TrackType::Drift ? DailyDriftTracksIDs : DailyTracksIDs, trackClass);
  if (!pool) return -1;
  if (!excludedIDs) return draw(*pool, random);
  std::unordered_set<int> excluded(excludedIDs->begin(), excludedIDs->end());
  int id = draw(*pool, random);
  for (int draws = 1; excluded.count(id) && draws < 101; ++draws) id = draw(*pool, random);
  return id;
}

int LocalLevelsContainer::GetLevelListIndexByName(const std::string& name) const {
  for (std::size_t i = 0; i < LevelsLists.size(); ++i)
    if (LevelsLists[i].Name == name) return static_cast<int>(i);
  return -1;
}

bool LocalLevelsContainer::IsForceCheckpointRestart(int trackID) const {
  for (const auto& list : LevelsLists)
    for (const auto& level : list.Levels)
      if (level.TrackID == trackID) return level.ForceCheckpointOnGrass;
  return false;
}
