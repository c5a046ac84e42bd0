/*
 * Checks the track list's row through the same init message the list sends: icon loading, opening
 * the settings and deleting. `entry` builds a row with just the widgets these tests look at. Icon
 * loading and the removal of a row take frames, so the tests run the engine before they check the
 * outcome.
 */
#include "editor/levels/LE_LevelFileNode.h"

#include "core/startup/GameTestFixture.h"
#include "editor/kit/vornUI_TreeBrowser.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/sharing/EditSettingsPopup.h"
#include "editor/sharing/EditorLevelsLoader.h"
#include "engine/render/Texture.h"
#include "race/run/TrackDataBus.h"

using engine::GameObject;

namespace {

class LevelFileNodeTest : public GameTest {
 protected:
  LE_LevelFileNode& entry(const std::string& name, bool withIcon) {
    // PNG bytes go into a ".jpg" file, which works because the picture is decoded by its content
    // and not by its extension.
    if (withIcon) {
      auto picture = engine::Texture2D::create(4, 2);
      UtilityPlatformIO::SaveToFile(dataPath(name + ".jpg"), picture->encodeToPNG());
    }
    GameObject& go = GameObject::create(name);
    auto& node = go.addComponent<LE_LevelFileNode>();
    // Widgets that are not set here stay null, so these tests also run the row's null checks.
    node.m_text = &GameObject::createChild(go, "Name").addComponent<engine::Text>();
    node.m_iconImage = &GameObject::createChild(go, "Icon").addComponent<engine::RawImage>();
    node.m_iconOverlay = &GameObject::createChild(go, "Overlay");
    node._loadEditor = &GameObject::createChild(go, "Edit").addComponent<engine::Button>();
    node._className = &GameObject::createChild(go, "Class").addComponent<engine::Text>();
    LE_LevelFileNode::SendMessageInitData init;
    init.m_text = name;
    // The path ends in ".png" though just a ".jpg" may exist, so an icon that loads proves the
    // change of extension.
    init.m_iconPath = dataPath(name + ".png");
    init._file = {name, dataPath(name + ".txt"), dataPath(name + ".png"), {BiomeType::Day, TrackType::Drift},
                  {CarRatingLetter::X}};
    go.sendMessage(vornUI_TreeBrowser::kInitNodeMessage, {init});
    return node;
  }
};

}  // namespace

TEST_F(LevelFileNodeTest, IconsLoadFourAtATimeFromTheJpgBesideTheRecordsPath) {
  std::vector<LE_LevelFileNode*> nodes;
  for (int i = 0; i < 6; ++i) nodes.push_back(&entry("T" + std::to_string(i), true));
  LE_LevelFileNode& bare = entry("NoIcon", false);
  // Holds before any frame has run, because a routine starts at once and runs to its first wait:
  // rows one to four take the places, the others find the counter at 4.
  EXPECT_EQ(LE_LevelFileNode::RunningIconStreams(), LE_LevelFileNode::MAX_STREAMS) << "the others wait";
  // More frames than the two rounds of loading need, with the limit checked after each one.
  for (int frame = 0; frame < 20; ++frame) {
    engine.runFrame();
    EXPECT_LE(LE_LevelFileNode::RunningIconStreams(), LE_LevelFileNode::MAX_STREAMS);
  }
  EXPECT_EQ(LE_LevelFileNode::RunningIconStreams(), 0);
  for (LE_LevelFileNode* n : nodes) {
    EXPECT_TRUE(n->m_isIconLoaded) << n->data.m_text;
    EXPECT_FALSE(n->m_iconOverlay->activeSelf()) << n->data.m_text;
    EXPECT_EQ(n->m_text->text, n->data.m_text);
    EXPECT_EQ(n->_className->text, "X");
  }
  // A failed load still has to free its place, which the zero count above confirms.
  EXPECT_FALSE(bare.m_isIconLoaded);
  EXPECT_TRUE(bare.m_iconOverlay->activeSelf()) << "no icon: the overlay stays";

  // An entry that goes while its icon loads gives its turn back.
  LE_LevelFileNode& leaving = entry("Leaving", true);
  // The row goes while its routine waits for the next frame. Destroying the routine runs the
  // counter's destructor, so the place is back at once.
  GameObject::destroyImmediate(&leaving.gameObject());
  EXPECT_EQ(LE_LevelFileNode::RunningIconStreams(), 0);
  engine.runFrames(3);
  EXPECT_EQ(LE_LevelFileNode::RunningIconStreams(), 0);
}

TEST_F(LevelFileNodeTest, EditingCopiesTheEntryIntoTheRunRecordAndOpensItsSettings) {
  auto& popup = GameObject::create("EditSettingsPopup").addComponent<EditSettingsPopup>();
  // Starts hidden, so an active popup below means the click opened it.
  popup.gameObject().setActive(false);
  // A leftover id from another track; a local track has none, so it has to become -1.
  TrackDataBus::Instance().Data.TrackID = 12;
  LE_LevelFileNode& node = entry("Hill", false);
  node._loadEditor->onClick().invoke();
  const TrackData& run = TrackDataBus::Instance().Data;
  EXPECT_EQ(run.TrackName, "Hill");
  EXPECT_EQ(run.TrackID, -1);
  EXPECT_EQ(run.CustomData.TrackType, TrackType::Drift);
  EXPECT_EQ(run.SafeCustomData.CarRating, CarRatingLetter::X);
  EXPECT_TRUE(popup.gameObject().activeSelf());
  EXPECT_EQ(popup.Node.get(), &node);
  EXPECT_EQ(popup._file.Name, "Hill");
}

TEST_F(LevelFileNodeTest, AnEntryGoesOnlyWhenItsTrackWasDeleted) {
  auto& list = GameObject::create("EditorLevelsLoader").addComponent<EditorLevelsLoader>();
  // Deleting does not need a level text that reads, so any content will do.
  UtilityPlatformIO::SaveToFile(dataPath("Gone.txt"), std::string("level"));
  LE_LevelFileNode& gone = entry("Gone", false);
  // A level text that cannot be removed: a folder with something in it.
  std::filesystem::create_directories(dataPath("Stays.txt") + "/inside");
  LE_LevelFileNode& stays = entry("Stays", false);
  // The loader's list is set by hand with both records, to show that the failed delete leaves its
  // entry there.
  list.LevelFiles = {gone.file, stays.file};

  gone.DeleteNode();
  stays.DeleteNode();
  // A destroyed object leaves the scene with the frame, so the rows are counted after one has run.
  engine.runFrame();
  EXPECT_TRUE(engine::findObjectsOfType<LE_LevelFileNode>().size() == 1);
  ASSERT_EQ(list.LevelFiles.size(), 1u);
  EXPECT_EQ(list.LevelFiles[0].Name, "Stays");
}
