/*
 * Checks the fuel writer from both ends: what it sends and what it does with an answer. Outgoing
 * requests are read back with sent(700) after a flush, while answers are mostly passed straight to
 * OnReply as literal text, which needs no round trip. The fixture's store holds the fuel amount
 * and the timer, so each test sets or clears the keys it depends on.
 */
#include "progression/fuel/FuelWriter.h"

#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"

namespace {

class FuelWriterTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::ConstructionScope scope;
    makeClient();
    screen = &makeLoadingScreen();
  }
  LoadingScreen* screen = nullptr;
};

TEST_F(FuelWriterTest, SendsTheAmountAndTheReasonOnlyWhenThereIsOne) {
  engine.runFrame();
  FuelWriter::WriteFuel(19, false, RechargeReason::none);
  FuelWriter::WriteFuel(20, false, RechargeReason::full_recharge);
  flush();
  EXPECT_EQ(sent(700), (std::vector<Fields>{{{"fuel", "19"}}, {{"fuel", "20"}, {"reason", "full_recharge"}}}));
}

TEST_F(FuelWriterTest, ReplyTimerAndCallback) {
  struct Case {
    const char* what;
    std::string reply;
    bool rewrite;
    std::int64_t callbackGets;
    std::string storedTimer;  // "" when nothing is stored
  };
  const Case cases[] = {
      {"the timer rewritten", R"({"t":1800000100,"fuelTime":1800000050})", true, 1800000050, "1800000050"},
      {"the timer kept", R"({"fuelTime":1800000050})", false, 1800000050, ""},
      {"a timer as text", R"({"fuelTime":"1800000050"})", true, 1800000050, "1800000050"},
      {"no timer in the reply", R"({"t":1800000100})", true, 0, ""},
      {"a timer that is no number", R"({"fuelTime":"soon"})", true, 0, ""},
      {"an unreadable reply", "ok", true, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The store outlives a case, so a timer left by the one before would hide a case that should
    // store nothing.
    store().deleteKey("fuel_free_saved_timer");
    // Starts empty rather than at 0, because 0 is a valid answer for a reply without a timer and
    // must be told apart from no call at all.
    std::optional<std::int64_t> got;
    FuelWriter::OnReply(18, c.rewrite, c.reply, [&](std::int64_t t) { got = t; });
    ASSERT_TRUE(got.has_value()) << "a reply always calls back";
    EXPECT_EQ(*got, c.callbackGets);
    EXPECT_EQ(store().getString("fuel_free_saved_timer", ""), c.storedTimer);
  }
  EXPECT_TRUE(logged("New fuel amount (18) written. Response: ok"));
  EXPECT_TRUE(logged("Setting fuel timer: 1800000050"));
}

TEST_F(FuelWriterTest, TheServerTimeMovesTheClockAndAFailedRequestNeverCallsBack) {
  // OnReply skips the clock when UTG is empty, so it has to exist before the reply arrives.
  screen->UTG.emplace();
  FuelWriter::OnReply(18, false, R"({"t":1800000100})", {});
  EXPECT_EQ(screen->UTG->DeltaUnix(), 100);

  fake->setDefault(engine::FakeReply::noConnection());
  bool called = false;
  FuelWriter::WriteFuel(17, true, RechargeReason::none, [&](std::int64_t) { called = true; });
  // Gives the failed request 200 frames in which a callback could still turn up.
  for (int i = 0; i < 200; ++i) engine.runFrame();
  EXPECT_FALSE(called);
}

TEST_F(FuelWriterTest, ARestartSpendsOneUnitAndAnEmptyTankSpendsNothing) {
  engine.runFrame();
  EXPECT_EQ(FuelWriter::StoredAmount(), 20) << "a new profile's tank is full";
  // Five units become four, both in the store and in the single request checked at the end; the
  // two refused spends below add none.
  store().setInt("fuel_amount", 5);
  EXPECT_TRUE(FuelWriter::SpendOne());
  EXPECT_EQ(store().getInt("fuel_amount", -1), 4);
  store().setInt("fuel_amount", 0);
  EXPECT_FALSE(FuelWriter::SpendOne());
  store().setInt("fuel_amount", -3);  // a stored value the game never writes
  EXPECT_FALSE(FuelWriter::SpendOne());
  // The fallback of 99 differs from -3, so this shows that the refused spend left the stored value
  // alone and did not reset it to zero.
  EXPECT_EQ(store().getInt("fuel_amount", 99), -3);
  flush();
  EXPECT_EQ(sent(700), (std::vector<Fields>{{{"fuel", "4"}}})) << "only the spend is written";
}

}  // namespace
