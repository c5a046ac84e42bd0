/*
 * Tests the palette and the default-object picker on small maps and templates made by hand, and at
 * the end on the maps and track pieces the game ships. The fixture clears the shared asset table
 * and track data, registers three object templates (one per mode) and bare widgets, and offers
 * map() to build object maps and palette() to build a wired manager. Maps must be registered
 * before the tree is built, and frames must be run for the delayed first pick. Picks arrive in
 * `picked` as object name and path.
 */
#include "editor/game/LevelEditorManager.h"

#include <filesystem>
#include <set>

#include "core/config/InterfaceConfig.h"
#include "core/startup/GameTestFixture.h"
#include "editor/game/NavigatorItem.h"
#include "editor/game/ObjectStandart.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/LE_ObjectPrefabNode.h"
#include "engine/assets/Assets.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "engine/physics/PhysicsWorld.h"
#include "race/run/TrackDataBus.h"
#include "race/run/TrackPieces.h"
#include "vehicle/GameLayers.h"

using engine::GameObject;

namespace {

using Names = std::vector<std::string>;

Names namesOf(const std::vector<LE_ObjectMap*>& maps) {
  Names out;
  for (const LE_ObjectMap* m : maps) out.push_back(m->name());
  return out;
}

class PaletteTest : public GameTest {
 protected:
  // The asset table and TrackDataBus are process-wide, so leftovers of an earlier test would
  // change what a map path finds or which mode applies.
  void SetUp() override {
    GameTest::SetUp();
    engine::AssetTable::clear();
    TrackDataBus::Instance().Clear();
    for (auto [path, mode] : {std::pair{"obj/Any", ObjectForMode::None}, std::pair{"obj/Race", ObjectForMode::ForRace},
                              std::pair{"obj/Drift", ObjectForMode::ForDrift}}) {
      engine::Templates::registerTemplate(path, [mode, path](GameObject& root) {
        auto& le = root.addComponent<LE_Object>();
        le.ObjectsMode = mode;
        le.ObjectName = path;
      });
    }
    // The palette's own widgets.
    engine::Templates::registerTemplate("ui/Root", [](GameObject& root) {
      auto& item = root.addComponent<NavigatorItem>();
      item.BranchName = &GameObject::createChild(root, "Title").addComponent<engine::Text>();
      item.Selection = &GameObject::createChild(root, "Selection");
      item.Button = &root.addComponent<engine::Button>();
    });
    engine::Templates::registerTemplate("ui/Chapter", [](GameObject& root) {
      GameObject::createChild(root, "Title").addComponent<engine::Text>();
    });
    // Neither the grid nor the button template has a text: shown() tells a grid from a title by
    // that.
    engine::Templates::registerTemplate("ui/Grid", [](GameObject&) {});
    engine::Templates::registerTemplate("ui/Button", [](GameObject& root) {
      root.addComponent<LE_ObjectPrefabNode>();
      root.addComponent<engine::Button>();
    });
  }
  void TearDown() override {
    engine::AssetTable::clear();
    engine::Templates::clear();
    GameTest::TearDown();
  }

  // A map filed under its name, holding those templates and the maps named.
  LE_ObjectMap& map(const std::string& name, Names templates = {}, Names subMaps = {}) {
    auto m = std::make_shared<LE_ObjectMap>(name);
    m->m_objectPrefabResourcePaths = std::move(templates);
    // Sub-maps are paths, not pointers, so a map can name itself or one that is registered later.
    for (const std::string& sub : subMaps) m->m_subObjectMaps.push_back({"maps/" + sub, ""});
    engine::AssetTable::add("maps/" + name, "", m);
    return *m;
  }

  LevelEditorManager& palette(TrackType type) {
    // Set before the component is added: awake reads the track data, and so does the build.
    TrackDataBus::Instance().Data.CustomData.TrackType = type;
    GameObject& go = GameObject::create("LevelEditorManager");
    auto& m = go.addComponent<LevelEditorManager>();
    m._navigatorItemPrefab = "ui/Root";
    m._chapterPrefab = "ui/Chapter";
    m._gridPrefab = "ui/Grid";
    m._moduleIconPrefab = "ui/Button";
    m._bracnhesContainer = &GameObject::createChild(go, "Roots");
    m._chaptersContainer = &GameObject::createChild(go, "Chapters");
    auto& navigator = GameObject::createChild(go, "Navigator").addComponent<engine::RectTransform>();
    navigator.sizeDelta = {200, 40};
    m._branchesNavigator = &navigator;
    m._leg = &go.addComponent<LE_GUIInterface_uGUIimpl>();
    // An object click looks for LE_GUIInterface::Instance and ends without a pick if there is
    // none, so the test needs one in the scene.
    gui = &GameObject::create("LE_GUIInterface").addComponent<LE_GUIInterface>();
    gui->events.OnObjectSelectDraggable.subscribe([this](LE_Object* o, const std::string& path) {
      picked.emplace_back(o ? o->ObjectName : "<none>", path);
    });
    return m;
  }

