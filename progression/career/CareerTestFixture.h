#pragma once
// Test support for the career's counts: cups of race levels whose medal runs are 90, 80 and 70 s (a best
// of 75 s earns two medals), best runs in the writable folder, medal files in a read-only folder of the
// test's own, and the cup icons under one object.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/config/LocalLevelsContainer.h"
#include "core/startup/GameTestFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/career/CupIcon.h"

class CareerTest : public GameTest {
 protected:
  struct Host : engine::Component {};

  void SetUp() override {
    GameTest::SetUp();
    readOnly_ = engine::DataFolders::readOnly();
    std::filesystem::create_directories(folder / "streaming");
    engine::DataFolders::setReadOnly((folder / "streaming").string());
    levels = std::make_shared<LocalLevelsContainer>();
  }
  void TearDown() override {
    engine::DataFolders::setReadOnly(readOnly_);
    GameTest::TearDown();
  }

  // A cup of `count` race levels with track ids listID * 10 + 1, ...; each level's medal file is written.
  LevelsList& addCup(const std::string& name, int listID, int count, int neededMedals = 0) {
    LevelsList cup;
    cup.Name = name;
    cup.ListID = listID;
    cup.NeededMedals = neededMedals;
    for (int j = 1; j <= count; ++j) {
      const int id = (listID > 0 ? listID : 90) * 10 + j;
      cup.Levels.push_back(LocalLevel{.TrackID = id, .TrackType = TrackType::Race});
      TrackFileIDPair files;
      files.TrackID = id;
      files.File.path = "levels/T" + std::to_string(id) + ".txt";
      files.Medals.path = "medals/M" + std::to_string(id) + ".json";
      levels->_localTracks.push_back(files);
      medalFile(id, R"([{"Record":90.0,"EntryRole":2},{"Record":80.0,"EntryRole":1},{"Record":70.0,"EntryRole":0}])");
    }
    levels->LevelsLists.push_back(cup);
    return levels->LevelsLists.back();
  }
  void medalFile(int trackID, const std::string& text) {
    std::ofstream(folder / "streaming" / ("M" + std::to_string(trackID) + ".json")) << text;
  }
  void removeMedalFile(int trackID) { std::filesystem::remove(folder / "streaming" / ("M" + std::to_string(trackID) + ".json")); }
  // The player's best run on a level: 0 to 3 medals against the medal runs above.
  void best(int trackID, int medals) {
    static const char* kRecords[] = {"95.0", "85.0", "75.0", "65.0"};
    std::ofstream(dataPath(std::to_string(trackID) + ".json")) << R"({"Record":)" << kRecords[medals] << R"(,"EntryRole":3})";
  }
  // Best runs earning these medals on the levels of cup `listID` in order.
  void bests(int listID, const std::vector<int>& medals) {
    for (std::size_t j = 0; j < medals.size(); ++j) best(listID * 10 + static_cast<int>(j) + 1, medals[j]);
  }

  struct Icon {
    CupIcon* icon = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* lock = nullptr;
    engine::Text* lockText = nullptr;
    engine::GameObject* bar = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* percent = nullptr;
  };
  // A cup button as the menu builds it: "Lock" (with "Text") and "Progress" ("Back", "Fill", "Percent").
  Icon addIcon(engine::GameObject& parent, int cupID) {
    Icon out;
    auto& go = engine::GameObject::createChild(parent, "Cup" + std::to_string(cupID));
    out.icon = &go.addComponent<CupIcon>();
    out.icon->CupID = cupID;
    out.button = &go.addComponent<engine::Button>();
    out.lock = &engine::GameObject::createChild(go, "Lock");
    out.lockText = &engine::GameObject::createChild(*out.lock, "Text").addComponent<engine::Text>();
    out.bar = &engine::GameObject::createChild(go, "Progress");
    engine::GameObject::createChild(*out.bar, "Back").addComponent<engine::Image>();
    out.fill = &engine::GameObject::createChild(*out.bar, "Fill").addComponent<engine::Image>();
    out.percent = &engine::GameObject::createChild(*out.bar, "Percent").addComponent<engine::Text>();
    out.icon->ContentLock = {out.button, out.lock, out.lockText, out.bar};
    return out;
  }

  std::shared_ptr<LocalLevelsContainer> levels;

 private:
  std::string readOnly_;
};
