#include <gtest/gtest.h>

#include "core/input/CommonNewInput.h"
#include "core/input/InputManager.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class CoreInputTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::setEcho(false); }
  void TearDown() override { Log::setEcho(true); }
  Engine engine;
  InputSystem& sys = InputSystem::current();
};

TEST_F(CoreInputTest, ShippedAssetsBuildWithEveryMapAndAction) {
  CarInput car;
  NewPlayerInput general;
  EXPECT_EQ(car.asset->actionMaps().size(), 3u);
  EXPECT_EQ(car.asset->actionMaps()[1]->name(), "Clicks");
  EXPECT_TRUE(car.asset->controlSchemes().empty());
  ASSERT_EQ(general.asset->controlSchemes().size(), 6u);
  EXPECT_EQ(general.asset->controlSchemes()[5].name, "accel");
  EXPECT_EQ(general.asset->controlSchemes()[5].devices.size(), 3u);
  EXPECT_EQ(general.UI.ScrollWheel->type(), InputActionType::Value);
  EXPECT_EQ(car.Clicks.ScrollWheel->type(), InputActionType::PassThrough);
  // ClickRight's bindings come last in the UI map.
  EXPECT_EQ(general.UI.map->bindings().back().action, "ClickRight");
  EXPECT_EQ(general.Player.Space->expectedControlType(), "");
}

TEST_F(CoreInputTest, DrivingKeysTiltAndRestart) {
  auto& kb = sys.addDevice<Keyboard>();
  auto& acc = sys.addDevice<Accelerometer>();
  CarInput in;
  in.Enable();
  kb.setKey("w", true);
  kb.setKey("a", true);
  kb.setKey("d", true);
  acc.setEnabled(true);
  acc.setAcceleration({0.25f, -0.9f, 0.1f});
  engine.runFrame();
  EXPECT_FLOAT_EQ(in.Player.Acceleration->readFloat(), 1);
  EXPECT_FLOAT_EQ(in.Player.Steering->readFloat(), 0) << "both steering keys held";
  EXPECT_FLOAT_EQ(in.Player.Accel->readVector3().x, 0.25f);
  kb.setKey("s", true);
  kb.setKey("r", true);
  engine.runFrame();
  EXPECT_FLOAT_EQ(in.Player.Acceleration->readFloat(), 0);
  EXPECT_FLOAT_EQ(in.UI.Restart->readFloat(), 1);
  in.Disable();
  EXPECT_FLOAT_EQ(in.UI.Restart->readFloat(), 0);
}

TEST_F(CoreInputTest, ShippedMoveAndNavigateCompositesReadTheKeys) {
  auto& kb = sys.addDevice<Keyboard>();
  NewPlayerInput in;  // "Move" is the older "Dpad" composite, "Navigate" a "2DVector"
  in.Enable();
  kb.setKey("w", true);
  kb.setKey("rightArrow", true);
  engine.runFrame();
  EXPECT_NEAR(in.Player.Move->readVector2().x, 0.7071f, 1e-4f);
  EXPECT_NEAR(in.Player.Move->readVector2().y, 0.7071f, 1e-4f);
  EXPECT_NEAR(in.UI.Navigate->readVector2().x, 0.7071f, 1e-4f);
  kb.setKey("s", true);  // up and down held: only right stays
  engine.runFrame();
  EXPECT_FLOAT_EQ(in.Player.Move->readVector2().x, 1);
  EXPECT_FLOAT_EQ(in.Player.Move->readVector2().y, 0);
  in.Disable();
}

TEST_F(CoreInputTest, CameraDeltasFromMouseAndTouch) {
  auto& mouse = sys.addDevice<Mouse>();
  auto& ts = sys.addDevice<Touchscreen>();
  CarInput in;
  in.Enable();
  ts.beginTouch(1, {100, 100});
  engine.runFrame();
  ts.moveTouch(1, {106, 97});
  engine.runFrame();
  EXPECT_FLOAT_EQ(in.UI.CameraX->readFloat(), 6);
  EXPECT_FLOAT_EQ(in.UI.camtest->readVector2().y, -3);  // touch1/delta
  engine.runFrame();
  EXPECT_FLOAT_EQ(in.UI.CameraX->readFloat(), 0);
  mouse.moveBy({-2, 0});
  engine.runFrame();
  EXPECT_FLOAT_EQ(in.UI.CameraX->readFloat(), -2);
  EXPECT_FLOAT_EQ(in.UI.Look->readVector2().x, -2) << "<Pointer>/delta takes the mouse";
}

