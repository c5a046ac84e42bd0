/*
 * Runs the undoable commands through the real command manager and gui and checks the scene after
 * execute, undo and redo. Objects are looked up by UID after an undo or redo where they may have
 * been re-created, and a frame is run where a destroyed object has to be really gone. The first
 * group of tests covers identity, merging, groups, limits and history size. The second drives the
 * edit handles, whose drags should end as undo steps and respect surfaces, forbidden axes and the
 * edge of the building box.
 */
#include "editor/kit/LE_Commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/kit/EditorTestFixture.h"
#include "editor/kit/LE_ObjectEditHandle.h"
#include "editor/kit/S_SnapToGrid.h"
#include "engine/physics/Collider.h"
#include "engine/templates/TemplateBuilder.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Adds a helper that builds a two-object group the way a player would, by selecting one after the
// other.
class CommandTest : public EditorTest {
 protected:
  // Both selected together: the first one chosen becomes the group's parent.
  void selectGroup(LE_Object* parent, LE_Object* child) {
    // The flag has to be on before the second selection, and the helper leaves it on. A test that
    // places something outside the group afterwards switches it off itself.
    gui->MultipleSelection = true;
    gui->RemoveSelection();
    gui->SelectObject(parent);
    gui->SelectObject(child);
  }
};

// Follows one placement through undo and redo. The redo must not draw a new UID: after it the next
// free one is still 3, as UIDs 1 and 2 are in use.
TEST_F(CommandTest, PlaceTakesTheNextFreeUIDAndRedoMakesTheSameObjectAgain) {
  LE_Object* first = place(kStraight, {0, 0, 0});
  LE_Object* second = place(kStraight, {0, 0, 40});
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->m_UID, 1) << "never below 1";
  EXPECT_EQ(second->m_UID, 2) << "copies never share one";
  EXPECT_EQ(first->gameObject().name(), kStraight);
  EXPECT_EQ(gui->SelectedObject(), second);
  const Vector3 at = second->transform().position();

  EXPECT_TRUE(mgr().Undo());
  // Destruction is deferred, so a frame has to pass before the object count is meaningful.
  engine_.runFrame();
  EXPECT_EQ(objects(kStraight).size(), 1u);
  EXPECT_EQ(byUID(2), nullptr);
  EXPECT_TRUE(mgr().Redo());
  LE_Object* again = byUID(2);
  ASSERT_NE(again, nullptr) << "the redo re-applies the UID";
  EXPECT_EQ(again->transform().position(), at);
  EXPECT_EQ(LE_Object::NextFreeUID(), 3);
}

// Checks the same cycle for several commands from a table, so a new command needs only a new row.
TEST_F(CommandTest, EveryCommandRunsRollsBackAndRunsAgain) {
  // Each row: a command on a placed object, what it changes, and the check of the changed and the
  // original state.
  struct Case {
    const char* what;
    // A factory is stored, not a command, because the command needs the freshly placed object of
    // its own round.
    std::function<std::unique_ptr<UR_ICommand>(LE_Object&)> make;
    std::function<bool(LE_Object&)> changed;
  };
  // The colour row expects red at 0.5 after a delta of -0.5, which assumes that the cone starts
  // with red at 1.
  const Case cases[] = {
      {"move", [](LE_Object& o) { return std::make_unique<LE_CmdTransformObject>(o, Vector3(4, 0, 2), Quaternion::identity(), Vector3()); },
       [](LE_Object& o) { return o.transform().position() == Vector3(4, 0, 2); }},
      {"turn", [](LE_Object& o) { return std::make_unique<LE_CmdTransformObject>(o, Vector3(), Quaternion::euler({0, 90, 0}), Vector3()); },
       [](LE_Object& o) { return Quaternion::angle(o.transform().rotation(), Quaternion::euler({0, 90, 0})) < 0.01f; }},
      {"colour", [](LE_Object& o) { return std::make_unique<LE_CmdChangeObjectColor>(o, engine::Color(-0.5f, 0, 0, 0)); },
       [](LE_Object& o) { return std::abs(o.m_color.r - 0.5f) < 1e-5f; }},
      {"sleeping", [](LE_Object& o) { return std::make_unique<LE_CmdChangeObjectIsSleepingStart>(o, true); },
       [](LE_Object& o) { return o.m_isRigidbodySleepingStart; }},
  };
  for (const Case& c : cases) {
    // Clears the history of the previous round, so that the undo below takes back this round's
    // command.
    mgr().Reset();
    LE_Object* o = place(kCone, {0, 0, 0});
    ASSERT_NE(o, nullptr);
    // Sets a known start state. Otherwise the turn or sleeping check could already hold before the
    // command has run.
    o->transform().setRotation(Quaternion::identity());
    o->m_isRigidbodySleepingStart = false;
    const std::int32_t uid = o->m_UID;
    mgr().Execute(c.make(*o));
    EXPECT_TRUE(c.changed(*o)) << c.what;
    EXPECT_TRUE(mgr().Undo()) << c.what;
    // Looks the object up by UID instead of trusting the old pointer after the undo.
    EXPECT_FALSE(c.changed(*byUID(uid))) << c.what;
    EXPECT_TRUE(mgr().Redo()) << c.what;
    EXPECT_TRUE(c.changed(*byUID(uid))) << c.what;
  }
}

