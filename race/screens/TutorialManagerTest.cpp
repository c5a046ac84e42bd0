/*
 * Moves a car-layer body through two trigger volumes and checks that the hints freeze and release
 * the game. Build makes the manager with a small HUD of its own, after SetUp has registered the
 * volume template that the manager's awake instantiates. MoveTo then places the body and runs a
 * frame, which is when an entry is noticed. The time scale and the Tutorial object are shared with
 * the code under test, so Build sets the tutorial flag first and TearDown restores the scale.
 */
#include "race/screens/TutorialManager.h"

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/templates/TemplateBuilder.h"
#include "progression/Tutorial.h"
#include "race/run/CheckpointRestarter.h"
#include "vehicle/VehicleTestFixture.h"

namespace {

// The hints with a volume template of their own (nitro at z = 20, rewind at z = 40) and a kinematic
// body on the car's layer that the test moves through them.
class TutorialManagerTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    // The template text names this component, so its type is registered before the text is.
    engine::ComponentTypes::add<TutorialTrigger>("TutorialTrigger");
    // Child order counts: the manager takes the first child as nitro and the second as rewind.
    // Both boxes are 2 deep, so they cover z 19 to 21 and z 39 to 41, and the _booster numbers
    // select the matching hint.
    ASSERT_TRUE(engine::TemplateBuilder::registerText("test/TutorialTriggers", R"({"name": "TutorialTriggers", "children": [
      {"name": "Nitro", "layer": "Checkpoints", "position": [0, 1, 20],
       "components": [{"BoxCollider": {"size": [10, 4, 2], "isTrigger": true}}, {"TutorialTrigger": {"_booster": 1}}]},
      {"name": "Rewind", "layer": "Checkpoints", "position": [0, 1, 40],
       "components": [{"BoxCollider": {"size": [10, 4, 2], "isTrigger": true}}, {"TutorialTrigger": {"_booster": 0}}]}]})",
                                                       "test.json"));
    tutorial = &engine::GameObject::create("Tutorial").addComponent<Tutorial>();
    auto& body = engine::GameObject::create("Car");
    body.setLayer(GameLayers::CarBody);
    // The body is 4 long, so at z it reaches from z - 2 to z + 2.
    body.addComponent<engine::BoxCollider>().setSize({2, 1, 4});
    car = &body.addComponent<engine::Rigidbody>();
    car->setKinematic(true);
  }
  void TearDown() override {
    // A test may end with a hint still up and time at zero, which would freeze whatever runs next.
    engine::Time::setTimeScale(1);
    VehicleTest::TearDown();
  }
  void Build(bool tutorialRun) {
    tutorial->TutorialActive = tutorialRun;
    // The manager's awake reads the template name and the two buttons, so it has to run after they
    // are assigned. The scope spans these assignments.
    engine::ConstructionScope scope;
    auto& hud = engine::GameObject::create("HUD");
    auto& go = engine::GameObject::create("Hints");
    hints = &go.addComponent<TutorialManager>();
    hints->_triggersPref = "test/TutorialTriggers";
    hints->_HUD = &hud;
    auto& tut = engine::GameObject::createChild(go, "TutorialHUD");
    hints->_tutHUD = &tut;
    auto part = [&tut](const char* name) {
      auto& o = engine::GameObject::createChild(tut, name);
      o.setActive(false);
      return &o;
    };
    hints->_blackout = part("Blackout");
    hints->_nitroDesc = part("NitroDesc");
    hints->_rewindDesc = part("RewindDesc");
    hints->_nitroBtn = part("NitroButton");
    hints->_rewindBtn = part("RewindButton");
    hints->_nitroTutBtn = &hints->_nitroBtn->addComponent<engine::Button>();
    hints->_rewindTutBtn = &hints->_rewindBtn->addComponent<engine::Button>();
    tut.setActive(false);
    // Outside the tutorial the manager destroys its object and the raw pointer no longer tells
    // anything; this one can be tested for that.
    manager = hints;
  }
  // The body at z; one frame of physics (none runs while the time is frozen).
  void MoveTo(float z) {
    car->setPosition({0, 1, z});
    engine_.runFrame();
  }
  bool Frozen() const { return engine::Time::timeScale() == 0; }

  Tutorial* tutorial = nullptr;
  engine::Rigidbody* car = nullptr;
  TutorialManager* hints = nullptr;
  engine::Ptr<TutorialManager> manager;
};