  // The title text of a chapter object, or "#n" for a grid with n buttons.
  static std::string shown(const GameObject& chapter) {
    if (const engine::Text* t = chapter.getComponentInChildren<engine::Text>(true)) return t->text;
    // Direct children of the grid are its buttons, so the count is the number of objects listed.
    return "#" + std::to_string(chapter.transform().children().size());
  }
  // A chapter adds a title and a grid in turn, so a root with one chapter of two buttons reads as
  // the title, then "#2".
  static Names chapters(const LevelEditorManager& m, std::size_t root) {
    Names out;
    for (const auto& c : m.RootChaptersPairs[root].second) out.push_back(shown(*c.get()));
    return out;
  }

  LE_GUIInterface* gui = nullptr;
  std::vector<std::pair<std::string, std::string>> picked;
};

}  // namespace

TEST_F(PaletteTest, ChaptersComeLevelByLevelAndAMapMetTwiceOnce) {
  map("A1x");
  map("A1", {}, {"A1x"});
  map("A2");
  map("B1");
  map("A", {}, {"A1", "A2"});
  map("B", {}, {"B1"});
  LE_ObjectMap& root = map("R", {}, {"A", "B"});
  // What lies below A comes before what lies below B, so A1x, two levels under A, precedes B1.
  EXPECT_EQ(namesOf(LevelEditorManager::FindAllChapters(root)), (Names{"A", "B", "A1", "A2", "A1x", "B1"}));

  // A map that names itself, or one above it, ends: each map is a chapter once.
  map("Loop", {}, {"Loop", "Top", "Leaf"});
  map("Leaf");
  LE_ObjectMap& top = map("Top", {}, {"Loop", "Leaf"});
  // Top is the start map, and Loop and Leaf are met first under it; Loop's own three references
  // lead to maps already seen and add nothing.
  EXPECT_EQ(namesOf(LevelEditorManager::FindAllChapters(top)), (Names{"Loop", "Leaf"}));
}

// The last row holds a value the rule does not name: 7 falls to the default case and is treated as
// a drift object. The `all` column is true only for None.
TEST_F(PaletteTest, TheModeRule) {
  struct Case {
    ObjectForMode mode;
    bool race, drift, all;
  };
  const Case cases[] = {
      {ObjectForMode::None, true, true, true},
      {ObjectForMode::ForRace, true, false, false},
      {ObjectForMode::ForDrift, false, true, false},
      {static_cast<ObjectForMode>(7), false, true, false},
  };
  GameObject& go = GameObject::create("object");
  LE_Object& object = go.addComponent<LE_Object>();
  for (const Case& c : cases) {
    object.ObjectsMode = c.mode;
    const int m = static_cast<int>(c.mode);
    EXPECT_EQ(LevelEditorManager::IsObjectAllowedInThisMode(object, TrackType::Race), c.race) << m;
    EXPECT_EQ(LevelEditorManager::IsObjectAllowedInThisMode(object, TrackType::Drift), c.drift) << m;
    EXPECT_EQ(LevelEditorManager::IsObjectAllowedInThisMode(object, TrackType::All), c.all) << m;
  }
}

