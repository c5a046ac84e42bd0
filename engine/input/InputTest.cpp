#include <gtest/gtest.h>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// One map, with the shapes the game's assets use.
constexpr const char* kAsset = R"J({
  "name": "Test",
  "maps": [{
    "name": "M", "id": "m1",
    "actions": [
      {"name": "Axis", "type": "Value", "id": "a1", "expectedControlType": "Axis", "processors": "", "interactions": "", "initialStateCheck": true},
      {"name": "Move", "type": "Value", "id": "a2", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
      {"name": "Jump", "type": "Button", "id": "a3", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "Tap", "type": "Button", "id": "a4", "expectedControlType": "Button", "processors": "", "interactions": "Tap(duration=0.01,pressPoint=0.1)", "initialStateCheck": false},
      {"name": "Point", "type": "PassThrough", "id": "a5", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
      {"name": "Press", "type": "PassThrough", "id": "a6", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": true},
      {"name": "Submit", "type": "Button", "id": "a7", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "Tilt", "type": "Value", "id": "a8", "expectedControlType": "Vector3", "processors": "", "interactions": "", "initialStateCheck": true},
      {"name": "Hat", "type": "Value", "id": "a9", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true}
    ],
    "bindings": [
      {"name": "1D Axis", "id": "b1", "path": "1DAxis", "interactions": "", "processors": "", "groups": "", "action": "Axis", "isComposite": true, "isPartOfComposite": false},
      {"name": "negative", "id": "b2", "path": "<Keyboard>/a", "interactions": "", "processors": "", "groups": "", "action": "Axis", "isComposite": false, "isPartOfComposite": true},
      {"name": "positive", "id": "b3", "path": "<Keyboard>/d", "interactions": "", "processors": "", "groups": "", "action": "Axis", "isComposite": false, "isPartOfComposite": true},
      {"name": "WASD", "id": "b4", "path": "2DVector", "action": "Move", "isComposite": true},
      {"name": "up", "id": "b5", "path": "<Keyboard>/w", "groups": ";Keyboard&Mouse", "action": "Move", "isPartOfComposite": true},
      {"name": "up", "id": "b5b", "path": "<Keyboard>/upArrow", "groups": ";Keyboard&Mouse", "action": "Move", "isPartOfComposite": true},
      {"name": "right", "id": "b6", "path": "<Keyboard>/d", "groups": ";Keyboard&Mouse", "action": "Move", "isPartOfComposite": true},
      {"name": "", "id": "b6b", "path": "<Gamepad>/leftStick", "groups": ";Gamepad", "action": "Move"},
      {"name": "", "id": "b7", "path": "<Keyboard>/space", "groups": "Keyboard&Mouse", "action": "Jump"},
      {"name": "", "id": "b8", "path": "<Keyboard>/k", "action": "Tap"},
      {"name": "", "id": "b9", "path": "<Mouse>/position", "groups": "Keyboard&Mouse", "action": "Point"},
      {"name": "", "id": "b10", "path": "<Touchscreen>/touch*/position", "groups": "Touch", "action": "Point"},
      {"name": "", "id": "b11", "path": "<Pen>/tip", "action": "Press"},
      {"name": "", "id": "b12", "path": "<Touchscreen>/touch*/press", "action": "Press"},
      {"name": "", "id": "b13", "path": "*/{Submit}", "action": "Submit"},
      {"name": "", "id": "b14", "path": "<Accelerometer>/acceleration", "action": "Tilt"},
      {"name": "", "id": "b15", "path": "<Joystick>/{Hatswitch}", "action": "Hat"}
    ]
  }],
  "controlSchemes": [{"name": "Touch", "bindingGroup": "Touch", "devices": [{"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false}]}]
})J";

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    asset = InputActionAsset::fromJson(kAsset);
    map = &asset->actionMap("M");
  }
  void TearDown() override { Log::setEcho(true); }
  InputAction& act(const char* n) { return map->action(n); }

  Engine engine;  // 0.02 s per frame
  InputSystem& sys = InputSystem::current();
  Keyboard& kb = sys.addDevice<Keyboard>();
  std::unique_ptr<InputActionAsset> asset;
  InputActionMap* map = nullptr;
};

TEST_F(InputTest, OneDimensionalAxisCancelsWhenBothKeysHeld) {
  asset->enable();
  struct Case {
    bool a, d;
    float expected;
  } cases[] = {{false, false, 0}, {true, false, -1}, {false, true, 1}, {true, true, 0}};
  for (auto c : cases) {
    kb.setKey("a", c.a);
    kb.setKey("d", c.d);
    engine.runFrame();
    EXPECT_FLOAT_EQ(act("Axis").readFloat(), c.expected) << c.a << c.d;
  }
}

TEST_F(InputTest, TwoDimensionalCompositeIsNormalisedAndAnyPartBindingCounts) {
  asset->enable();
  kb.setKey("upArrow", true);
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Move").readVector2().y, 1);
  kb.setKey("d", true);
  engine.runFrame();
  EXPECT_NEAR(act("Move").readVector2().x, 0.7071f, 1e-4f);  // diagonal of length 1
  EXPECT_NEAR(act("Move").readVector2().y, 0.7071f, 1e-4f);
}

TEST_F(InputTest, ValueActionTakesTheMostActuatedControl) {
  auto& pad = sys.addDevice<Gamepad>();
  asset->enable();
  kb.setKey("w", true);
  pad["leftStick"].setVector2({0.3f, 0});
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Move").readVector2().y, 1);  // the composite's 1 beats the stick's 0.3
  kb.setKey("w", false);
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Move").readVector2().x, 0.3f);
}

TEST_F(InputTest, ButtonEdgesAndNoInitialStateCheck) {
  kb.setKey("space", true);  // held before the map is enabled
  asset->enable();
  engine.runFrame();
  EXPECT_FALSE(act("Jump").isPressed()) << "a button held since before enable is not seen";
  kb.setKey("space", false);
  engine.runFrame();
  kb.setKey("space", true);
  engine.runFrame();
  EXPECT_TRUE(act("Jump").wasPressedThisFrame());
  EXPECT_TRUE(act("Jump").triggered());
  engine.runFrame();
  EXPECT_TRUE(act("Jump").isPressed());
  EXPECT_FALSE(act("Jump").wasPressedThisFrame());
  kb.setKey("space", false);
  engine.runFrame();
  EXPECT_TRUE(act("Jump").wasReleasedThisFrame());
}

TEST_F(InputTest, TapReadsOneOnlyInTheFirstHundredthOfASecond) {
  asset->enable();
  kb.setKey("k", true);
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Tap").readFloat(), 1);
  for (int i = 0; i < 5; ++i) {
    engine.runFrame();
    EXPECT_FLOAT_EQ(act("Tap").readFloat(), 0) << "holding the key does not keep reading 1";
  }
  kb.setKey("k", false);
  engine.runFrame();
  kb.setKey("k", true);
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Tap").readFloat(), 1) << "a new press reads 1 again";
}

TEST_F(InputTest, WildcardTouchSlotsUsagesAndLayouts) {
  auto& ts = sys.addDevice<Touchscreen>();
  auto& pad = sys.addDevice<Gamepad>();
  auto& joy = sys.addDevice<Joystick>();
  asset->enable();
  // touch* binds every slot.
  EXPECT_EQ(act("Point").controls().size(), static_cast<size_t>(Touchscreen::kTouchSlots) + 0u);
  ts.beginTouch(7, {120, 40});
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Point").readVector2().x, 120);
  EXPECT_FLOAT_EQ(act("Press").readFloat(), 1);
  // {Submit} finds the keyboard's enter and the gamepad's south button.
  std::vector<std::string> paths;
  for (auto* c : act("Submit").controls()) paths.push_back(c->path());
  EXPECT_EQ(paths, (std::vector<std::string>{"/Keyboard/enter", "/Gamepad/buttonSouth"}));
  pad["buttonSouth"].setPressed(true);
  engine.runFrame();
  EXPECT_TRUE(act("Submit").isPressed());
  joy["hat"].setVector2({0, -1});
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Hat").readVector2().y, -1);
}

TEST_F(InputTest, PassThroughFollowsTheControlThatChangedLast) {
  auto& mouse = sys.addDevice<Mouse>();
  auto& ts = sys.addDevice<Touchscreen>();
  asset->enable();
  mouse.setPosition({10, 10});
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Point").readVector2().x, 10);
  ts.beginTouch(0, {300, 200});
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Point").readVector2().x, 300);
  mouse.setPosition({11, 10});
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Point").readVector2().x, 11);
}

TEST_F(InputTest, SensorsReadOnlyWhileEnabled) {
  auto& acc = sys.addDevice<Accelerometer>();
  asset->enable();
  acc.setAcceleration({0.5f, -1, 0});
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Tilt").readVector3().x, 0) << "sensors start switched off";
  acc.setEnabled(true);
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Tilt").readVector3().x, 0.5f);
  EXPECT_FLOAT_EQ(act("Tilt").readVector3().y, -1);
}

TEST_F(InputTest, BindingMaskKeepsOneGroup) {
  auto& mouse = sys.addDevice<Mouse>();
  auto& ts = sys.addDevice<Touchscreen>();
  asset->setBindingMask("Touch");
  asset->enable();
  mouse.setPosition({10, 10});
  ts.beginTouch(0, {5, 6});
  mouse.setPosition({12, 10});  // changed last, but masked out
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Point").readVector2().x, 5);
  kb.setKey("w", true);
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Move").readVector2().y, 0) << "composite parts carry their own groups";
}

TEST_F(InputTest, DisabledMapsReadZeroAndRemovedDevicesAreDropped) {
  asset->enable();
  kb.setKey("d", true);
  engine.runFrame();
  EXPECT_FLOAT_EQ(act("Axis").readFloat(), 1);
  asset->disable();
  EXPECT_FLOAT_EQ(act("Axis").readFloat(), 0);
  asset->enable();
  sys.removeDevice(kb);
  engine.runFrame();
  EXPECT_TRUE(act("Axis").controls().empty());
  EXPECT_FLOAT_EQ(act("Axis").readFloat(), 0);
}

TEST(TouchscreenTest, PhasesDeltasAndTaps) {
  Log::setEcho(false);
  Engine engine;
  auto& ts = InputSystem::current().addDevice<Touchscreen>();
  ts.beginTouch(0, {10, 10});
  engine.runFrame();
  EXPECT_EQ(ts.touch(0).phase(), TouchPhase::Began);
  ts.moveTouch(0, {14, 13});
  engine.runFrame();
  EXPECT_EQ(ts.touch(0).phase(), TouchPhase::Moved);
  EXPECT_FLOAT_EQ(ts["delta/x"].readFloat(), 4);
  engine.runFrame();
  EXPECT_EQ(ts.touch(0).phase(), TouchPhase::Stationary);
  EXPECT_FLOAT_EQ(ts["delta/x"].readFloat(), 0) << "deltas last one update";
  ts.endTouch(0);
  engine.runFrame();
  EXPECT_EQ(ts.touch(0).phase(), TouchPhase::Ended);
  EXPECT_FALSE(ts.touch(0).isInProgress());
  EXPECT_TRUE(ts["primaryTouch/tap"].isPressed()) << "a touch of 0.06 s is a tap";
  engine.runFrame();
  EXPECT_FALSE(ts["primaryTouch/tap"].isPressed());
  EXPECT_THROW(ts.touch(Touchscreen::kTouchSlots), GameError);
  EXPECT_THROW(ts.touch(-1), GameError);
  Log::setEcho(true);
}

TEST(InputJsonTest, BrokenTextsAreErrorsNamingThePlace) {
  Log::setEcho(false);
  struct Case {
    const char* json;
    const char* mentions;
  } cases[] = {
      {"", "not JSON"},
      {"[1]", "the asset is not an object"},
      {R"({"maps": 3})", "\"maps\" is not a list"},
      {R"({"maps": [{"name": "P", "actions": [{"name": "A", "type": "Sometimes"}]}]})", "unknown type"},
      {R"({"maps": [{"name": "P", "actions": [{"name": 5}]}]})", "\"name\" is not a text"},
      {R"({"maps": [{"name": "P", "bindings": [{"path": "<Keyboard>/a", "isPartOfComposite": true}]}]})",
       "without its composite"},
      {R"({"maps": [{"name": "P", "bindings": [{"path": "3DCube", "isComposite": true}]}]})", "unknown composite"},
      {R"J({"maps": [{"name": "P", "actions": [{"name": "A", "interactions": "Tap(duration=x)"}]}]})J", "not a number"},
      {R"({"maps": [{"name": "P", "bindings": [{"isComposite": "yes"}]}]})", "not true or false"},
  };
  for (auto& c : cases) {
    try {
      InputActionAsset::fromJson(c.json);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(InputActionAsset::fromJson(std::string(InputActionAsset::kMaxJsonBytes + 1, ' ')), GameError);
  Log::setEcho(true);
}

TEST(InputJsonTest, UnknownInteractionsAreSkippedAndPathsParse) {
  Log::setEcho(false);
  auto i = parseInteractions("Hold(duration=1);Tap(duration=0.01,pressPoint=0.1)");
  ASSERT_EQ(i.size(), 1u);
  EXPECT_FLOAT_EQ(i[0].duration, 0.01f);
  EXPECT_FLOAT_EQ(i[0].pressPoint, 0.1f);
  EXPECT_FALSE(InputPath::parse("Keyboard/a").valid);
  EXPECT_FALSE(InputPath::parse("<>/a").valid);
  EXPECT_FALSE(InputPath::parse("<Keyboard>//a").valid);
  EXPECT_TRUE(InputPath::parse("*/{Submit}").valid);
  EXPECT_TRUE(wildcardMatch("touch*", "touch10"));
  EXPECT_FALSE(wildcardMatch("touch*", "primaryTouch"));
  EXPECT_TRUE(wildcardMatch("*Shift", "leftshift"));
  Log::setEcho(true);
}

}  // namespace
