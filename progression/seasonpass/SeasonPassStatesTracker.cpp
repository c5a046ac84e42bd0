/*
 * Keeps the cell states in a vector, which holds the order, and a map, which holds each row's
 * place in that vector, and converts them from and to text. New rows are made only in Entry, at
 * the end of the vector, so the two containers agree as long as both are cleared together and no
 * single row is erased. The data is static: one set of states serves the whole process.
 */
#include "progression/seasonpass/SeasonPassStatesTracker.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"

std::vector<std::pair<int, SeasonPassStatesTracker::States>> SeasonPassStatesTracker::_rewardStates;
std::unordered_map<int, std::size_t> SeasonPassStatesTracker::_rowIndex;

void SeasonPassStatesTracker::Reset() {
  _rewardStates.clear();
  _rowIndex.clear();
}

SeasonPassStatesTracker::States& SeasonPassStatesTracker::Entry(int row, States made) {
  // The size before the append is the new row's place; a known row keeps its own. The returned
  // reference points into the vector, so it is good only until another row is added.
  auto [it, added] = _rowIndex.try_emplace(row, _rewardStates.size());
  if (added) _rewardStates.emplace_back(row, made);
  return _rewardStates[it->second].second;
}

void SeasonPassStatesTracker::LoadRewardsData(const std::string& text) {
  Reset();
  if (text.empty()) {
    engine::Log::info("Could not load reward states. Saved data is null.");
    return;
  }
  const std::vector<std::string> parts = engine::text::split(text, ';');
  // With the five parts of r0;1;1;r1;2 the loop runs for i = 0 and ends at i = 3, because 3 + 2 is
  // not below 5.
  for (std::size_t i = 0; i + 2 < parts.size(); i += 3) {
    const std::string& label = parts[i];
    int row = 0;
    if (label.size() < 2 || label[0] != 'r' || !engine::text::tryParse(std::string_view(label).substr(1), row)) continue;
    States states{0, 0};
    for (std::size_t k = 0; k < 2; ++k)
      if (!engine::text::tryParse(parts[i + 1 + k], states[k])) states[k] = 0;
    // The assignment matters for a row that is already there, as Entry uses its second argument
    // only for a new one.
    Entry(row, states) = states;
  }
}

SeasonPassStatesTracker::States SeasonPassStatesTracker::GetRewardItemState(int row) {
  auto it = _rowIndex.find(row);
  return it == _rowIndex.end() ? States{0, 0} : _rewardStates[it->second].second;
}

void SeasonPassStatesTracker::SetRewardCompleted(int row) {
  for (int& state : Entry(row, {1, 1}))
    if (state == 0) state = 1;
}

void SeasonPassStatesTracker::SetRewardItemGathered(int row, int position) {
  if (position != 0 && position != 1) {
    engine::Log::error("SeasonPassStatesTracker: no cell position " + std::to_string(position));
    return;
  }
  Entry(row, {0, 0})[static_cast<std::size_t>(position)] = 2;
}

std::string SeasonPassStatesTracker::GetStatesStr() {
  std::string out;
  for (const auto& [row, states] : _rewardStates) {
    if (!out.empty()) out += ';';
    out += "r" + std::to_string(row) + ";" + std::to_string(states[0]) + ";" + std::to_string(states[1]);
  }
  return out;
}