TEST_F(CommandTest, VariationIsShownAndTheOldOneComesBack) {
  // The template has two variations that show one child each. B starts inactive, which matches
  // index 0 as the initial state.
  ASSERT_TRUE(engine::TemplateBuilder::registerText("test/Sign", R"({
    "name": "Sign",
    "components": [{"LE_Object": {"m_variationsActivateDeactivate": [
        {"m_name": "A", "m_objsToActivate": ["A"]}, {"m_name": "B", "m_objsToActivate": ["B"]}]}}],
    "children": [{"name": "A"}, {"name": "B", "active": false}]
  })", "Sign.json"));
  LE_Object* o = place("test/Sign");
  ASSERT_NE(o, nullptr);
  GameObject* a = o->transform().find("A") ? &o->transform().find("A")->gameObject() : nullptr;
  GameObject* b = o->transform().find("B") ? &o->transform().find("B")->gameObject() : nullptr;
  ASSERT_TRUE(a && b);
  // Index 1 turns B on and A off. Undo goes back to index 0, the value the command read when it
  // was built.
  mgr().Execute(std::make_unique<LE_CmdChangeObjectVariation>(*o, 1));
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(o->m_variationsDefaultIndex, 1);
  mgr().Undo();
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(o->m_variationsDefaultIndex, 0);
}

// The surviving command holds the sum of the merged deltas: three times -0.1 takes red from 1 to
// 0.7, and one undo brings it back to 1.
TEST_F(CommandTest, ColourChangesWithinTheWindowMergeUnlessTheyTouchANewChannel) {
  LE_Object* o = place(kCone);
  ASSERT_NE(o, nullptr);
  mgr().Reset();
  // Set directly, so it adds no step to the history that has just been cleared.
  o->SetColorProperty(engine::Color(1, 1, 1, 1));
  auto red = [&](float d) { mgr().Execute(std::make_unique<LE_CmdChangeObjectColor>(*o, engine::Color(d, 0, 0, 0))); };
  red(-0.1f);
  engine_.runFrames(10);  // 0.2 s
  red(-0.1f);
  red(-0.1f);
  EXPECT_EQ(mgr().UndoCount(), 1u) << "three red changes within 1.25 s are one step";
  // One command's size, not three times 36: the merged commands are not kept.
  EXPECT_EQ(mgr().StoredBytes(), 36);
  mgr().Execute(std::make_unique<LE_CmdChangeObjectColor>(*o, engine::Color(0, -0.2f, 0, 0)));
  EXPECT_EQ(mgr().UndoCount(), 2u) << "green after a red-only change is its own step";
  // At 0.02 s a frame, 63 frames are 1.26 s, just over the window. Both changes are green, so time
  // alone keeps them apart.
  engine_.runFrames(63);  // past 1.25 s of the frame clock
  mgr().Execute(std::make_unique<LE_CmdChangeObjectColor>(*o, engine::Color(0, -0.1f, 0, 0)));
  EXPECT_EQ(mgr().UndoCount(), 3u);
  // The two undos take off both green steps, -0.1 and -0.2, and leave the merged red step in
  // place.
  mgr().Undo();
  mgr().Undo();
  EXPECT_NEAR(o->m_color.g, 1, 1e-5f);
  EXPECT_NEAR(o->m_color.r, 0.7f, 1e-5f);
  mgr().Undo();
  EXPECT_NEAR(o->m_color.r, 1, 1e-5f) << "the merged step takes all three off";
}

