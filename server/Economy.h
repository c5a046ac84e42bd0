#pragma once
// The economy's designer data as the server reads it (fuel refill price, daily quests, season-pass cells),
// and the two state texts the game sends: the quest states ("questCompl") and the season-pass cell states
// ("seasonPass1"). The server includes no game code, so the few fields it needs are read here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// Amounts of a quest reward or a claim, in the game's order.
struct Amounts {
  std::int64_t nitro = 0, rewind = 0, gold = 0, bucks = 0, nuts = 0;
  bool zero() const { return nitro == 0 && rewind == 0 && gold == 0 && bucks == 0 && nuts == 0; }
  bool operator==(const Amounts&) const = default;
};

struct QuestConfig {
  std::vector<std::pair<std::string, Amounts>> quests;  // id and reward, in designer order
  Amounts mainReward;                                   // granted under the id "m"
};

// What gathering one season-pass cell must send with request 703: the reward field and its value
// ("gold" "20", "car" "5", "tune" "1_3"). An empty field: the cell names nothing and is never granted.
struct PassCell {
  std::string field;
  std::string value;
};

struct EconomyConfig {
  std::optional<std::int64_t> refillPrice;              // FuelSettings.json: Gold for a full tank
  std::optional<QuestConfig> quests;                    // QuestConfigSO.json
  std::optional<std::vector<std::array<PassCell, 2>>> pass;  // SeasonPassConfig.json, free and premium per row

  // Reads the designer files of `dir`. A file that is missing or does not read is one log line, and the
  // requests that need it answer `error`.
  static EconomyConfig load(const std::string& dir);
};

inline constexpr std::size_t kMaxStatesText = 4096;       // "questCompl", "seasonPass1", "states"
inline constexpr std::int64_t kMaxAmount = 1000000000;   // one reward amount or a refill price
inline constexpr std::int64_t kMaxTotal = 2147483647;    // the game keeps balances as 32-bit integers
inline constexpr int kFullTank = 20;

// Quest states: keys and values alternating, joined by ";" ("q_a;1;q_b;0;m;0"). Read as the game reads
// them: pairs in order, a pair whose value is no integer skipped, a last unpaired element ignored, a key
// seen again keeping its first place and taking the later value.
using QuestStates = std::vector<std::pair<std::string, int>>;
QuestStates readQuestStates(std::string_view text);
std::string writeQuestStates(const QuestStates& states);

// Season-pass cell states: groups of three, "r" and the row index, the free and the premium state
// ("r0;2;1;r1;1;1"). A group whose label is not "r" and an integer is skipped, a state that is no integer
// counts as 0, an incomplete last group is ignored, a row seen again keeps its place and takes the later
// states.
struct PassRow {
  int row = 0;
  std::array<int, 2> states{};
};
using PassStates = std::vector<PassRow>;
PassStates readPassStates(std::string_view text);
std::string writePassStates(const PassStates& states);

// A 32-bit integer written in decimal ("-3", "12"), nothing for anything else.
std::optional<int> readInt32(std::string_view text);

}  // namespace server
