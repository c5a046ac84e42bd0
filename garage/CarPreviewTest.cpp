// The garage's camera rig (stations and drags) and the preview other screens open.
#include "garage/CarPreview.h"

#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "garage/GarageTestFixture.h"
#include "garage/RotatePreview.h"
#include "progression/menu/MenuSwitcher.h"

namespace {

// Builds a camera rig on top of the garage fixture: CamPoint carries CamY, which carries CamX, so
// position, horizontal turn and vertical tilt each have their own object. The four stations differ
// in place and angles, so a test can tell from the transforms which one the rig has reached.
class CarPreviewTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    makeGarage(false);
    engine::ConstructionScope scope;
    auto& root = engine::GameObject::create("Rig");
    point = &child(root, "CamPoint");
    yaw = &child(*point, "CamY");
    pitch = &child(*yaw, "CamX");
    auto station = [&](const char* name, engine::Vector3 position, engine::Vector3 angles) {
      auto& go = child(root, name);
      go.transform().setPosition(position);
      go.transform().setEulerAngles(angles);
      return &go;
    };
    auto& rigGo = child(root, "Drag");
    rig = &rigGo.addComponent<RotatePreview>();
    rig->_camPoint = point;
    rig->_camYObject = yaw;
    rig->_camXObject = pitch;
    rig->_menuPos = station("Menu", {2, 1, 0}, {0, 200, 5});
    rig->_garagePos = station("Garage", {0, 1, 0}, {0, 160, -15});
    rig->_customizationPos = station("Customization", {0, 0.5f, 1}, {0, 120, 0});
    rig->_upgradePos = station("Upgrade", {-1, 1, 0}, {0, 220, 0});
    // The tilt limits are wider than the garage station's -15, so arriving there must not clamp
    // anything.
    rig->_minAngle = -20;
    rig->_maxAngle = 20;
    rig->_startAngle = 0;
  }
  // Drag events of one pointer, one per frame.
  void dragTo(std::initializer_list<engine::Vector2> positions) {
    for (auto p : positions) {
      rig->OnDrag(p);
      engine.runFrame();
    }
  }
  engine::GameObject *point = nullptr, *yaw = nullptr, *pitch = nullptr;
  RotatePreview* rig = nullptr;
};

TEST_F(CarPreviewTest, TheRigStartsAtTheMenuStationAndFliesToTheOthersInASecond) {
  engine.runFrame();
  EXPECT_EQ(point->transform().position(), (engine::Vector3{2, 1, 0}));
  // The menu station's 200 degrees read as 200 - 360 = -160 in signed form.
  EXPECT_NEAR(RotatePreview::SignedAngle(yaw->transform().localEulerAngles().y), -160, 1e-3);
  rig->ToPreview();
  engine.runFrames(25);
  EXPECT_TRUE(rig->Flying());
  engine.runFrames(30);
  EXPECT_FALSE(rig->Flying());
  EXPECT_NEAR(point->transform().position().x, 0, 1e-4);
  // Read back as the station gives it, so the limits of the vertical angle keep it.
  EXPECT_NEAR(rig->CurXAngle(), -15, 1e-3);
  EXPECT_NEAR(rig->CurYAngle(), 160, 1e-3);
  engine.runFrames(10);
  EXPECT_NEAR(RotatePreview::SignedAngle(pitch->transform().localEulerAngles().z), -15, 1e-2) << "no snap to a limit";
}

TEST_F(CarPreviewTest, DragsTurnTheViewWithinTheirLimits) {
  rig->FromPreview(false);
  engine.runFrames(2);
  const float y0 = rig->CurYAngle(), x0 = rig->CurXAngle();
  const float dt = engine::Time::deltaTime();
  // The first event ever only takes the pointer's place.
  dragTo({{500, 300}});
  EXPECT_EQ(rig->CurYAngle(), y0);
  EXPECT_EQ(rig->CurXAngle(), x0);
  // Then angle changes of acceleration x distance x frame time.
  dragTo({{600, 310}});
  // The pointer moved 100 in x and 10 in y; with a frame of 0.02 s that would be 0.1 x 100 x 0.02
  // = 0.2 degrees of turn and 0.02 of tilt.
  EXPECT_NEAR(rig->CurYAngle(), y0 + 0.1f * 100 * dt, 1e-4);
  EXPECT_NEAR(rig->CurXAngle(), x0 + 0.1f * 10 * dt, 1e-4);
  // A drag that starts far from where the last one ended turns at most _maxSpeed in that event.
  const float y1 = rig->CurYAngle();
  dragTo({{600 + 1e6f, 310}});
  // Without the cap, a million units in a 0.02 s frame would turn the view 2000 degrees; 50 is
  // what the cap leaves.
  EXPECT_NEAR(rig->CurYAngle(), y1 + 50, 1e-3);
  // The vertical angle stays inside its limits; the horizontal one is unbounded.
  for (int i = 0; i < 200; ++i) dragTo({{600 + 1e6f + 5e4f * static_cast<float>(i + 1), 310 + 5e4f * static_cast<float>(i + 1)}});
  // Both coordinates grow by 50,000 per event, so the tilt runs into _maxAngle and is exactly 20,
  // while the turn adds up past a full circle without wrapping.
  EXPECT_EQ(rig->CurXAngle(), 20);
  EXPECT_GT(rig->CurYAngle(), 360);
  // The transform trails behind CurXAngle, so it needs frames without drags before the two agree.
  engine.runFrames(200);
  EXPECT_NEAR(RotatePreview::SignedAngle(pitch->transform().localEulerAngles().z), 20, 0.05) << "the rig follows";
}

