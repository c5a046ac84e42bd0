#pragma once
// The season pass's cell states by level row (0 not reached, 1 ready, 2 gathered; [free, premium]),
// kept in the order the rows were first seen. Their text form, "r<row>;<free>;<premium>" per row joined
// by ";" (r0;2;2;r1;1;1), is what the stored settings hold and what request 703 carries.
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class SeasonPassStatesTracker {
 public:
  static constexpr const char* kStatesKey = "season_pass_reward_states";
  using States = std::array<int, 2>;  // [free, premium]

  // Replaces the states with those of the text. Groups of three elements; an incomplete last group, or
  // one whose first element is not "r" and a whole number, is skipped; a state that does not parse is 0;
  // a later group of a row replaces the earlier one. A missing or empty text leaves every row [0, 0].
  static void LoadRewardsData(const std::string& text);
  // The row's states; [0, 0] for a row without an entry.
  static States GetRewardItemState(int row);
  // The row is reached: every 0 of its entry becomes 1; a row without an entry gets [1, 1].
  static void SetRewardCompleted(int row);
  // Position 0 (free) or 1 (premium) of the row becomes 2; the entry is made as [0, 0] when missing.
  static void SetRewardItemGathered(int row, int position);
  static std::string GetStatesStr();
  static void Reset();

 private:
  static States& Entry(int row, States made);

  static std::vector<std::pair<int, States>> _rewardStates;
  static std::unordered_map<int, std::size_t> _rowIndex;  // row -> its place in _rewardStates
};
