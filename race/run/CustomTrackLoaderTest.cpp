/*
 * Runs the loader in a hand-made run scene whose car set-up and start timer are inactive, and
 * checks both ways it can end. A good level must give a car on the spawn point and a start timer
 * tied to the car's resetter. A bad one must give a single logged error, no car, and a return to
 * the menu or the editor with the overlay gone.
 */
#include "race/run/CustomTrackLoader.h"

#include "core/startup/LoadingScreen.h"
#include "engine/storage/Files.h"
#include "race/run/RunTestFixture.h"

namespace {

class CustomTrackLoaderTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // These scenes build nothing; the tests only ask which of them is active.
    for (const char* name : {"MenuScene", "LevelEditor", "Track_day"})
      engine_.scenes().registerScene(name, [](engine::Scene&) {});
    TestLevel::RegisterPieces();
    {
      engine::ConstructionScope scope;
      auto& go = engine::GameObject::create("LoadingScreen");
      screen = &go.addComponent<LoadingScreen>();
      screen->_loadingScreen = &engine::GameObject::createChild(go, "Overlay");
    }
    engine_.runFrame();
  }

  // A level text of these pieces in the writable folder, where editor-side runs read their tracks.
  void WriteLevel(const std::vector<TestLevel::Piece>& pieces) {
    ASSERT_TRUE(TestLevel::Write((folder_ / "Straight").string(), pieces));
  }

  // The biome scene's loader, and the car set-up and start timer held disabled, as "ManagerScene" holds them.
  void Scene() {
    // Both run systems are left inactive here, so a car or a start timer can appear only if the
    // loader enables them.
    engine::ConstructionScope scope;
    Systems();
    auto& setupGo = engine::GameObject::create("PlayerSetup");
    setupGo.addComponent<PlayerSetup>()._speedText = &engine::GameObject::createChild(setupGo, "Speed").addComponent<engine::Text>();
    setupGo.setActive(false);
    auto& timerGo = engine::GameObject::create("CarStartTimer");
    timerGo.addComponent<CarStartTimer>();
    timerGo.setActive(false);
    loader = &engine::GameObject::create("TrackLoader").addComponent<CustomTrackLoader>();
  }
  std::string Active() { return engine_.scenes().activeScene() ? engine_.scenes().activeScene()->name() : ""; }
  int Errors(const std::string& part) const {
    int n = 0;
    // Each comparison adds 0 or 1, so the result is the number of logged errors containing the
    // text, and a test can demand exactly one.
    for (const auto& e : errors) n += e.find(part) != std::string::npos;
    return n;
  }

  LoadingScreen* screen = nullptr;
  CustomTrackLoader* loader = nullptr;
};

TEST_F(CustomTrackLoaderTest, TheLevelStandsBeforeTheCarSetUpAndTheCarSetUpBeforeTheStartTimer) {
  WriteLevel({{"test/Ground", {}}, {"test/Start", {}}});
  Scene();
  // LevelBuilt turns true just before the two systems are enabled in the same call, so both are
  // switched on by the time this wait ends.
  ASSERT_TRUE(RunUntil([this] { return loader->LevelBuilt(); }, 1));
  ASSERT_NE(PlayerSetup::Instance.get(), nullptr);
  ASSERT_NE(Car(), nullptr) << "the car stands on the level's spawn point";
  // The start piece has default placement, and the car is expected 0.7 above the origin.
  EXPECT_NEAR((Car()->transform().position() - engine::Vector3{0, 0.7f, 0}).magnitude(), 0, 1e-4f);
  ASSERT_NE(CarStartTimer::Instance.get(), nullptr);
  const auto& observers = PlayerSetup::Instance->GetResetter()->Observers();
  // The start timer can be in this list only if the car set-up already had a resetter when the
  // timer registered.
  EXPECT_NE(std::find(observers.begin(), observers.end(), CarStartTimer::Instance.get()), observers.end());
  // The stored best comes first: without a file, the own-best download's wait.
  EXPECT_TRUE(RunUntil([this] { return startScreen->NotPressedPlay; }, 3));
  EXPECT_TRUE(screen->TrackDataLoaded);
  EXPECT_EQ(Errors("CustomTrackLoader"), 0);
}

// Logged, no car and no countdown, and the overlay goes back to the menu, or to the editor after a test drive.
TEST_F(CustomTrackLoaderTest, ALevelThatCannotBeReadOrHasNoStartGoesBack) {
  // What the loader finds on disk: no file, a text that is no level, or a level of ground alone.
  enum class Level { Missing, NotALevel, NoStart };
  struct Case {
    const char* what;
    Level level;
    TrackLoaderCaller caller;
    const char* backTo;
    const char* logged;
  } cases[] = {
      {"no file", Level::Missing, TrackLoaderCaller::Menu, "MenuScene", "could not be read"},
      {"not a level", Level::NotALevel, TrackLoaderCaller::Menu, "MenuScene", "could not be read"},
      {"no start object", Level::NoStart, TrackLoaderCaller::Menu, "MenuScene", "has no start object"},
      {"test drive without a start", Level::NoStart, TrackLoaderCaller::Editor, "LevelEditor", "has no start object"},
      {"test drive of a level the editor never had", Level::Missing, TrackLoaderCaller::Editor, "LevelEditor",
       "could not be read"},
  };
  // The cases share one engine and one folder, so each begins by clearing the file, the scene and
  // the collected errors.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file left by the case before would make a missing level readable; removing a file that is
    // not there does no harm.
    std::filesystem::remove(folder_ / "Straight.txt");
    engine_.scenes().loadScene("Track_day");
    engine_.runFrame();
    errors.clear();
    TrackDataBus::Instance().Data.TrackName = "Straight";
    TrackDataBus::Instance().Data.TrackLoaderCaller = c.caller;
    LE_ExtensionInterface::Reset();
    if (c.level == Level::NotALevel)
      ASSERT_TRUE(engine::writeFileAtomic((folder_ / "Straight.txt").string(), std::string_view("no level here")));
    // Ground alone can be read and built, so this case gets as far as the spawn point check.
    if (c.level == Level::NoStart) WriteLevel({{"test/Ground", {}}});
    // A test drive reloads the level the editor had open.
    if (c.caller == TrackLoaderCaller::Editor && c.level != Level::Missing)
      LE_ExtensionInterface::FileSelectionInstance().ReloadLevelName = (folder_ / "Straight.txt").string();
    screen->LoadTrackHere("Track_day");
    engine_.runFrame();
    Scene();
    EXPECT_TRUE(RunUntil([&] { return Active() == c.backTo; }, 3));
    // This text and the next belong to the same log line, so one match for each means the loader
    // gave up once.
    EXPECT_EQ(Errors(c.logged), 1);
    EXPECT_EQ(Errors("no car is spawned"), 1);
    // Giving up happens before either system is enabled, so neither instance may exist.
    EXPECT_EQ(Car(), nullptr);
    EXPECT_EQ(CarStartTimer::Instance.get(), nullptr);
    EXPECT_TRUE(RunUntil([&] { return !screen->IsLoadingScreenActive(); }, 3)) << "nobody is left behind the overlay";
  }
}

}  // namespace
