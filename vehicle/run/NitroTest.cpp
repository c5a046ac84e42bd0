/*
 * Plays the run's nitro on a test car and checks what the player sees and pays, then checks the
 * icon's countdown and the booster offer on engines of their own. The nitro tests follow one path:
 * Spawn builds the scene, the test stocks the inventory, Go releases the start, UseNitro asks for
 * a booster and simulated seconds pass before the checks. The inventory is reached through static
 * calls, so the tests that stock it also reset it.
 */
#include "vehicle/run/Nitro.h"

#include <gtest/gtest.h>

#include "core/profile/PlayerInventory.h"
#include "engine/render/Effects.h"
#include "engine/ui/Graphic.h"
#include "progression/Tutorial.h"
#include "progression/quests/QuestProgressTracker.h"
#include "race/ghosts/ShadowRunnerRecorder.h"
#include "race/run/CarStartTimer.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"
#include "vehicle/effects/WheelSkid.h"
#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/run/BoosterAdPopup.h"
#include "vehicle/run/ConsumableIcon.h"
#include "vehicle/run/WarningMessage.h"

namespace {

class NitroTest : public VehicleTest {
 protected:
  // The base fixture is set up first and torn down last, so both inventory resets run while it is
  // in place.
  void SetUp() override {
    VehicleTest::SetUp();
    PlayerInventory::Reset();
  }
  void TearDown() override {
    PlayerInventory::Reset();
    VehicleTest::TearDown();
  }

  // The car on flat ground with the run's nitro, its button and icon, the warning and a countdown that
  // has not reached "GO" yet.
  Nitro& Spawn() {
    // SpawnCar reads the prefab path and instantiates the template from it, so both have to be in
    // place before the set-up is enabled. An empty path would leave the run without a car.
    Ground();
    RegisterTestCar();
    TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
    PlayerSetup& setup = Run();
    engine_.runFrame();
    nitro = &setup.gameObject().addComponent<Nitro>();
    setup.Nitro = nitro;
    // The tests change settings through Car()->CarConfig after Spawn and expect the nitro to
    // follow them.
    nitro->SetCarConfig(Car()->CarConfig);
    auto& buttonGo = engine::GameObject::create("NitroButton");
    buttonGo.addComponent<engine::Image>();
    button = &buttonGo.addComponent<engine::Button>();
    nitro->_nitroButton = button;
    auto& iconGo = engine::GameObject::create("NitroIcon");
    icon = &iconGo.addComponent<ConsumableIcon>();
    icon->amountText = &engine::GameObject::createChild(iconGo, "Amount").addComponent<engine::Text>();
    icon->timerText = &engine::GameObject::createChild(iconGo, "Timer").addComponent<engine::Text>();
    nitro->_nitroIcon = icon;
    auto& warningGo = engine::GameObject::create("Warning");
    warning = &warningGo.addComponent<WarningMessage>();
    // NoNitro is the only type with a body here, and no text label is linked, so the tests judge
    // the warning by whether its object is active.
    warning->MessageBodies = {{WarningMessageType::NoNitro, "no_nitro"}};
    // Closed at the start, so that an active warning later on means the test itself opened it.
    warning->Close();
    setup.WM = warning;
    timer = &engine::GameObject::create("Timer").addComponent<CarStartTimer>();
    timer->setEnabled(false);  // no countdown of its own: the test says when "GO" is
    RunSeconds(1);             // settled on its springs
    return *nitro;
  }
  // Takes the place of the countdown's end. Until it is called UseNitro is refused, as the first
  // test shows.
  void Go() { timer->SwitchGameSystems(false); }
  // The part of the velocity along the car's own z axis, so sideways sliding does not count.
  float Speed() const { return Car()->localVehicleVelocity.z; }

  Nitro* nitro = nullptr;
  engine::Button* button = nullptr;
  ConsumableIcon* icon = nullptr;
  WarningMessage* warning = nullptr;
  CarStartTimer* timer = nullptr;
};

// The stock of 3 rules out an empty inventory as the cause of the refusal. The warning stays
// closed: asking too early is ignored silently.
TEST_F(NitroTest, BeforeGoNothingHappensAndNothingIsTaken) {
  Nitro& n = Spawn();
  PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, 3);
  n.UseNitro();
  EXPECT_FALSE(n.UsingNitro());
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 3);
  EXPECT_FALSE(warning->gameObject().activeSelf());
}