TEST_F(TutorialManagerTest, OutsideTheTutorialRunTheHintsRemoveThemselves) {
  Build(false);
  engine_.runFrame();
  EXPECT_FALSE(manager) << "the manager's object is gone";
  EXPECT_EQ(engine::GameObject::find("TutorialTriggers"), nullptr);
  // Passes through both places where the volumes would be, to show that nothing there stops the
  // game.
  MoveTo(20);
  MoveTo(40);
  EXPECT_FALSE(Frozen());
}

TEST_F(TutorialManagerTest, EachVolumeStopsTheGameOnceAndARestartArmsItAgain) {
  Build(true);
  engine_.runFrame();
  ASSERT_TRUE(manager);
  EXPECT_NE(engine::GameObject::find("TutorialTriggers"), nullptr);
  ASSERT_NE(hints->NitroTrigger(), nullptr);
  ASSERT_NE(hints->RewindTrigger(), nullptr);
  // Starts well outside, at -2 to 2, so that the next move is a fresh entry into the nitro volume.
  MoveTo(0);
  MoveTo(20);
  ASSERT_TRUE(Frozen()) << "the nitro volume stops the game";
  EXPECT_FALSE(hints->_HUD->activeSelf());
  EXPECT_TRUE(hints->_tutHUD->activeSelf());
  EXPECT_TRUE(hints->_blackout->activeSelf());
  EXPECT_TRUE(hints->_nitroDesc->activeSelf());
  EXPECT_TRUE(hints->_nitroBtn->activeSelf());
  EXPECT_FALSE(hints->_rewindBtn->activeSelf());
  // The blackout was raised first and the button after it, which leaves the button as the last
  // child.
  EXPECT_EQ(hints->_tutHUD->transform().children().back(), &hints->_nitroBtn->transform()) << "drawn over the rest";
  EXPECT_FALSE(hints->NitroTrigger()->activeSelf()) << "the volume is switched off";

  hints->_nitroTutBtn->onClick().invoke();
  EXPECT_FALSE(Frozen());
  EXPECT_TRUE(hints->_HUD->activeSelf());
  EXPECT_FALSE(hints->_tutHUD->activeSelf());
  EXPECT_FALSE(hints->_blackout->activeSelf());
  EXPECT_FALSE(hints->_nitroDesc->activeSelf());

  // Leaves and enters again, so a volume that was still active would have a new entry to report.
  MoveTo(0);
  MoveTo(20);
  EXPECT_FALSE(Frozen()) << "once per attempt";

  // The nitro button is still active in itself after Continue, hidden by its parent; Reset is what
  // switches it off.
  hints->Reset();  // the start countdown of a restart
  EXPECT_FALSE(hints->_nitroBtn->activeSelf());
  MoveTo(0);
  MoveTo(20);
  EXPECT_TRUE(Frozen()) << "armed again by the restart";
  hints->Continue();
}

TEST_F(TutorialManagerTest, TheRewindHintGoesOnAndRewindsToTheLastCheckpoint) {
  engine::KeyValueStore::global().setInt("tutorial_finished", 0);
  auto& rewind = engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();
  auto& checkpoint = engine::GameObject::create("Checkpoint");
  // Gives the rewind a checkpoint to return to before the button asks for it.
  rewind.SetLastCpnt(&checkpoint.transform());
  Build(true);
  engine_.runFrame();
  // At 30 the body covers 28 to 32, between the two volumes, so the nitro hint stays away and the
  // next move enters the rewind volume.
  MoveTo(30);
  MoveTo(40);
  ASSERT_TRUE(Frozen());
  EXPECT_TRUE(hints->_rewindDesc->activeSelf());
  EXPECT_TRUE(hints->_rewindBtn->activeSelf());
  EXPECT_FALSE(hints->_nitroBtn->activeSelf());
  // Checked before the press as well, so the rewind seen afterwards comes from the button and not
  // from entering the volume.
  EXPECT_FALSE(rewind.IsRewinding());
  hints->_rewindTutBtn->onClick().invoke();
  EXPECT_TRUE(rewind.IsRewinding());
  EXPECT_FALSE(hints->_tutHUD->activeSelf());
}

}  // namespace