TEST_F(CommandTest, UndoAndRedoReportFalseWhenTheObjectIsGone) {
  LE_Object* o = place(kCone);
  ASSERT_NE(o, nullptr);
  mgr().Execute(std::make_unique<LE_CmdTransformObject>(*o, Vector3(1, 0, 0), Quaternion::identity(), Vector3()));
  // Destroys the object without a command, so the history knows nothing of it and the UID lookup
  // comes back empty.
  GameObject::destroy(o->gameObject());
  engine_.runFrame();
  // The command reports failure but still moves to the redo side, so one dead object does not
  // block the rest of the history.
  EXPECT_FALSE(mgr().Undo());
  EXPECT_TRUE(mgr().IsRedoable()) << "the command still changes stack";
  EXPECT_FALSE(mgr().Redo());
  EXPECT_TRUE(mgr().IsUndoable());
}

// The history holds place, move and delete. After the delete is undone, the move's pointer is dead
// and it reaches the new instance through the UID alone.
TEST_F(CommandTest, UndoingADeleteGivesTheOldUIDSoAnEarlierMoveStillFindsIt) {
  LE_Object* o = place(kCone);
  ASSERT_NE(o, nullptr);
  const std::int32_t uid = o->m_UID;
  mgr().Execute(std::make_unique<LE_CmdTransformObject>(*o, Vector3(5, 0, 0), Quaternion::identity(), Vector3()));
  gui->SelectObject(o);
  gui->Delete();
  engine_.runFrame();
  EXPECT_EQ(byUID(uid), nullptr);
  EXPECT_TRUE(mgr().Undo());
  LE_Object* back = byUID(uid);
  ASSERT_NE(back, nullptr);
  // The object returns where the delete found it, at 5, not where it was first placed. The next
  // undo then takes the move off.
  EXPECT_EQ(back->transform().position(), Vector3(5, 0, 0));
  EXPECT_TRUE(mgr().Undo());
  EXPECT_EQ(back->transform().position(), Vector3(0, 0, 0));
}

// The copy lies exactly on the original, so the two are told apart by pointer and UID, not by
// position.
TEST_F(CommandTest, CloneTakesANewUIDAndTheLook) {
  LE_Object* o = place(kCone, {3, 0, 3});
  ASSERT_NE(o, nullptr);
  o->SetColorProperty(engine::Color(0.2f, 0.4f, 0.6f, 1));
  gui->SelectObject(o);
  gui->CloneObject();
  LE_Object* copy = gui->SelectedObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, o);
  EXPECT_NE(copy->m_UID, o->m_UID);
  EXPECT_EQ(copy->m_color, o->m_color);
  EXPECT_EQ(copy->transform().position(), o->transform().position());
  // Kept as a number because the pointer is of no use after the undo. The redo has to bring back
  // this same UID.
  const std::int32_t uid = copy->m_UID;
  mgr().Undo();
  engine_.runFrame();
  EXPECT_EQ(byUID(uid), nullptr);
  mgr().Redo();
  EXPECT_NE(byUID(uid), nullptr);
}

// The drag state must follow the number of objects in the scene: placing the one permitted start
// blocks the next, and deleting it lifts the block.
TEST_F(CommandTest, TheLimitedTemplateShowsMaxReachedUntilTheFirstIsDeleted) {
  gui->SetDraggableObject(prefab(kStart), kStart);
  EXPECT_TRUE(gui->m_isObjectPlaceable);
  EXPECT_EQ(gui->m_dragMessage, "");
  LE_Object* start = place(kStart);
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(gui->m_isObjectPlaceable);
  EXPECT_EQ(gui->m_dragMessage, "max. # reached!");
  // Duplicating it is refused too.
  gui->SelectObject(start);
  gui->CloneObject();
  EXPECT_EQ(objects(kStart).size(), 1u);
  // The original is still selected after the refused clone, so it is the one deleted.
  gui->Delete();
  engine_.runFrame();
  EXPECT_TRUE(gui->m_isObjectPlaceable);
  EXPECT_EQ(gui->m_dragMessage, "");
}