// Follows one 3 s nitro at 1 s, 2.1 s and 3.1 s: running with its effects, still running but past
// the 2 s of full skid marks, then over with the button usable again.
TEST_F(NitroTest, AUseCostsOneBoosterAndRunsForTheCarsNitroTime) {
  Nitro& n = Spawn();
  CarConfig& config = *Car()->CarConfig;
  config.NitroTimer = 3;
  PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, 2);
  Go();
  n.UseNitro();
  ASSERT_TRUE(n.UsingNitro());
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 1);
  EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::use_nitro), 1);
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(icon->IsActive());
  EXPECT_FLOAT_EQ(icon->Duration(), 3);
  // GetWheelSkids gives the rear pair, while wheelSkids[0] below is a front wheel, which the nitro
  // must leave alone.
  auto rear = Car()->GetWheelSkids();
  EXPECT_TRUE(rear[0]->MaxIntensity && rear[1]->MaxIntensity);
  EXPECT_FALSE(Car()->wheelSkids[0]->MaxIntensity) << "front wheels keep their strength";

  RunSeconds(1);
  EXPECT_GT(Speed(), 5) << "pushed from a standstill";
  EXPECT_FLOAT_EQ(Car()->fovMult, config.NitroFOVMultiplier);
  auto* flames = Car()->nitroEffect.get();
  // The flames are checked only if the car has such an effect.
  if (flames) EXPECT_TRUE(flames->isPlaying());
  RunSeconds(1.1f);
  EXPECT_FALSE(rear[0]->MaxIntensity) << "full marks for the first 2 s only";
  EXPECT_TRUE(n.UsingNitro());
  RunSeconds(1);
  EXPECT_FALSE(n.UsingNitro());
  EXPECT_TRUE(button->interactable());
  EXPECT_FLOAT_EQ(Car()->fovMult, 1);
  EXPECT_FALSE(icon->IsActive());
  EXPECT_EQ(icon->timerText->text, "0");
  ASSERT_NE(ShadowRunnerRecorder::instance.get(), nullptr);
  EXPECT_FALSE(ShadowRunnerRecorder::instance->CollectNitroUseStr().empty()) << "the ghost replays the use";
}

// After "GO" an empty stock is refused aloud: the warning opens, the count stays at 0 instead of
// going negative and the quest gets no progress. No time passes before the check, since the
// warning closes itself after 1 s.
TEST_F(NitroTest, NoBoosterLeftOpensTheWarning) {
  Nitro& n = Spawn();
  PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, 0);
  Go();
  n.UseNitro();
  EXPECT_FALSE(n.UsingNitro());
  EXPECT_TRUE(warning->gameObject().activeSelf());
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 0);
  EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::use_nitro), 0);
}

// Adding -1000 puts the cap so low that even a standing car is above it. Such a car must still get
// the wider view, but no speed.
TEST_F(NitroTest, AboveTheCapTheCarGetsTheLookButNoPush) {
  struct Case {
    float capAdd;  // NitroMaxSpeedAdd
    bool pushed;
  } cases[] = {{50, true}, {-1000, false}};
  Nitro& n = Spawn();
  CarConfig& config = *Car()->CarConfig;
  PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, 5);
  Go();
  for (const Case& c : cases) {
    // The first case leaves the car moving, and that speed would otherwise count as a push in the
    // second.
    Body().setVelocity({});
    config.NitroMaxSpeedAdd = c.capAdd;
    n.UseNitro();
    RunSeconds(0.5f);
    EXPECT_EQ(Speed() > 2, c.pushed) << c.capAdd;
    EXPECT_FLOAT_EQ(Car()->fovMult, config.NitroFOVMultiplier) << c.capAdd;
    // Ends the use after half a second, so that the next case starts one of its own. The stock of
    // 5 covers both.
    n.ResetNitro();
  }
}

// The 0.5 s nitro is shorter than the 2 s of full marks. At 0.6 s the marks must be back to normal
// already, not at 2 s.
TEST_F(NitroTest, AShortNitroEndsItsFullMarksWithItself) {
  Nitro& n = Spawn();
  Car()->CarConfig->NitroTimer = 0.5f;
  PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, 1);
  Go();
  n.UseNitro();
  RunSeconds(0.6f);
  EXPECT_FALSE(n.UsingNitro());
  for (auto* skid : Car()->GetWheelSkids()) EXPECT_FALSE(skid->MaxIntensity);
}

// The allowance goes from 1 to 0 with the first use, while the stored 4 is never touched.
TEST_F(NitroTest, TheTutorialAllowsOneUseAnAttemptAndLeavesTheInventory) {
  auto& tutorial = engine::GameObject::create("Tutorial").addComponent<Tutorial>();
  tutorial.TutorialActive = true;
  Nitro& n = Spawn();
  PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, 4);
  Go();
  icon->UpdateAmount();
  EXPECT_EQ(icon->amountText->text, "1") << "the allowance, not the stored count";
  n.UseNitro();
  EXPECT_TRUE(n.UsingNitro());
  EXPECT_EQ(icon->amountText->text, "0");
  // ResetNitro ends the use without giving the allowance back, so the next request opens the
  // warning. Reset further down does give it back.
  n.ResetNitro();
  n.UseNitro();
  EXPECT_FALSE(n.UsingNitro());
  EXPECT_TRUE(warning->gameObject().activeSelf());
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 4);
  n.Reset();  // the next attempt's countdown
  n.UseNitro();
  EXPECT_TRUE(n.UsingNitro());
}

