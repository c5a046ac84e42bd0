/*
 * Puts shipped speed pads under a standing car and checks the direction of the push, the camera
 * widening, the refusal to start in certain cases and the waking rules. The fixture settles the
 * car on its wheels first, because a pad pushes only a grounded car, and each test then creates
 * pads in place so that the trigger entry follows within a few physics steps. The final test needs
 * no engine: it reads the car templates as JSON and checks that they have the shape by which a pad
 * recognises a car.
 */
#include "race/props/SpeedBoost.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/codecs/Json.h"
#include "engine/physics/Collider.h"
#include "engine/storage/Files.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "race/run/RunTestFixture.h"
#include "race/run/TrackPieces.h"
#include "vehicle/physics/OndrimaVehicleController.h"

namespace {

// The car standing on flat ground (no driving before "GO"), and the shipped pad template.
class SpeedBoostTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    TrackPieces::Register();
    // The stamp is static and survives from one test to the next, so it is set far into the past
    // to keep an earlier entry from blocking the first pad.
    SpeedBoost::LastEnteredBoostTime = -1e9f;
    Ground();
    Run();
    RunSeconds(1);  // settled on its wheels
    ASSERT_TRUE(Car()->GroundedProperty());
  }
  // A pad under the car, its arrows turned by `yaw` degrees from the car's heading.
  SpeedBoost& PadUnderTheCar(float yaw, float z = 0) {
    engine::GameObject* pad =
        engine::Templates::instantiate("track/props/SpeedPad", {0, 0, z}, engine::Quaternion::euler(0, yaw, 0));
    EXPECT_NE(pad, nullptr);
    return *pad->getComponent<SpeedBoost>();
  }
  // Speed along the car's own heading, negative when it is pushed backwards.
  float Forward() const { return engine::Vector3::dot(Body().velocity(), Car()->transform().forward()); }
};

TEST_F(SpeedBoostTest, APadPushesAlongItsArrowsOrBackAgainstThem) {
  struct Case {
    float yaw;
    float sign;  // of the car's forward speed after the push
    float fov;   // the camera widening while on the pad
  };
  // The pairs lie on both sides of the 90-degree limit: 60 still pushes on with the view at 1.15,
  // while 120 already pushes back and leaves it at 1.
  for (const Case& c : {Case{0, 1, 1.15f}, Case{60, 1, 1.15f}, Case{180, -1, 1}, Case{120, -1, 1}}) {
    SCOPED_TRACE(c.yaw);
    Body().setVelocity(engine::Vector3::zero());
    SpeedBoost& pad = PadUnderTheCar(c.yaw);
    RunSeconds(0.3f);
    EXPECT_TRUE(pad._usingThisBoost);
    EXPECT_GT(Forward() * c.sign, 1.0f) << "pushed " << (c.sign > 0 ? "on" : "back");
    EXPECT_FLOAT_EQ(Car()->fovMult, c.fov);
    engine::GameObject::destroy(pad.gameObject());
    // Set back by hand so that the next case starts from 1. The half second after it outlasts
    // kReentrySeconds, within which the next pad would refuse to start.
    Car()->fovMult = 1;
    RunSeconds(0.5f);
  }
}

TEST_F(SpeedBoostTest, TheWideningEndsAMomentAfterThePad) {
  SpeedBoost& pad = PadUnderTheCar(0);
  RunSeconds(0.1f);
  ASSERT_TRUE(pad._usingThisBoost);
  // Moving the pad away causes the trigger exit without disturbing the car.
  pad.transform().setPosition({0, 0, 200});  // the car leaves it
  RunSeconds(0.1f);
  EXPECT_FALSE(pad._usingThisBoost);
  // At most 0.1 s after the exit the 0.35 s wait is still running, so the view stays wide; 0.4 s
  // later it is over.
  EXPECT_FLOAT_EQ(Car()->fovMult, 1.15f);
  RunSeconds(0.4f);
  EXPECT_FLOAT_EQ(Car()->fovMult, 1);
}

TEST_F(SpeedBoostTest, ASecondPadWithinAFifthOfASecondDoesNotStart) {
  SpeedBoost& first = PadUnderTheCar(0);
  RunSeconds(0.06f);
  ASSERT_TRUE(first._usingThisBoost);
  // Set 1 m further on, where it still reaches the car. Both waits together are 0.12 s, so its
  // entry falls inside the 0.2 s limit.
  SpeedBoost& second = PadUnderTheCar(0, 1);
  RunSeconds(0.06f);
  EXPECT_FALSE(second._usingThisBoost);
}