// Only the parent gets the command. The member follows because it hangs under the parent: from
// (10,0,0) to (10,0,5) and back.
TEST_F(CommandTest, AGroupMovesAsOneAndTheMoveComesUndone) {
  LE_Object* a = place(kCone, {0, 0, 0});
  LE_Object* b = place(kCone, {10, 0, 0});
  ASSERT_TRUE(a && b);
  selectGroup(a, b);
  ASSERT_EQ(gui->ParentObject.get(), a);
  ASSERT_EQ(a->Children.size(), 1u);
  mgr().Execute(std::make_unique<LE_CmdTransformObject>(*a, Vector3(0, 0, 5), Quaternion::identity(), Vector3()));
  EXPECT_EQ(a->transform().position(), Vector3(0, 0, 5));
  EXPECT_EQ(b->transform().position(), Vector3(10, 0, 5));
  mgr().Undo();
  EXPECT_EQ(a->transform().position(), Vector3(0, 0, 0));
  EXPECT_EQ(b->transform().position(), Vector3(10, 0, 0));
}

TEST_F(CommandTest, DeletingAGroupTakesItsNewChildrenAndTheUndoMakesThemAgain) {
  LE_Object* a = place(kCone, {0, 0, 0});
  LE_Object* b = place(kCone, {10, 0, 0});
  ASSERT_TRUE(a && b);
  selectGroup(a, b);
  // Built now but executed later, so its member list holds b alone. The piece added below has to
  // be found during Execute.
  auto cmd = std::make_unique<LE_CmdDeleteObject>(gui, *a);
  // A piece put under the group after the command was made.
  gui->MultipleSelection = false;
  LE_Object* late = place(kCone, {0, 0, 20});
  ASSERT_NE(late, nullptr);
  late->SetColorProperty(engine::Color(0, 1, 0, 1));
  late->transform().setParent(&a->transform(), true);
  // The pointers die with the delete, so the UIDs are saved first.
  const std::int32_t ua = a->m_UID, ub = b->m_UID, ul = late->m_UID;
  mgr().Execute(std::move(cmd));
  engine_.runFrame();
  EXPECT_EQ(objects(kCone).size(), 0u);
  EXPECT_TRUE(mgr().Undo());
  ASSERT_TRUE(byUID(ua) && byUID(ub) && byUID(ul));
  EXPECT_EQ(byUID(ub)->transform().position().x, 10);
  EXPECT_EQ(byUID(ul)->transform().position().z, 20);
  EXPECT_EQ(byUID(ul)->m_color, engine::Color(0, 1, 0, 1));
  // Both b and the late piece are members now, though the late one had only been attached by its
  // transform before.
  EXPECT_EQ(byUID(ua)->Children.size(), 2u) << "the group is rebuilt";
  // The redo works on the re-created instances, so it fails if the undo did not refresh the
  // command's member list.
  EXPECT_TRUE(mgr().Redo());
  engine_.runFrame();
  EXPECT_EQ(objects(kCone).size(), 0u);
}

TEST_F(CommandTest, SelectingTheGroupParentAgainOnlyLogsAndTheLargestCellLeads) {
  LE_Object* cone = place(kCone, {0, 0, 0});
  LE_Object* road = place(kStraight, {30, 0, 0});
  ASSERT_TRUE(cone && road);
  // The road's cells are 20 wide against the cone's 1, so the road should lead although the cone
  // was chosen first.
  cone->m_snapGridCellSize = {1, 1, 1};
  road->m_snapGridCellSize = {20, 1, 20};
  selectGroup(cone, road);
  // Drops earlier messages, so the last one can only come from the selection that follows.
  infos.clear();
  gui->SelectObject(cone);
  EXPECT_EQ(gui->ParentObject.get(), cone);
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos.back(), std::string(kCone) + " is already selected!");
  EXPECT_EQ(gui->ParentObject.get(), cone) << "not yet: the check comes 0.1 s later";
  // Six frames are 0.12 s, just past the 0.1 s delay.
  engine_.runFrames(6);
  EXPECT_EQ(gui->ParentObject.get(), road);
  ASSERT_EQ(road->Children.size(), 1u);
  EXPECT_EQ(road->Children[0].get(), cone);
}