TEST_F(CoreInputTest, TouchQueriesWithoutATouchscreenAreNeutral) {
  auto& go = GameObject::create("input");
  auto& cni = go.addComponent<CommonNewInput>();
  EXPECT_EQ(cni.TouchCount(), 0);
  EXPECT_EQ(cni.GetTouchPhase(3), TouchPhase::None);
  EXPECT_EQ(cni.GetTouchPosition(3).x, 0);
  EXPECT_EQ(cni.GetTouch(0), nullptr);
  EXPECT_FALSE(cni.IsPressing());
  GameObject::destroyImmediate(&go);
}

TEST_F(CoreInputTest, TouchQueriesAndTheLastTouchPosition) {
  auto& ts = sys.addDevice<Touchscreen>();
  auto& go = GameObject::create("input");
  auto& cni = go.addComponent<CommonNewInput>();
  ts.beginTouch(0, {50, 60});
  ts.beginTouch(1, {500, 400});
  engine.runFrame();
  EXPECT_EQ(cni.TouchCount(), 2);
  EXPECT_EQ(cni.GetTouchPhase(0), TouchPhase::Began);
  EXPECT_FLOAT_EQ(cni.GetLastTouchPosition().x, 50);
  EXPECT_TRUE(cni.IsPressing());
  // The first finger lifts: slot 0 is no longer in progress, so the stored position is zero.
  ts.endTouch(0);
  engine.runFrame();
  EXPECT_EQ(cni.TouchCount(), 1);
  EXPECT_EQ(cni.GetLastTouchPosition().x, 0);
  EXPECT_EQ(cni.GetLastTouchPosition().y, 0);
  EXPECT_FLOAT_EQ(cni.GetTouchPosition(1).x, 500);
  // All fingers up: the position stays.
  ts.endTouch(1);
  ts.beginTouch(0, {7, 8});
  engine.runFrame();
  ts.endTouch(0);
  engine.runFrame();
  EXPECT_EQ(cni.TouchCount(), 0);
  EXPECT_FLOAT_EQ(cni.GetLastTouchPosition().x, 7);
  EXPECT_THROW(cni.GetTouchPhase(Touchscreen::kTouchSlots), GameError);
}

TEST_F(CoreInputTest, HalfPressedPenTipIsNotPressing) {
  auto& pen = sys.addDevice<Pen>();
  auto& cni = GameObject::create("input").addComponent<CommonNewInput>();
  pen.setTip(0.5f);
  engine.runFrame();
  EXPECT_FALSE(cni.IsPressing());
  pen.setTip(1);
  pen.setPosition({33, 44});
  engine.runFrame();
  EXPECT_TRUE(cni.IsPressing());
  EXPECT_FLOAT_EQ(cni.Pointer().y, 44);
}

TEST_F(CoreInputTest, ConsoleKeyReadsOneForOneFrameOfAHeldPress) {
  auto& kb = sys.addDevice<Keyboard>();
  auto& cni = GameObject::create("input").addComponent<CommonNewInput>();
  kb.setKey("k", true);
  engine.runFrame();
  EXPECT_FLOAT_EQ(cni.PlayerInput->Player.OpenConsole->readFloat(), 1);
  engine.runFrame();
  EXPECT_FLOAT_EQ(cni.PlayerInput->Player.OpenConsole->readFloat(), 0);
}

TEST_F(CoreInputTest, ASecondSingletonDestroysItselfAndTheFirstKeepsItsAsset) {
  auto& first = GameObject::create("first").addComponent<CommonNewInput>();
  NewPlayerInput* asset = first.PlayerInput.get();
  auto& secondObject = GameObject::create("second");
  auto& second = secondObject.addComponent<CommonNewInput>();
  EXPECT_EQ(second.PlayerInput, nullptr);
  engine.runFrame();  // the second object goes at the end of the frame
  EXPECT_EQ(CommonNewInput::Instance.get(), &first);
  EXPECT_EQ(first.PlayerInput.get(), asset);
  EXPECT_TRUE(asset->asset->enabled());
  EXPECT_EQ(GameObject::find("second"), nullptr);
  EXPECT_EQ(first.gameObject().scene(), &engine.scenes().persistentScene());
}

TEST_F(CoreInputTest, InputManagerEnablesWithItsComponent) {
  auto& go = GameObject::create("manager");
  auto& a = go.addComponent<InputManager>();
  EXPECT_EQ(InputManager::Instnace.get(), &a);
  EXPECT_TRUE(a.GetInput().asset->enabled());
  a.setEnabled(false);
  EXPECT_FALSE(a.GetInput().asset->enabled());
  auto& b = GameObject::create("later").addComponent<InputManager>();
  EXPECT_EQ(InputManager::Instnace.get(), &b);
}

}  // namespace
