/*
 * Checks the camera switch, the look-around and the camera offsets, mostly on a running engine
 * with a test car. Spawn prepares the track data, starts the run and adds the look-around
 * component; the tests then change inputs, run frames and read the resulting priorities or
 * offsets. The snap rule is tested alone, through the static Step function.
 */
#include "vehicle/camera/CameraSwitch.h"

#include <gtest/gtest.h>

#include "core/input/CommonNewInput.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Devices.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"
#include "vehicle/camera/CameraOffsets.h"
#include "vehicle/camera/PlayerCameraRotation.h"

using engine::Vector2;

namespace {

class CameraTest : public VehicleTest {
 protected:
  void Spawn(TrackType type = TrackType::Race) {
    // This must be in the bus before Run, because CameraSwitch reads the track type once, in
    // awake.
    TrackDataBus::Instance().Data.CustomData.TrackType = type;
    withCameras = true;
    Ground();
    RegisterTestCar();
    TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
    Run();
    cameras = &PlayerSetup::Instance->GetCamerasParent()->gameObject();
    look = &cameras->addComponent<PlayerCameraRotation>();
    // The look-around fills its camera list in a routine begun by start(), so frames must pass
    // before RotateCamera has a camera to act on.
    engine_.runFrame();
    engine_.runFrame();
  }
  engine::VirtualCamera& Cam(int index) const {
    return *cameras->transform().child(index)->gameObject().getComponent<engine::VirtualCamera>();
  }
  engine::GameObject* cameras = nullptr;
  PlayerCameraRotation* look = nullptr;
};

TEST_F(CameraTest, PrioritiesOfTheLiveCamera) {
  Spawn();
  CameraSwitch& sw = *CameraSwitch::Instance;
  sw.SetCameraToStart(true);
  EXPECT_EQ(sw.StartCamera()->priority(), 100);
  sw.SetCameraToStart(false);
  EXPECT_EQ(sw.StartCamera()->priority(), 0);
  sw.SwitchCamera(true);
  EXPECT_EQ(sw.GetCameraLocked()->priority(), 10);
  EXPECT_EQ(sw.GetCameraFree()->priority(), 0);
  sw.SwitchCamera(false);
  EXPECT_EQ(sw.GetCameraLocked()->priority(), 0);
  EXPECT_EQ(sw.GetCameraFree()->priority(), 20);
  look->RotateCamera(true);
  EXPECT_EQ(Cam(2).priority(), 30);
  EXPECT_EQ(Cam(0).priority(), 0);
  look->RotateCamera(false);
  EXPECT_EQ(Cam(2).priority(), 0);
}

TEST_F(CameraTest, OnDriftTracksTheDriftCameraIsTheLockedOne) {
  Spawn(TrackType::Drift);
  CameraSwitch& sw = *CameraSwitch::Instance;
  EXPECT_NE(sw.GetCameraLocked()->gameObject().name().find("DRIFT"), std::string::npos);
  for (int i = 0; i < 5; ++i)
    if (Cam(i).gameObject().name().find("LOCKED") != std::string::npos) EXPECT_FALSE(Cam(i).gameObject().activeSelf());
}

TEST_F(CameraTest, FewerThanFiveCamerasLeaveTheLookAroundOff) {
  withCameras = true;
  Ground();
  RegisterTestCar();
  TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
  Run();
  auto* parent = PlayerSetup::Instance->GetCamerasParent();
  // Spawn can't be used here: the fifth camera has to go before the look-around counts the
  // children, leaving four of the five it needs.
  engine::GameObject::destroyImmediate(&parent->child(4)->gameObject());
  auto& rotation = parent->gameObject().addComponent<PlayerCameraRotation>();
  // Earlier messages are dropped so that the count below covers just the look-around's own report.
  errors.clear();
  engine_.runFrames(2);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(rotation.Cameras(), 0);
  rotation.RotateCamera(true);  // nothing to turn on
  EXPECT_NE(parent->child(2)->gameObject().getComponent<engine::VirtualCamera>()->priority(), 30);
}

// Steps of 3 add up: four make 12, above the limit of 10, while three make 9. A single jump of 12
// adds nothing, since a step must be shorter than 10 to count.
TEST_F(CameraTest, TheFreeLookDragTable) {
  Spawn();
  auto& touch = engine::InputSystem::current().addDevice<engine::Touchscreen>();
  engine::GameObject::create("Input").addComponent<CommonNewInput>();
  struct Case {
    const char* name;
    std::vector<float> steps;  // pixels moved in each frame
    bool on;
  } cases[] = {
      {"four steps of 3", {3, 3, 3, 3}, true},
      {"three steps of 3", {3, 3, 3}, false},
      {"one jump of 12", {12}, false},
  };
  for (const Case& c : cases) {
    // A look-around left on by the case before would pass for a drag in this one.
    look->RotateCamera(false);
    Vector2 at{400, 300};
    touch.beginTouch(0, at);
    engine_.runFrame();
    for (float step : c.steps) {
      at.x += step;
      touch.moveTouch(0, at);
      engine_.runFrame();
    }
    EXPECT_EQ(Cam(2).priority() == 30, c.on) << c.name;
    // With the touch gone the count falls below the last frame's, which makes update call
    // ResetTouches.
    touch.endTouch(0);
    engine_.runFrames(2);
    EXPECT_EQ(look->DragTotal(), 0) << c.name << ": lifting the finger resets the drag";
  }
}

// 0.004 lies inside the 0.005 band and becomes 0, while 0.006 stays. The last case checks the
// easing: 20 times 0.02 s is 0.4 of the way from 0 to 1.
TEST(CameraTilt, SnapsToTheBaseWithinFiveMillimetres) {
  struct Case {
    float current, target, out;
  } cases[] = {{0.004f, 0.004f, 0}, {0.006f, 0.006f, 0.006f}, {-0.004f, -0.004f, 0}, {0, 1, 0.4f}};
  for (const Case& c : cases)
    EXPECT_NEAR(CameraTiltController::Step(c.current, c.target, 20, 0.02f), c.out, 1e-6) << c.current;
}

TEST_F(CameraTest, TiltAndPullBackWaitForTheCar) {
  auto& cam = engine::GameObject::create("Cam");
  auto& offset = cam.addComponent<engine::CameraOffset>();
  offset.offset = {1, 2, 3};
  auto& tilt = cam.addComponent<CameraTiltController>();
  // Constant curves free the expected values from the car's exact pitch and speed.
  tilt._offsetCurve = engine::Curve::constant(-1, 1, 0.5f);
  cam.addComponent<CameraSpeedDumping>()._curve = engine::Curve::constant(-100, 100, -1);
  engine_.runFrames(3);
  EXPECT_EQ(offset.offset, (engine::Vector3{1, 2, 3})) << "no car yet: untouched";
  Spawn();
  RunSeconds(2);
  EXPECT_NEAR(offset.offset.y, Car()->CameraOffset.y + 0.5f, 0.01f) << "level and grounded: the curve's height";
  EXPECT_NEAR(offset.offset.z, Car()->CameraOffset.z - 1, 1e-4);
}

}  // namespace
