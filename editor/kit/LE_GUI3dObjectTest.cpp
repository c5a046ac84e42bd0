/*
 * Drives the editor scene through snapping, undo, deletion, saving and reloading, and after a step
 * compares the complete list of snap links and the visibility of the points they use. In the
 * snapping tests UIDs count up from 1 in order of placement, so a key such as "2_1" reads as point
 * 1 of the second object placed. Frames are run by hand where destroyed objects have to leave the
 * scene before the next check. The reader, the key parser and the finger hint get tests of their
 * own at the end.
 */
#include "editor/kit/LE_GUI3dObject.h"

#include <gtest/gtest.h>

#include <limits>

#include "editor/game/LE_FingerDragTutorial.h"
#include "editor/kit/EditorTestFixture.h"
#include "editor/levels/LE_SaveLoad.h"
#include "editor/levels/LevelBlocks.h"
#include "race/run/TrackPieces.h"

using engine::GameObject;
using engine::Vector3;
using Links = std::vector<LE_SnapLinks::Entry>;

namespace {

// These levels have no terrain, so saving and loading get empty lists; the loader takes them by
// pointer.
const TerrainTextures kNoTextures;
const std::vector<engine::Vector2> kNoVectors;

class SnapLinkTest : public EditorTest {
 protected:
  // Reads the point's own active flag, which is what hiding a used point changes. at() throws on
  // an index the object lacks, so a wrong one fails the test instead of reading past the end.
  static bool shown(LE_Object& o, int index) {
    return o.m_objectSnapPoints.at(static_cast<std::size_t>(index))->gameObject().activeSelf();
  }
  // Keeps insertion order, so comparing against it also checks the order in which saving writes
  // the links.
  Links links() const { return gui->m_snapPointUIDsToObjUIDs.Entries(); }
  engine::Bytes save() { return LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, true); }
  // Loads into the editor as its level logic does: old objects go, each loaded one gets its snapping.
  std::vector<LE_Object*> reload(const engine::Bytes& data) {
    // The frame after this loop lets the old objects go before loaded ones with the same UIDs
    // arrive.
    for (LE_Object* o : engine::findObjectsOfType<LE_Object>()) GameObject::destroy(o->gameObject());
    engine_.runFrame();
    auto result = LE_SaveLoad::LoadLevelDataFromByteArray(&data, 28, &kNoTextures, &kNoVectors, &kNoVectors);
    std::vector<LE_Object*> out;
    // A failed load gives an empty list, so callers check the size before they index it.
    if (!result) return out;
    for (ObjectData& od : result->m_levelObjects)
      if (LE_Object* o = od.m_instance.get()) {
        // The links are already loaded at this point, which lets the points they mark as used be
        // hidden.
        LE_LogicObjects::AddSnappingScripts(gui, *o);
        out.push_back(o);
      }
    return out;
  }
};

TEST_F(SnapLinkTest, AttachingLinksBothPointsAndHidesThem) {
  LE_Object* start = place(kStart);
  ASSERT_NE(start, nullptr);
  LE_Object* road = snap(*start, 1, kStraight);
  ASSERT_NE(road, nullptr);
  LE_Object* next = snap(*road, 1, kStraight);
  ASSERT_NE(next, nullptr);
  // A snap adds two links, first the source's point and then the new piece's root point: the road
  // on the start's point 1 gives "1_1" to 2 and "2_0" to 1.
  EXPECT_EQ(links(), (Links{{"1_1", 2}, {"2_0", 1}, {"2_1", 3}, {"3_0", 2}}));
  EXPECT_FALSE(shown(*start, 1));
  EXPECT_TRUE(shown(*start, 0));
  EXPECT_FALSE(shown(*road, 0));
  EXPECT_FALSE(shown(*road, 1));
  EXPECT_TRUE(shown(*next, 1)) << "the road's open end";
  // End to end: the next piece starts where the road's exit is.
  const Vector3 exit = road->transform().find("Exit")->position();
  EXPECT_LT(Vector3::distance(next->transform().position(), exit), 1e-4f);
  EXPECT_EQ(next->gameObject().name(), kStraight);
  EXPECT_EQ(mgr().UndoCount(), 3u) << "place and two snaps";

  // Undoing a snap takes the piece and its links off; the redo gives the same UID.
  EXPECT_TRUE(mgr().Undo());
  engine_.runFrame();
  // Only the two links of the last snap go; those between start and road keep their places.
  EXPECT_EQ(links(), (Links{{"1_1", 2}, {"2_0", 1}}));
  EXPECT_TRUE(shown(*road, 1));
  EXPECT_TRUE(mgr().Redo());
  // The same order as before the undo, because the redone links are added at the end again.
  EXPECT_EQ(links(), (Links{{"1_1", 2}, {"2_0", 1}, {"2_1", 3}, {"3_0", 2}}));
  EXPECT_FALSE(shown(*road, 1));
}

