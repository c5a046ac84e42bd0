/*
 * Exercises the tank's bookkeeping against a controlled clock, a real wallet and a fake server,
 * and counts OnFuelAmountChanged events to see when the display is told. Tests set the stored tank
 * and timer, move the clock or press a button, and read the store back. Where a request is sent,
 * the checks before flush show what happens locally and those after it what the reply brings.
 */
#include "progression/fuel/FuelRechargeWindow.h"

#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "core/startup/GameTestFixture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {

// The window with its widgets (price label 40), a wallet and the server client on the fake transport.
class FuelRechargeWindowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The wallet takes its balances from the store, so they are set before it is created.
    store().setInt("cur_gold", 40);
    store().setInt("cur_bucks", 0);
    store().setInt("cur_nuts", 0);
    ServerPrefs::PrefsLoaded = true;
    {
      engine::ConstructionScope scope;
      makeClient();
      makeLoadingScreen();
      wallet = &engine::GameObject::create("Wallet").addComponent<PlayerWallet>();
      auto& go = engine::GameObject::create("FuelRechargeWindow");
      window = &go.addComponent<FuelRechargeWindow>();
      auto& frame = engine::GameObject::createChild(go, "Window");
      window->_window = &frame;
      window->_buyFuel = &engine::GameObject::createChild(frame, "BuyFuel").addComponent<engine::Button>();
      // BuyFuel takes the price from the button's first child, so no other child may come before
      // this one.
      engine::GameObject::createChild(window->_buyFuel->gameObject(), "Price").addComponent<engine::Text>("40");
      window->_close = &engine::GameObject::createChild(frame, "Close").addComponent<engine::Button>();
      window->_timer = &engine::GameObject::createChild(frame, "Timer");
      window->_timerText = &engine::GameObject::createChild(*window->_timer, "Text").addComponent<engine::Text>();
      frame.setActive(false);
    }
    window->OnFuelAmountChanged.subscribe([this] { ++changes; });
    // Gives the wallet frames to load; the assertion below stops a test from running on without
    // its balances.
    engine.runFrames(2);
    ASSERT_TRUE(wallet->IsLoaded());
  }

  // The default of -99 is not an amount the tests store, so a missing key shows up in the
  // comparison.
  int fuel() { return store().getInt("fuel_amount", -99); }
  std::string timer() { return store().getString("fuel_free_saved_timer", ""); }

  PlayerWallet* wallet = nullptr;
  FuelRechargeWindow* window = nullptr;
  int changes = 0;
};