TEST_F(SpeedBoostTest, AnEntryStampedByAnEarlierGameBlocksNothing) {
  // The difference comes out at about -50 s, and a negative one is not treated as a recent entry.
  SpeedBoost::LastEnteredBoostTime = engine::Time::time() + 50;  // a game before this one ran longer
  SpeedBoost& pad = PadUnderTheCar(0);
  RunSeconds(0.06f);
  EXPECT_TRUE(pad._usingThisBoost);
}

TEST_F(SpeedBoostTest, PadsIgnoreTheCarDuringARewind) {
  // Raised before the pad exists, since the rewind is checked at the moment of entry and not in
  // later steps.
  PlayerSetup::Instance->GetResetter()->IsResettingFromCheckpoint = true;
  SpeedBoost& pad = PadUnderTheCar(0);
  RunSeconds(0.1f);
  EXPECT_FALSE(pad._usingThisBoost);
  PlayerSetup::Instance->GetResetter()->IsResettingFromCheckpoint = false;
}

TEST_F(SpeedBoostTest, AForceOfTwentyIsAFifthAndEditorPadsStayStill) {
  SpeedBoost* old = nullptr;
  SpeedBoost* other = nullptr;
  {
    // Components wake when the scope closes, so the forces set inside it are what awake sees. The
    // 19 shows that only a value of exactly 20 is replaced.
    engine::ConstructionScope scope;  // the template's values before it wakes
    old = &engine::GameObject::create("OldPad").addComponent<SpeedBoost>();
    old->_initialForce = 20;
    other = &engine::GameObject::create("Pad").addComponent<SpeedBoost>();
    other->_initialForce = 19;
  }
  EXPECT_FLOAT_EQ(old->_initialForce, 0.2f);
  EXPECT_FLOAT_EQ(other->_initialForce, 19);

  engine::GameObject* editorPad = nullptr;
  // The pad is created while the scene called "LevelEditor" is being filled, because awake decides
  // by the name of the scene that its object belongs to.
  engine_.scenes().registerScene("LevelEditor", [&](engine::Scene&) {
    editorPad = engine::Templates::instantiate("track/props/SpeedPad");
  });
  engine_.scenes().loadScene("LevelEditor", engine::LoadSceneMode::Additive);
  RunSeconds(0.1f);
  ASSERT_NE(editorPad, nullptr);
  // Counted so that the test fails if the template has no trigger at all, where the loop would
  // otherwise check nothing.
  int triggers = 0;
  for (engine::Collider* c : editorPad->getComponentsInChildren<engine::Collider>(true))
    if (c->isTrigger()) {
      ++triggers;
      EXPECT_FALSE(c->enabled());
    }
  EXPECT_GT(triggers, 0);
}

}  // namespace

namespace {

// What the props see of a car: a direct child's collider on "carBody" under the root with the controller.
TEST(SpeedBoostCars, EveryShippedCarHasAColliderThePadsFind) {
  namespace fs = std::filesystem;
  // Guards against an empty pass: if no file name matched, the loop would check nothing and the
  // test would still succeed.
  int cars = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(GAME_SOURCE_DIR) / "assets/templates/prefabs/cars")) {
    const std::string name = entry.path().filename().string();
    if (name.find("_Playable") == std::string::npos) continue;
    SCOPED_TRACE(name);
    ++cars;
    auto text = engine::readTextFile(entry.path().string());
    ASSERT_TRUE(text);
    auto json = engine::parseJson(*text, name);
    ASSERT_TRUE(json && json->is_object());
    // A component is listed either as a bare type name or as an object with the type as a key, and
    // both forms count.
    auto has = [](const engine::Json& object, const char* type) {
      for (const auto& c : object.value("components", engine::Json::array()))
        if ((c.is_string() && c == type) || (c.is_object() && c.contains(type))) return true;
      return false;
    };
    EXPECT_TRUE(has(*json, "OndrimaVehicleController"));
    bool found = false;
    // Only direct children are searched, because a pad looks for the controller exactly one level
    // above the collider. A box nested deeper would go unnoticed by it.
    for (const auto& child : json->value("children", engine::Json::array()))
      found = found || (child.value("layer", std::string()) == "carBody" && has(child, "BoxCollider"));
    EXPECT_TRUE(found);
  }
  EXPECT_GT(cars, 0);
}

}  // namespace