// The middle piece is deleted because all four links name it: "2_0" and "2_1" by their key, "1_1"
// and "3_0" by their value.
TEST_F(SnapLinkTest, DeleteReleasesEveryLinkAndItsUndoRestoresThem) {
  LE_Object* start = place(kStart);
  LE_Object* road = snap(*start, 1, kStraight);
  LE_Object* next = snap(*road, 1, kStraight);
  ASSERT_TRUE(start && road && next);
  gui->SelectObject(road);
  gui->Delete();
  engine_.runFrame();
  EXPECT_TRUE(links().empty());
  EXPECT_TRUE(shown(*start, 1)) << "the start's point is free again";
  EXPECT_TRUE(shown(*next, 0));
  EXPECT_TRUE(mgr().Undo());
  // The restored object is looked up by its UID, since the pointer taken before the delete can't
  // be relied on.
  LE_Object* back = byUID(2);
  ASSERT_NE(back, nullptr);
  Links restored = links();
  // Sorted because the undo is held only to restoring the same links, not to their old order.
  std::sort(restored.begin(), restored.end());
  EXPECT_EQ(restored, (Links{{"1_1", 2}, {"2_0", 1}, {"2_1", 3}, {"3_0", 2}}));
  EXPECT_FALSE(shown(*start, 1));
  EXPECT_FALSE(shown(*next, 0));
  EXPECT_FALSE(shown(*back, 0));
  EXPECT_FALSE(shown(*back, 1));
}

TEST_F(SnapLinkTest, SaveAndReloadKeepTheLinksAndTheUsedPointsAndGiveEqualBytes) {
  LE_Object* start = place(kStart);
  LE_Object* road = snap(*start, 1, kStraight);
  ASSERT_TRUE(start && road && snap(*road, 1, kStraight));
  const Links before = links();
  const engine::Bytes first = save();
  // Decoding the bytes directly shows that the links were written, apart from what loading makes
  // of them.
  LevelBlocks::DataRead read = LevelBlocks::readData(first);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.block.snapLinks, before);

  std::vector<LE_Object*> loaded = reload(first);
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(links(), before);
  // Objects load in the order they were saved, so index 0 is the start and index 2 the last road.
  EXPECT_FALSE(shown(*loaded[0], 1));
  EXPECT_TRUE(shown(*loaded[0], 0));
  EXPECT_FALSE(shown(*loaded[1], 0));
  EXPECT_FALSE(shown(*loaded[1], 1));
  EXPECT_TRUE(shown(*loaded[2], 1));
  EXPECT_EQ(save(), first);
  // UIDs 1 to 3 are taken; a higher next UID is accepted as well.
  EXPECT_GE(LE_Object::NextFreeUID(), 4);
}