// One placement counts 70 bytes plus the length of its path, so two come to more than 140 and
// break the limit of 100. The older one is dropped and the newer one stays undoable.
TEST_F(CommandTest, TheHistoryDropsTheOldestPlacementOverTheLimit) {
  mgr().SetStoredBytesLimit(100);
  place(kCone);
  place(kCone, {5, 0, 0});
  EXPECT_EQ(mgr().UndoCount(), 1u);
  EXPECT_EQ(mgr().StoredBytes(), 70 + static_cast<std::int64_t>(std::string(kCone).size()));
}

// Reporting the largest value is ignored, so the counter stays at 0. Reporting one less moves it
// to the maximum, which is not handed out either, and placements then fall back to the smallest
// unused UIDs, 1 and 2.
TEST_F(CommandTest, TheNextFreeUIDNeverOverflows) {
  LE_Object::ReportUsedUID(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(LE_Object::NextFreeUID(), 0) << "the top UID is never kept";
  LE_Object::ReportUsedUID(std::numeric_limits<std::int32_t>::max() - 1);
  LE_Object* a = place(kCone);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_UID, 1) << "past the top the smallest UID no object holds";
  LE_Object* b = place(kCone);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_UID, 2);
  // Zero and negative UIDs must not move the counter back down.
  LE_Object::ReportUsedUID(0);
  LE_Object::ReportUsedUID(-5);
  EXPECT_EQ(LE_Object::NextFreeUID(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace

namespace {

class HandleTest : public EditorTest {};

// The crate starts at 6 and must come to rest at 5, the top of the shelf, not at 0 on the ground
// below it.
TEST_F(HandleTest, AVerticalMoveSettlesOnTheNearestSurfaceAndIsOneUndoStep) {
  ASSERT_TRUE(engine::TemplateBuilder::registerText("test/Crate", R"({
    "name": "Crate",
    "components": [{"LE_Object": {"DontShowGrid": true}}]
  })", "Crate.json"));
  // A shelf whose top is at 5 over the ground whose top is at 0.
  for (auto [name, y] : {std::pair{"Ground", -0.5f}, std::pair{"Shelf", 4.5f}}) {
    GameObject& go = GameObject::create(name);
    go.transform().setPosition({0, y, 0});
    go.addComponent<engine::BoxCollider>().setSize({20, 1, 20});
  }
  LE_Object* crate = place("test/Crate", {0, 6, 0});
  ASSERT_NE(crate, nullptr);
  // Forgets the placement, so the count further down covers the drag alone.
  mgr().Reset();
  gui->m_editMode = LE_EObjectEditMode::MOVE;
  gui->RemoveSelection();
  gui->SelectObject(crate);
  engine_.runFrame();
  LE_ObjectEditHandle* handle = crate->EditHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->gameObject().name(), "ObjectEditHandleMOVE");
  ASSERT_TRUE(handle->BeginDrag(1));
  handle->Drag(0.5f);
  handle->EndDrag();
  EXPECT_NEAR(crate->transform().position().y, 5, 1e-3f) << "on the shelf, never through it";
  // The drag and the settling share one step, so undo goes straight from 5 back to 6.
  EXPECT_EQ(mgr().UndoCount(), 1u);
  EXPECT_TRUE(mgr().Undo());
  EXPECT_NEAR(crate->transform().position().y, 6, 1e-3f);
  EXPECT_TRUE(mgr().Redo());
  EXPECT_NEAR(crate->transform().position().y, 5, 1e-3f);
}

// The handle refuses a forbidden axis when the drag begins, before anything has turned. Axis 0 is
// x and axis 1 is y.
TEST_F(HandleTest, ForbiddenAxesCannotBeDragged) {
  LE_Object* road = place(kStraight);
  ASSERT_NE(road, nullptr);
  gui->m_editMode = LE_EObjectEditMode::ROTATE;
  gui->RemoveSelection();
  gui->SelectObject(road);
  LE_ObjectEditHandle* handle = road->EditHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_FALSE(handle->BeginDrag(0)) << "roads turn only about y";
  ASSERT_TRUE(handle->BeginDrag(1));
  handle->Drag(90);
  handle->EndDrag();
  EXPECT_NEAR(road->transform().eulerAngles().y, 90, 1e-2f);
}

TEST_F(HandleTest, AGroupTurnedOverTheBoxsEdgeTurnsBackByTheHandleAndAfterARotationSnap) {
  ASSERT_TRUE(engine::TemplateBuilder::registerText("test/Block", R"({
    "name": "Block",
    "components": [{"LE_Object": {}}]
  })", "Block.json"));
  // The group's parent 12 m inside the box's edge (x = 520); a member 15 m beside it, which a quarter
  // turn one way takes past the edge (and more than the 2 m the outside check allows).
  const Vector3 edgeward = engine::Quaternion::angleAxis(90, Vector3::up()) * Vector3(0, 0, 15);
  const float sign = edgeward.x > 0 ? 1.0f : -1.0f;
  LE_Object* parent = place("test/Block", {508, 160, 0});
  LE_Object* member = place("test/Block", {508, 160, 15});
  ASSERT_TRUE(parent && member);
  gui->RemoveSelection();
  gui->m_editMode = LE_EObjectEditMode::ROTATE;
  gui->MultipleSelection = true;
  gui->SelectObject(parent);
  gui->SelectObject(member);
  ASSERT_EQ(gui->ParentObject.get(), parent);
  LE_ObjectEditHandle* handle = parent->EditHandle();
  ASSERT_NE(handle, nullptr);
  // Reads the position afresh on each call, since the member moves several times below.
  auto memberX = [&] { return member->transform().position().x; };

  // A turn step that puts the member outside is taken back at once.
  ASSERT_TRUE(handle->BeginDrag(1));
  // A quarter turn would put the member at 508 + 15 = 523, past the edge at 520 and the 2 m
  // allowance that ends at 522.
  handle->Drag(90 * sign);
  EXPECT_NEAR(memberX(), 508, 1e-3f) << "turned back to where the drag began";
  // At 50 degrees the member is at 508 + 15 * sin(50°), about 519.5, still short of the edge.
  handle->Drag(50 * sign);
  EXPECT_NEAR(memberX(), 508 + 15 * std::sin(50 * 3.14159265f / 180), 1e-2f) << "still inside: the turn stands";
  handle->EndDrag();

  // The placed group's grid snapper takes 50 degrees to the nearest quarter turn once it rests, which
  // puts the member outside: the handle checks again and the group turns back.
  auto& snapper = parent->gameObject().addComponent<S_SnapToGrid>();
  snapper.m_snapCondition = S_SnapToGrid::ESnapCondition::WHEN_STILL;
  // With steps of 90, the 50 degrees left by the drag round up to 90, the turn that was refused
  // above.
  snapper.m_rotationStepSize = {90, 90, 90};
  snapper.m_gridCellSize = {1, 1, 1};
  // Gives the group time to come to rest, snap and be checked again by the handle.
  engine_.runFrames(20);
  EXPECT_NEAR(memberX(), 508, 1e-2f);
  EXPECT_NEAR(member->transform().position().z, 15, 1e-2f);

  // Dragged in (instant snapping), the same snap is left alone.
  ASSERT_TRUE(handle->BeginDrag(1));
  handle->Drag(50 * sign);
  handle->EndDrag();
  snapper.m_isInstantSnap = true;
  snapper.m_snapCondition = S_SnapToGrid::ESnapCondition::ON_UPDATE;
  engine_.runFrame();
  // The same 523 that was refused before now stands, because instant snapping skips the turn back.
  EXPECT_NEAR(memberX(), 523, 1e-2f) << "a quarter turn: the member past the edge";
}

}  // namespace