TEST_F(PaletteTest, RootsShowTheirChaptersByTrackModeAndTheFirstAllowedObjectIsPicked) {
  map("RaceOnly", {"obj/Race"});
  map("Mixed", {"obj/Drift", "obj/Any", "obj/Race"});
  map("Below", {"obj/Any"});
  map("First", {}, {"RaceOnly"});
  map("Second", {}, {"Mixed"});
  map("Third", {"obj/Any"}, {"Below"});  // a root with templates of its own is its first chapter
  LE_ObjectMap& root = map("Root", {}, {"First", "Second", "Third"});
  LevelEditorManager& m = palette(TrackType::Drift);

  m.BuildModulesTree(root);
  ASSERT_EQ(m.RootChaptersPairs.size(), 3u);
  // 40 + 3 * 100 = 340; the width stays 200.
  EXPECT_EQ(m._branchesNavigator->sizeDelta, engine::Vector2(200, 340)) << "100 more per root";
  EXPECT_EQ(chapters(m, 0), (Names{"RaceOnly", "#0"})) << "a chapter with nothing allowed: title and empty grid";
  EXPECT_EQ(chapters(m, 1), (Names{"Mixed", "#2"}));
  EXPECT_EQ(chapters(m, 2), (Names{"Third", "#1", "Below", "#1"}));
  ASSERT_EQ(m._navigatorsItems.size(), 3u);
  EXPECT_EQ(m._navigatorsItems[1]->BranchName->text, "Second");

  // Half a second later the first root shows and the first allowed object of a first chapter is picked.
  engine.runFrames(10);
  EXPECT_TRUE(picked.empty());
  engine.runUntil([&] { return !picked.empty(); }, 50);
  // The first root has no candidate, as its Race object is filtered out. Mixed belongs to the
  // second root and starts with an allowed object, so that one is clicked, although the first root
  // is the one shown.
  EXPECT_EQ(picked, (std::vector<std::pair<std::string, std::string>>{{"obj/Drift", "obj/Drift"}}));
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(m._navigatorsItems[j]->Selection->activeSelf(), j == 0) << j;
    for (const auto& c : m.RootChaptersPairs[j].second) EXPECT_EQ(c->activeSelf(), j == 0) << j;
  }

  // A root entry's button shows its root.
  m._navigatorsItems[2]->Button->onClick().invoke();
  for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(m._navigatorsItems[j]->Selection->activeSelf(), j == 2) << j;

  // Each object button hands its own template and path over.
  picked.clear();
  // Index 1 is Mixed's grid, after its title at 0. With Race dropped its buttons are Drift and
  // Any, so child 1 is Any.
  GameObject* grid = m.RootChaptersPairs[1].second[1].get();
  grid->transform().children()[1]->gameObject().getComponent<engine::Button>()->onClick().invoke();
  EXPECT_EQ(picked, (std::vector<std::pair<std::string, std::string>>{{"obj/Any", "obj/Any"}}));
}

// Race and Drift objects fail on TrackType::All, which leaves Any at position 2. Only position 0
// of a first chapter can become the first button, so 60 frames pass without a pick.
TEST_F(PaletteTest, OnTracksOfEveryTypeOnlyObjectsForEveryModeShow) {
  map("Mixed", {"obj/Race", "obj/Drift", "obj/Any"});
  LE_ObjectMap& root = map("Root", {}, {"Mixed"});
  LevelEditorManager& m = palette(TrackType::All);
  m.BuildModulesTree(root);
  EXPECT_EQ(chapters(m, 0), (Names{"Mixed", "#1"}));
  engine.runFrames(60);
  EXPECT_TRUE(picked.empty()) << "the first template is filtered out: nothing is picked";
}

// Only sub-maps of the root map become entries; its own template does not, so the navigator keeps
// its height and the delayed routine finds neither entry nor button.
TEST_F(PaletteTest, WithoutRootsNothingIsShownOrPicked) {
  LE_ObjectMap& root = map("Root", {"obj/Any"});
  LevelEditorManager& m = palette(TrackType::Race);
  m.BuildModulesTree(root);
  engine.runFrames(60);
  EXPECT_TRUE(m._navigatorsItems.empty());
  EXPECT_TRUE(picked.empty());
  EXPECT_EQ(m._branchesNavigator->sizeDelta, engine::Vector2(200, 40));
}

