#pragma once
// The daily quests' states: quest id (and "m", the main reward) to 0 active, 1 done, 2 claimed, kept in
// insertion order, and their text form "id;state;id;state;..." (the stored "quests_states", which is
// also what the server gets as "questCompl").
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QuestStates {
 public:
  // More pairs than any quest set has are a damaged text: the rest is skipped.
  static constexpr std::size_t kMaxEntries = 100;

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  bool contains(std::string_view key) const;
  // The state, or -1 for a key that is not there.
  int get(std::string_view key) const;
  // Sets a present key in place, or adds it last.
  void set(std::string_view key, int state);
  void clear() { entries_.clear(); }
  const std::vector<std::pair<std::string, int>>& entries() const { return entries_; }
  std::vector<std::pair<std::string, int>>& entries() { return entries_; }

  // Keys and values alternating, joined by ";", in order.
  std::string ToText() const;
  // Reads the pairs of `text` into the map (not cleared first): a pair whose value is no integer is
  // skipped, a last unpaired element ignored. Gives the number of pairs skipped.
  int Read(std::string_view text);

 private:
  std::vector<std::pair<std::string, int>> entries_;
};
