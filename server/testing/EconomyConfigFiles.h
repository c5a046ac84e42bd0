#pragma once
// Test support: a folder of small designer files for the economy requests (refill price 40; quests
// q_enter Gold 30, q_race Bucks 100 + Nuts 5, q_nitro Nitro 2 + Rewind 1, main reward Gold 50 + Nuts 10;
// four season-pass rows), removed with the object.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace server::testing {

struct EconomyConfigFiles {
  EconomyConfigFiles() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("economy-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    write("FuelSettings.json", R"({"RefillPrice": 40})");
    write("QuestConfigSO.json", R"({"allQuests": [
      {"questID": "q_enter", "description": "quest_q_enter", "Rewards": {"Gold": 30}, "action": 6, "requiredAmount": 1},
      {"questID": "q_race", "description": "quest_q_race", "Rewards": {"Nitro": 0, "Rewind": 0, "Gold": 0, "Bucks": 100,
       "Nuts": 5}, "action": 3, "requiredAmount": 2},
      {"questID": "q_nitro", "description": "quest_q_nitro", "Rewards": {"Nitro": 2, "Rewind": 1}, "action": 1,
       "requiredAmount": 3}],
      "MainRewardForDailyQuests": {"RewardID": "main", "Rewards": {"Gold": 50, "Nuts": 10}}})");
    write("CarsContainer.json", R"({"Cars": [{"Name": "A", "Paints": [{"name": "decal_a"}, {"name": "decal_b"}]},
      {"Name": "B", "Paints": [{"name": "decal_c"}, {"name": "decal_b"}]},
      {"Name": "C", "Paints": [{"name": "decal_a"}]}]})");
    write("ColorsContainer.json", R"({"CommonPaints": [{"name": "decal_a"}, {"name": "decal_b"}, {"name": "decal_c"}],
      "Colors": []})");
    // Rows: 0 Gold 20 / car 1; 1 wheels 2 / car 1's decal 0; 2 Gold 20 again / Nitro 3; 3 a car that does
    // not exist / sign 4.
    write("SeasonPassConfig.json", R"({"Rewards": [
      {"NeededMedals": 3, "Rewards": [{"RewardType": 1, "Info": "20"}, {"RewardType": 2, "Info": "1"}]},
      {"NeededMedals": 6, "Rewards": [{"RewardType": 3, "Info": "2"}, {"RewardType": 5, "Info": "1_0"}]},
      {"NeededMedals": 9, "Rewards": [{"RewardType": 1, "Info": "20"}, {"RewardType": 7, "Info": "3"}]},
      {"NeededMedals": 12, "Rewards": [{"RewardType": 2, "Info": "9"}, {"RewardType": 4, "Info": "4"}]}],
      "PromoRewards": [{"RewardType": 2, "ID": "1"}, {"RewardType": 3, "ID": "2"}, {"RewardType": 4, "ID": "4"}]})");
  }
  ~EconomyConfigFiles() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  EconomyConfigFiles(const EconomyConfigFiles&) = delete;
  EconomyConfigFiles& operator=(const EconomyConfigFiles&) = delete;

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::trunc) << text;
  }

  std::filesystem::path dir;
};

}  // namespace server::testing