TEST_F(CarPreviewTest, ADragDuringAFlightStopsItWhereItStands) {
  engine.runFrame();
  rig->ToUpgradePreview();
  engine.runFrames(20);
  ASSERT_TRUE(rig->Flying());
  // Taken in mid-flight, before the drag. The first event only records the pointer, so the angles
  // must equal this rotation and not the upgrade station's 220.
  const engine::Quaternion reached = yaw->transform().localRotation();
  dragTo({{10, 10}});
  EXPECT_FALSE(rig->Flying());
  EXPECT_NEAR(rig->CurYAngle(), RotatePreview::SignedAngle(reached.eulerAngles().y), 1e-3) << "the angles come from the rig";
  engine.runFrames(20);
  EXPECT_LT(engine::Quaternion::angle(yaw->transform().localRotation(), reached), 0.5f) << "no flight, no drift";
}

// Adds the screens a preview can be opened from: a menu with two sections, its controls and the
// season pass, plus a CarPreview wired to them. Section 0 is Home and section 1 is Shop, the same
// indices SwitchUI passes to the menu switcher, so the order of the names matters.
class PreviewOpenersTest : public CarPreviewTest {
 protected:
  void SetUp() override {
    CarPreviewTest::SetUp();
    engine::ConstructionScope scope;
    auto& menu = engine::GameObject::create("Menu");
    switcher = &menu.addComponent<MenuSwitcher>();
    for (const char* name : {"Home", "Shop"}) switcher->_sections.push_back(&child(menu, name));
    auto& previewGo = engine::GameObject::create("CarPreview");
    preview = &previewGo.addComponent<CarPreview>();
    preview->_toggles = &child(menu, "Toggles");
    preview->_carView = &child(previewGo, "CarView");
    preview->_playContainers = &child(menu, "PlayContainers");
    preview->_passManager = &child(menu, "SeasonPass");
    preview->_widget = widget;
    preview->Init(*preview);
  }
  MenuSwitcher* switcher = nullptr;
  CarPreview* preview = nullptr;
};

TEST_F(PreviewOpenersTest, EachOpenerSwitchesItsOwnScreenAndBackRestoresIt) {
  garage->Init();  // Starter applied
  engine.runFrame();
  struct Case {
    CarPreview::Opener opener;
    // A true flag means the object must go while the preview is open, which is why the checks
    // compare activeSelf with the negated flag. The shop row, for example, expects section 1 to go
    // and section 0 to stay.
    bool playContainers, home, shop, pass;  // what the preview hides (false: left alone or shown)
  } cases[] = {
      {CarPreview::Opener::RewardIcon, true, false, false, false},
      {CarPreview::Opener::Shop, false, false, true, false},
      {CarPreview::Opener::SeasonPass, false, true, false, true},
  };
  for (const auto& c : cases) {
    // Each round starts with these objects visible and the car view hidden, so no check can pass
    // on what the previous opener left behind.
    for (auto* go : {preview->_toggles.get(), preview->_playContainers.get(), preview->_passManager.get(),
                     switcher->_sections[0].get(), switcher->_sections[1].get()})
      go->setActive(true);
    preview->_carView->setActive(false);
    SCOPED_TRACE(static_cast<int>(c.opener));
    preview->OpenCarPreview(kEcho, c.opener);
    EXPECT_FALSE(preview->_toggles->activeSelf());
    EXPECT_TRUE(preview->_carView->activeSelf());
    EXPECT_EQ(preview->_playContainers->activeSelf(), !c.playContainers);
    EXPECT_EQ(switcher->_sections[0]->activeSelf(), !c.home);
    EXPECT_EQ(switcher->_sections[1]->activeSelf(), !c.shop);
    EXPECT_EQ(preview->_passManager->activeSelf(), !c.pass);
    EXPECT_EQ(garage->CurrentCar, &cars->Cars[kEcho]) << "shown, not applied";
    EXPECT_EQ(garage->AppliedCar, &cars->Cars[kStarter]);
    EXPECT_EQ(widget->_nameText->text, "ECHO");

    preview->Back();
    EXPECT_TRUE(preview->_toggles->activeSelf());
    EXPECT_FALSE(preview->_carView->activeSelf());
    EXPECT_TRUE(preview->_playContainers->activeSelf());
    EXPECT_TRUE(switcher->_sections[0]->activeSelf());
    EXPECT_TRUE(switcher->_sections[1]->activeSelf());
    EXPECT_TRUE(preview->_passManager->activeSelf());
    EXPECT_EQ(preview->GetOpener(), CarPreview::Opener::None);
    // A car shown only in the preview is never driven.
    EXPECT_EQ(garage->CurrentCar, &cars->Cars[kStarter]);
    // The run record must name the starter again, or a run begun after the preview would use the
    // car that was only looked at.
    EXPECT_EQ(bus().CarPrefab.path, "prefabs/cars/Starter_Playable.prefab");
  }
  engine.runFrames(60);
  EXPECT_NEAR(point->transform().position().x, 2, 1e-4) << "back at the menu station";
  // Without an opener nothing is switched.
  preview->SwitchUI(false);
  // Back left the opener at None, whose case does nothing, so the controls stay visible even
  // though false was passed.
  EXPECT_TRUE(preview->_toggles->activeSelf());
}

}  // namespace