// The label shows the remaining time, 3 - 0.02 k after frame k, rounded: 2.52 gives "3" at frame
// 24, 2.48 gives "2" at frame 26, 0.48 gives "0" at frame 126. The steps pass over frames 25, 75
// and 125, where the remainder is a half and float error could tip it either way.
TEST(ConsumableIcon, CountdownRoundsHalvesToEvenAndEndsFull) {
  engine::Engine engine;
  auto& go = engine::GameObject::create("Icon");
  auto& icon = go.addComponent<ConsumableIcon>();
  auto& timer = engine::GameObject::createChild(go, "Timer").addComponent<engine::Text>();
  auto& fill = engine::GameObject::createChild(go, "Fill").addComponent<engine::Image>();
  auto& passive = engine::GameObject::createChild(go, "Passive");
  auto& active = engine::GameObject::createChild(go, "Active");
  icon.timerText = &timer;
  icon.fillImage = &fill;
  icon.passiveLayer = &passive;
  icon.activeLayer = &active;
  icon.Activate(3);
  EXPECT_FALSE(passive.activeSelf());
  EXPECT_TRUE(active.activeSelf());
  // Frames of 0.02 s: the elapsed time after frame k is 0.02 k.
  struct Step {
    int frames;  // after this many frames in all
    const char* text;
  } steps[] = {{1, "3"}, {24, "3"}, {26, "2"}, {74, "2"}, {77, "1"}, {124, "1"}, {126, "0"}, {149, "0"}};
  int done = 0;
  // Just above a full image, so the first step has something to fall below. From then on the fill
  // must shrink at each step.
  float lastFill = 1.01f;
  for (const Step& s : steps) {
    engine.runFrames(s.frames - done);
    done = s.frames;
    EXPECT_EQ(timer.text, s.text) << s.frames;
    EXPECT_LT(fill.fillAmount(), lastFill) << s.frames;
    lastFill = fill.fillAmount();
  }
  // 152 frames in all, 3.04 s, which is past the end of the 3 s. The fill jumps back to full while
  // the text stays at "0".
  engine.runFrames(3);
  EXPECT_FALSE(icon.IsActive());
  EXPECT_EQ(timer.text, "0");
  EXPECT_FLOAT_EQ(fill.fillAmount(), 1);
  EXPECT_TRUE(passive.activeSelf());
  EXPECT_FALSE(active.activeSelf());
}

}  // namespace

namespace {

// The offer opens if either booster is below 5: {4, 9} and {9, 4} open it, {5, 5} does not. The
// last case leaves it open for the timing checks that follow.
TEST(BoosterAdPopupOffer, OpensBelowFiveAndShowsTheRejectButtonAfterTwoRealSeconds) {
  engine::Engine engine;
  // An empty store in memory, so that nothing saved earlier sways the offer.
  engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
  PlayerInventory::Reset();
  struct Case {
    int nitro, rewinds;
    bool opens;
  } cases[] = {{5, 5, false}, {4, 9, true}, {9, 4, true}};
  auto& go = engine::GameObject::create("Offer");
  auto& offer = go.addComponent<BoosterAdPopup>();
  auto& dialog = engine::GameObject::createChild(go, "Dialog");
  auto& reject = engine::GameObject::createChild(dialog, "NoThanks");
  offer._dialog = &dialog.transform();
  offer._noThanks = &reject;
  for (const Case& c : cases) {
    // Closed before each case, or the offer left open by the second would make the third pass
    // unchecked.
    offer.Close();
    PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, c.nitro);
    PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Rewind, c.rewinds);
    offer.Init();
    EXPECT_EQ(go.activeSelf(), c.opens) << c.nitro << " " << c.rewinds;
  }
  engine::Time::setTimeScale(0);  // the reject button waits on real time
  EXPECT_FALSE(reject.activeSelf());
  EXPECT_EQ(dialog.transform().localScale().y, 0);
  engine.runFrames(95);  // 1.9 s
  EXPECT_FALSE(reject.activeSelf());
  EXPECT_FLOAT_EQ(dialog.transform().localScale().y, 1) << "the dialog opened on unscaled time";
  // 105 frames in all, 2.1 s, just past the 2 s wait.
  engine.runFrames(10);
  EXPECT_TRUE(reject.activeSelf());
  engine::Time::setTimeScale(1);
  // Rejections raise the next offer: after three, +5.
  for (int i = 0; i < 3; ++i) {
    // With 0, 1, 2 and 3 rejections the amounts are 1, 2, 3 and 5, so the third rejection is the
    // one that skips 4.
    offer.Reject();
    offer.Open();
  }
  EXPECT_EQ(offer.BoosterAmount(), 5);
  PlayerInventory::Reset();
}

}  // namespace
