/*
 * Drives a real car through the shipped gate template and checks the break, the score, the sound,
 * the timed disappearance and the repair. The fixture sets up ground and a run, places the gate
 * ahead of the car and waits until it has registered with the resetter. Most tests then call
 * DriveThrough and look at the two children of the gate, the intact one and the pieces, as
 * simulated time passes. Quality levels are global and decide the timing, so they are reset before
 * and after each test.
 */
#include "race/props/DriftpointDestruction.h"

#include <gtest/gtest.h>

#include "core/config/ConfigContainer.h"
#include "core/config/SoundsContainer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Quality.h"
#include "race/run/RunTestFixture.h"
#include "race/run/TrackPieces.h"
#include "vehicle/drift/DriftPointsCounter.h"
#include "vehicle/physics/OndrimaVehicleController.h"

namespace {

// The shipped gate across the road, the car driving through it.
class GateTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // The templates must be registered before the gate is instantiated from one of them further
    // down.
    TrackPieces::Register();
    engine::QualitySettings::resetToDefaults();
    Ground();
    Run();
    RunSeconds(0.5f);
    gateObject = engine::Templates::instantiate("track/props/DriftGate", {0, 0, 12}, engine::Quaternion::identity());
    ASSERT_NE(gateObject, nullptr);
    gate = gateObject->getComponent<DriftpointDestruction>();
    whole = &gateObject->transform().child(0)->gameObject();
    pieces = &gateObject->transform().child(1)->gameObject();
    RunSeconds(0.1f);  // registered with the car's resetter
  }
  void TearDown() override {
    engine::QualitySettings::resetToDefaults();
    RunTest::TearDown();
  }
  DriftPointsCounter& Scoring() const { return *Car()->DPC; }
  // The car pushed through the gate at 15 m/s.
  void DriveThrough() {
    // From the origin, 12 m at 15 m/s takes about 0.8 s, well inside the 3 s limit. A failed
    // ASSERT here leaves only this helper, so the calling test carries on.
    Body().setVelocity(Car()->transform().forward() * 15);
    ASSERT_TRUE(RunUntil([&] { return gate->IsBroken(); }, 3)) << "the car never reached the gate";
  }
  engine::Transform& Piece(int i) const { return *pieces->transform().child(i); }

  engine::GameObject* gateObject = nullptr;
  DriftpointDestruction* gate = nullptr;
  engine::GameObject* whole = nullptr;
  engine::GameObject* pieces = nullptr;
};

TEST_F(GateTest, TheCarShattersTheGateOnceAndScores) {
  const engine::Vector3 start = Piece(0).localPosition();
  EXPECT_TRUE(whole->activeSelf());
  EXPECT_FALSE(pieces->activeSelf());
  EXPECT_TRUE(Piece(0).gameObject().getComponent<engine::Rigidbody>()->isKinematic());
  // A second collider on the car's layer, as the car templates' checkpoint sensor.
  auto& sensor = engine::GameObject::createChild(Car()->gameObject(), "Sensor");
  // On the same layer as the car's body, this trigger box gives the gate a further entry to
  // refuse. Without the broken flag the stack would rise above 1.
  sensor.setLayer(GameLayers::CarBody);
  sensor.transform().setLocalPosition({0, 0.5f, 1});
  auto& box = sensor.addComponent<engine::BoxCollider>();
  box.setSize({1.6f, 1, 0.5f});
  box.setTrigger(true);
  DriveThrough();
  EXPECT_FALSE(whole->activeSelf());
  EXPECT_TRUE(pieces->activeSelf());
  EXPECT_TRUE(gate->_source->isPlaying());
  EXPECT_EQ(Scoring().PointsStack, 1) << "one gate, scored once for all the car's colliders";
  // Time for the remaining colliders to pass through before the count is read again, and for the
  // pieces to move.
  RunSeconds(0.2f);
  EXPECT_EQ(Scoring().PointsStack, 1);
  EXPECT_FALSE(Piece(0).gameObject().getComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_GT((Piece(0).localPosition() - start).magnitude(), 0.05f) << "the pieces fly";
}

TEST_F(GateTest, ShatteredPiecesShrinkAndTheGateHidesByTheQualityLevel) {
  // Level 0 waits 1 s and shrinks for 1 s, so it hides after 2 s; level 2 waits 5 s and hides
  // after 6 s.
  struct Case {
    int level;
    float hiddenAfter;  // 2 × level + 1 s, then the 1 s shrink
  };
  for (const Case& c : {Case{0, 2}, Case{2, 6}}) {
    SCOPED_TRACE(c.level);
    engine::QualitySettings::setLevels({{"Low"}, {"Medium"}, {"High"}}, c.level);
    // The round before left the gate hidden and broken, so it is repaired before the car is
    // stopped and put back at the origin for another pass.
    gate->RepairPoints();
    Body().setVelocity(engine::Vector3::zero());
    Body().setPosition({0, 0.7f, 0});
    RunSeconds(0.1f);
    DriveThrough();
    // Half a second before the end the shrink is about half done: at level 2 that is 5.5 s, with
    // the shrink running from 5 s to 6 s. Another 0.7 s takes it past the end.
    RunSeconds(c.hiddenAfter - 0.5f);
    EXPECT_TRUE(gateObject->activeSelf());
    EXPECT_LT(Piece(1).localScale().x, 1.0f) << "shrinking";
    RunSeconds(0.7f);
    EXPECT_FALSE(gateObject->activeSelf());
  }
}

TEST_F(GateTest, ARestartPutsEveryPieceBackAndStopsItsShrink) {
  // Read before the break, since the local pose is what the repair has to bring back exactly.
  const engine::Vector3 start = Piece(2).localPosition();
  const engine::Quaternion turn = Piece(2).localRotation();
  DriveThrough();
  RunSeconds(0.5f);
  // Goes through the resetter and its observers instead of calling RepairPoints directly, so the
  // gate's registration is tested too.
  PlayerSetup::Instance->ResetStart();
  EXPECT_FALSE(gate->IsBroken());
  EXPECT_TRUE(whole->activeSelf());
  EXPECT_FALSE(pieces->activeSelf());
  EXPECT_EQ(Piece(2).localPosition(), start);
  EXPECT_EQ(Piece(2).localRotation(), turn);
  EXPECT_EQ(Piece(2).localScale(), engine::Vector3::one());
  EXPECT_TRUE(Piece(2).gameObject().getComponent<engine::Rigidbody>()->isKinematic());
  // Eight seconds cover the wait and the shrink up to quality level 3 (7 s + 1 s), so a sequence
  // that survived the restart would show itself.
  RunSeconds(8);
  EXPECT_TRUE(gateObject->activeSelf()) << "no shrink left running hides it";
  EXPECT_EQ(Piece(2).localScale(), engine::Vector3::one());
}

TEST_F(GateTest, PastTheLastSoundOfTheSeriesTheLastOnePlays) {
  const auto* sounds = ConfigContainer::GetConfigFile<SoundsContainer>();
  const SoundsNamePair* set = sounds->FindSet(DriftpointDestruction::kSounds);
  ASSERT_NE(set, nullptr);
  // Three beyond the clip count is past any valid index, so the choice must be held at the last
  // clip.
  Scoring().PointsStack = static_cast<int>(set->Clips.size()) + 3;
  DriveThrough();
  // Checked for null first, as two clips that both failed to load would otherwise compare equal.
  ASSERT_NE(gate->_source->clip(), nullptr);
  EXPECT_EQ(gate->_source->clip().get(),
            engine::AssetTable::resolve(set->Clips.back().path, set->Clips.back().guid).get());
}

}  // namespace