TEST_F(FuelRechargeWindowTest, FreeFuelIsCreditedInWholeIntervals) {
  struct Case {
    const char* what;
    int tank;
    std::string saved;  // "" for none stored
    std::int64_t now;
    int tankAfter;
    std::string savedAfter;
  };
  // 1950 - 1000 is 950 seconds: three intervals of 300, and the timer moves to 1900. In the capped
  // case five units are due and two fit, yet the timer still moves the full 1500 seconds. Going
  // back to 401 gives -599, which truncates to -1 interval: the timer drops to 700 and no fuel is
  // added.
  const Case cases[] = {
      {"three intervals and a part", 10, "1000", 1950, 13, "1900"},
      {"not one whole interval", 10, "1000", 1299, 10, "1000"},
      {"capped at a full tank", 18, "1000", 2500, 20, "2500"},
      {"a clock that went back", 10, "1000", 401, 10, "700"},
      {"no timer yet", 10, "", 5000, 10, ""},
      {"a timer that is no number", 10, "soon", 5000, 10, "soon"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store().setInt("fuel_amount", c.tank);
    if (c.saved.empty()) store().deleteKey("fuel_free_saved_timer");
    else store().setString("fuel_free_saved_timer", c.saved);
    engine::WallClock::fix(c.now);
    changes = 0;
    window->CheckForAvaliableFreeFuel();
    EXPECT_EQ(fuel(), c.tankAfter);
    EXPECT_EQ(timer(), c.savedAfter);
    // Three units credited together raise one event.
    EXPECT_EQ(changes, c.tankAfter != c.tank ? 1 : 0);
  }
  EXPECT_TRUE(logged("Adding fuel at start"));
  // The text "soon" is logged as an error, while a missing timer is passed over in silence.
  EXPECT_EQ(count(errors, "fuel_free_saved_timer"), 1);
  flush();
  EXPECT_TRUE(sent(700).empty()) << "free units are never sent";
}

TEST_F(FuelRechargeWindowTest, AddingStopsAtAFullTankAndAFullTankTakesNothing) {
  store().setInt("fuel_amount", 18);
  window->AddFuel(5, -1, RechargeReason::none);
  EXPECT_EQ(fuel(), 20);
  EXPECT_EQ(changes, 1);
  window->AddFuel(1, -1, RechargeReason::none);
  EXPECT_EQ(changes, 1) << "not even the event";
}

TEST_F(FuelRechargeWindowTest, ASpendIsStoredWhenTheServerReplies) {
  struct Case {
    int tank;
    const char* reply;
    std::string timerAfter;
    int tankAfter;
  };
  const Case cases[] = {
      {20, R"({"t":1800000000,"fuelTime":1800000007})", "1800000007", 19},  // a full tank starts to empty
      {19, R"({"t":1800000000,"fuelTime":1800000009})", "1234", 18},        // the running interval stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tank);
    store().setInt("fuel_amount", c.tank);
    // A timer unlike either reply's fuelTime, so the check shows whether it was replaced.
    store().setString("fuel_free_saved_timer", "1234");
    fake->setDefault(engine::FakeReply::ok(c.reply));
    FuelRechargeWindow::TakeFuel(1);
    EXPECT_EQ(fuel(), c.tank) << "nothing before the reply";
    flush();
    EXPECT_EQ(sent(700).back(), (Fields{{"fuel", std::to_string(c.tank - 1)}}));
    EXPECT_EQ(fuel(), c.tankAfter);
    EXPECT_EQ(timer(), c.timerAfter);
  }
  EXPECT_EQ(changes, 0);

  fake->setDefault(engine::FakeReply::noConnection());
  store().setInt("fuel_amount", 7);
  FuelRechargeWindow::TakeFuel(1);
  for (int i = 0; i < 200; ++i) engine.runFrame();
  EXPECT_EQ(fuel(), 7) << "no reply, nothing spent";
}

TEST_F(FuelRechargeWindowTest, TheRefillNeedsTheWholePriceInGold) {
  store().setInt("fuel_amount", 3);
  // One Gold short of the label's 40, to pin the boundary; exactly 40 is enough further down.
  wallet->SetGoldNoRequest(39);
  window->Open();
  window->_buyFuel->onClick().invoke();
  EXPECT_EQ(wallet->GetGold(), 39);
  EXPECT_EQ(fuel(), 3);
  flush();
  EXPECT_TRUE(sent(700).empty());

  wallet->SetGoldNoRequest(40);
  // Moves the clock so that the interval start set by the purchase differs from the one set by
  // Open.
  engine::WallClock::fix(kNow + 10);
  window->_buyFuel->onClick().invoke();
  EXPECT_EQ(wallet->GetGold(), 0);
  EXPECT_EQ(fuel(), 20) << "stored at once";
  EXPECT_EQ(changes, 0) << "shown when the server replies";
  EXPECT_EQ(window->SavedDataTime(), kNow + 10);
  flush();
  EXPECT_EQ(sent(700), (std::vector<Fields>{{{"fuel", "20"}, {"reason", "full_recharge"}}}))
      << "the Gold goes with the refill's write, not on its own";
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(window->_buyFuel->gameObject().activeSelf()) << "a full tank hides the refill";
  EXPECT_FALSE(window->_timer->activeSelf());
}

TEST_F(FuelRechargeWindowTest, ARefillReplyAfterTheMenuIsGoneOnlyKeepsTheStoredTank) {
  store().setInt("fuel_amount", 0);
  window->Open();
  window->BuyFuel();
  // Destroyed between the request and its reply, so the callback finds a null window and returns
  // before raising the event.
  engine::GameObject::destroy(window->gameObject());
  flush();
  EXPECT_EQ(fuel(), 20);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(wallet->GetGold(), 0);
}

// An unreadable price ends BuyFuel before the wallet is touched, so neither Gold nor fuel changes.
TEST_F(FuelRechargeWindowTest, APriceLabelThatIsNoNumberBuysNothing) {
  window->_buyFuel->transform().children().front()->gameObject().getComponent<engine::Text>()->text = "free";
  store().setInt("fuel_amount", 2);
  window->BuyFuel();
  EXPECT_EQ(fuel(), 2);
  EXPECT_EQ(wallet->GetGold(), 40);
  EXPECT_EQ(count(errors, "FuelRechargeWindow: the refill button shows no price"), 1);
}

TEST_F(FuelRechargeWindowTest, TheOpenWindowCountsDownAndCreditsAUnit) {
  store().setInt("fuel_amount", 19);
  // 298 of 300 seconds have run, so two are left. Open shows the full interval at first and the
  // next frame corrects it to 00:00:02.
  store().setString("fuel_free_saved_timer", std::to_string(kNow - 298));
  window->Open();
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(window->_timerText->text, "00:05:00");
  engine.runFrame();
  EXPECT_EQ(window->_timerText->text, "00:00:02");
  EXPECT_EQ(fuel(), 19);
  // With nothing left the unit is credited, the interval restarts at kNow + 2 and the tank reaches
  // 20, which hides the timer.
  engine::WallClock::advance(2);
  engine.runFrame();
  EXPECT_EQ(fuel(), 20);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(timer(), std::to_string(kNow + 2));
  EXPECT_EQ(window->_timerText->text, "00:05:00");
  EXPECT_FALSE(window->_timer->activeSelf());
  engine::WallClock::advance(600);
  engine.runFrame();
  EXPECT_EQ(changes, 1) << "a full tank stops the countdown";

  window->_close->onClick().invoke();
  EXPECT_FALSE(window->IsOpen());
  // Below full again, so the closed window is the one reason why nothing is credited.
  store().setInt("fuel_amount", 5);
  engine::WallClock::advance(600);
  engine.runFrame();
  EXPECT_EQ(fuel(), 5) << "a closed window counts nothing";
}

TEST_F(FuelRechargeWindowTest, WithoutASavedTimerTheWindowCountsFromNow) {
  store().setInt("fuel_amount", 4);
  // The start is kept in the window alone; Open writes nothing to the store.
  window->Open();
  EXPECT_EQ(window->SavedDataTime(), kNow);
  EXPECT_TRUE(window->_buyFuel->gameObject().activeSelf());
  EXPECT_TRUE(window->_timer->activeSelf());
}

}  // namespace