// Entries sit directly under the browser and have no children, so their list position is their
// search index: the Road at 0 lies before the search start and the one at 4 is found.
TEST_F(PaletteTest, TheDefaultObjectOpensTheModesCategoryAndSkipsAnEarlyRoad) {
  struct Entry {
    std::string title;
    bool category;
  };
  const std::vector<Entry> entries = {{"Road", true},  {"Game logic (RACE)", true}, {"x", false},
                                      {"y", false},     {"Road", true},              {"obj/Any", false},
                                      {"obj/Any", false}};
  for (TrackType type : {TrackType::Race, TrackType::Drift}) {
    TrackDataBus::Instance().Data.CustomData.TrackType = type;
    GameObject& go = GameObject::create("ObjectStandart");
    auto& standart = go.addComponent<ObjectStandart>();
    EXPECT_EQ(standart.CategoryName, type == TrackType::Race ? "Game logic (RACE)" : "Game logic (DRIFT)");
    standart.ObjectName = "obj/Any";
    standart.parent = &GameObject::createChild(go, "Browser");
    std::vector<engine::Toggle*> toggles;
    int clicks = 0;
    for (const Entry& e : entries) {
      GameObject& entry = GameObject::createChild(*standart.parent.get(), e.title);
      entry.addComponent<engine::Text>().text = e.title;
      if (e.category) {
        entry.addComponent<LE_ObjectCategoryNode>();
        toggles.push_back(&entry.addComponent<engine::Toggle>());
        // Toggles start on, as opening a category switches its toggle off.
        toggles.back()->setIsOn(true);
      } else {
        entry.addComponent<LE_ObjectPrefabNode>();
        entry.addComponent<engine::Button>().onClick().subscribe([&clicks] { ++clicks; });
      }
    }
    standart.EnableStandart(0.5f);
    engine.runFrames(60);
    ASSERT_EQ(toggles.size(), 3u);
    EXPECT_TRUE(toggles[0]->isOn()) << "a \"Road\" among the first four is skipped";
    // On a drift track the name sought is the DRIFT one, which no entry bears, so the race
    // category stays on.
    EXPECT_EQ(toggles[1]->isOn(), type != TrackType::Race) << "the mode's own category opens";
    EXPECT_FALSE(toggles[2]->isOn());
    EXPECT_EQ(clicks, 1) << "only the first object of that name";
    GameObject::destroyImmediate(&go);
  }
}

// The palette the game ships: every track piece in it by resource path, in the expected chapters, each
// root with its icon entry.
TEST_F(PaletteTest, TheShippedMapsNameEveryTrackPiece) {
  // SetUp emptied the asset table, so the loader and the track pieces are registered before the
  // root map is resolved.
  LE_ObjectMap::RegisterAssetLoader();
  GameLayers::Apply(engine::PhysicsWorld::current());
  TrackPieces::Register();
  LE_ObjectMap* root = LE_ObjectMap::Resolve(LE_ObjectMap::MapRef{"editor/RootObjectMap.asset", ""});
  ASSERT_TRUE(root);

  auto text = engine::readTextFile(engine::TextResources::root() + "/config/InterfaceConfig.json");
  ASSERT_TRUE(text);
  auto json = engine::parseJson(*text, "InterfaceConfig");
  ASSERT_TRUE(json);
  InterfaceConfig ui;
  ASSERT_TRUE(engine::readJson(*json, ui, "InterfaceConfig"));

  std::set<std::string> named, chapterNames;
  std::map<std::string, std::vector<ObjectForMode>> modes;
  for (const LE_ObjectMap::MapRef& ref : root->m_subObjectMaps) {
    LE_ObjectMap* r = LE_ObjectMap::Resolve(ref);
    ASSERT_TRUE(r) << ref.path;
    EXPECT_TRUE(ui.GetRootMapIcon(ref.AsGORef())) << ref.path << " has no icon entry";
    std::vector<LE_ObjectMap*> all = LevelEditorManager::FindAllChapters(*r);
    // The same rule as in BuildChapters, so the chapters checked here are those the palette would
    // make.
    if (!r->m_objectPrefabResourcePaths.empty()) all.insert(all.begin(), r);
    for (LE_ObjectMap* chapter : all) {
      chapterNames.insert(chapter->name());
      const auto& prefabs = chapter->m_objectPrefabs();
      for (std::size_t i = 0; i < prefabs.size(); ++i) {
        const std::string& path = chapter->m_objectPrefabResourcePaths[i];
        ASSERT_TRUE(prefabs[i]) << path;
        named.insert(path);
        modes[chapter->name()].push_back(prefabs[i]->ObjectsMode);
      }
    }
  }
  for (const char* chapter : {"Road", "Game logic (RACE)", "Game logic (DRIFT)"})
    EXPECT_TRUE(chapterNames.count(chapter)) << chapter;
  // A missing chapter would give an empty list here and pass, so the presence check above is what
  // catches it.
  for (ObjectForMode mode : modes["Game logic (DRIFT)"]) EXPECT_NE(mode, ObjectForMode::ForRace);
  for (ObjectForMode mode : modes["Road"]) EXPECT_EQ(mode, ObjectForMode::None);

  const std::filesystem::path pieces = std::filesystem::path(engine::TextResources::root()) / "templates";
  for (const auto& file : std::filesystem::recursive_directory_iterator(pieces / "track")) {
    if (file.path().extension() != ".json") continue;
    // Brings a file to the form of a resource path: templates/track/a/b.json becomes track/a/b,
    // with forward slashes on any platform.
    std::string path = std::filesystem::relative(file.path(), pieces).replace_extension().generic_string();
    EXPECT_TRUE(named.count(path)) << path << " is in no chapter";
  }
  // The message is built only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}