TEST_F(SnapLinkTest, LoadedObjectsThatCannotKeepTheirUIDGetFreshOnesAndTheirLinksFollow) {
  LevelBlocks::DataBlock block;
  block.customData = "{}";
  auto record = [](std::int32_t uid, Vector3 at) {
    LevelBlocks::ObjectRecord r;
    r.uid = uid;
    r.resourcePath = kStraight;
    r.position = at;
    r.hasVariation = true;
    return r;
  };
  const std::int32_t top = std::numeric_limits<std::int32_t>::max();
  // Three of the four can't keep their UID: 0, the second 5, and the int32 maximum, which leaves
  // no room for a next one.
  block.objects = {record(0, {0, 0, 0}), record(5, {0, 0, 20}), record(5, {0, 0, 40}), record(top, {0, 0, 60})};
  block.snapLinks = {{"0_1", 5}, {"5_0", 0}, {LE_GUI3dObject::SnapPointKey(top, 0), 5}};
  std::vector<LE_Object*> loaded = reload(LevelBlocks::writeData(block));
  ASSERT_EQ(loaded.size(), 4u);
  std::vector<std::int32_t> uids;
  for (LE_Object* o : loaded) uids.push_back(o->m_UID);
  // The highest kept UID is 5, so the fresh ones start at 6 and follow load order: 0 becomes 6,
  // the second 5 becomes 7 and the maximum becomes 8.
  EXPECT_EQ(uids, (std::vector<std::int32_t>{6, 5, 7, 8})) << "fresh ones after every kept UID";
  // Renaming reaches both sides of a link: key "0_1" becomes "6_1", and the value 0 under "5_0"
  // becomes 6. Links naming 5 stay with the first object that had it.
  EXPECT_EQ(links(), (Links{{"6_1", 5}, {"5_0", 6}, {"8_0", 5}}));
  EXPECT_FALSE(shown(*loaded[0], 1)) << "the renamed point still counts as used";
  EXPECT_EQ(LE_Object::NextFreeUID(), 9);
}

// The writer lets the repeated key through and the reader refuses the block, whereas
// LE_SnapLinks::Assign would merge the two entries and take the last UID.
TEST_F(SnapLinkTest, ARepeatedLinkKeyIsRefusedByTheReader) {
  LevelBlocks::DataBlock block;
  block.customData = "{}";
  block.snapLinks = {{"1_0", 2}, {"2_0", 1}, {"1_0", 3}};
  LevelBlocks::DataRead read = LevelBlocks::readData(LevelBlocks::writeData(block));
  EXPECT_FALSE(read.ok());
  EXPECT_NE(read.error.find("'1_0' is repeated"), std::string::npos) << read.error;
}

TEST_F(SnapLinkTest, SnapPointKeysParseOnlyInTheirOwnForm) {
  struct Case {
    const char* key;
    bool ok;
    std::int32_t uid, index;
  };
  // A negative UID is accepted. The refused keys lack a separator, a UID or an index, have a
  // letter after the digits, or exceed the int32 range.
  const Case cases[] = {{"12_3", true, 12, 3}, {"-1_0", true, -1, 0}, {"12", false, 0, 0},
                        {"_3", false, 0, 0},   {"12_", false, 0, 0},  {"1x_2", false, 0, 0},
                        {"99999999999_1", false, 0, 0}};
  for (const Case& c : cases) {
    std::int32_t uid = 0, index = 0;
    EXPECT_EQ(LE_GUI3dObject::ParseSnapPointKey(c.key, uid, index), c.ok) << c.key;
    // The outputs are compared only after success; what they hold after a refusal is left open.
    if (c.ok) EXPECT_EQ(uid, c.uid) << c.key;
    if (c.ok) EXPECT_EQ(index, c.index) << c.key;
  }
}

TEST_F(SnapLinkTest, TheFingerShowsOnlyInAnEmptyLevelOnceLoadedAndGoesWithTheFirstPlacement) {
  struct Case {
    bool levelHasObjects;
    bool shows;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    // The flag sits on a shared instance and is still true from the previous round, so it's reset
    // first.
    LE_ExtensionInterface::FileSelectionInstance().ObjectsLoaded = false;
    if (c.levelHasObjects) place(kCone);
    GameObject& go = GameObject::create("FingerHint");
    GameObject& finger = GameObject::createChild(go, "Finger");
    // Starts hidden, so that a visible finger can only be the hint's doing.
    finger.setActive(false);
    auto& hint = go.addComponent<LE_FingerDragTutorial>();
    hint._finger = &finger;
    engine_.runFrames(10);
    EXPECT_FALSE(finger.activeSelf()) << "not before the level's objects are loaded";
    LE_ExtensionInterface::FileSelectionInstance().ObjectsLoaded = true;
    engine_.runFrames(2);
    EXPECT_EQ(finger.activeSelf(), c.shows);
    if (c.shows) {
      place(kCone);
      EXPECT_FALSE(finger.activeSelf());
      EXPECT_FALSE(hint._animationPlaying);
    }
    // Clears the hint and the level so that the next case doesn't start with this one's objects.
    GameObject::destroy(go);
    for (LE_Object* o : engine::findObjectsOfType<LE_Object>()) GameObject::destroy(o->gameObject());
    engine_.runFrame();
  }
}

}  // namespace
