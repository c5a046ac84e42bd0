/*
 * Tests the countdown with a fixed wall clock and a chosen device offset, so the results don't
 * depend on where or when they run. Expected moments are written in UTC through a helper, while
 * the start text is local, which makes a mistake in the offset show up as a wrong hour. Parsing is
 * also tested directly with texts that must be refused.
 */
#include "progression/menu/GlobalTimer.h"

#include "core/startup/GameTestFixture.h"
#include "engine/device/Device.h"
#include "engine/runtime/WallClock.h"

namespace {

class GlobalTimerTest : public GameTest {
 protected:
  void TearDown() override {
    // The offset set by a test belongs to the global device info and would shift the local time of
    // later tests.
    engine::Device::reset();
    GameTest::TearDown();
  }
  // The timer on a text, started.
  GlobalTimer& timer(const std::string& start, int days = 7) {
    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create("Timer");
    auto& t = go.addComponent<GlobalTimer>();
    t._startDateTime = start;
    t._daysLeft = days;
    t._timerText = &engine::GameObject::createChild(go, "Text").addComponent<engine::Text>();
    return t;
  }
  // UTC unix seconds of a date and time.
  static std::int64_t utc(int y, unsigned m, unsigned d, int hour, int minute) {
    using namespace std::chrono;
    return sys_days(year_month_day{year(y), month(m), day(d)}).time_since_epoch().count() * 86400 + hour * 3600 +
           minute * 60;
  }
};

TEST_F(GlobalTimerTest, CountsDownToTheEndInTheDevicesLocalTime) {
  engine::DeviceInfo device;
  device.utcOffsetMinutes = 180;  // three hours ahead of UTC
  engine::Device::setInfo(device);
  // 25 January 2026, 18:30 local, and seven days: the end is 1 February, 18:30 local, 15:30 UTC.
  GlobalTimer& t = timer("250120261830");
  struct Case {
    std::int64_t utcNow;
    const char* shown;
  };
  // In the first case 12:26 UTC is 15:26 local on 30 January, which leaves 2 days, 3 hours and 4
  // minutes until 18:30 on 1 February. The last two rows mark the exact end and a time well past
  // it.
  const Case cases[] = {
      {utc(2026, 1, 30, 12, 26), "02d:03h:04m"},
      {utc(2026, 1, 25, 15, 30), "07d:00h:00m"},
      {utc(2026, 1, 20, 0, 0), "12d:15h:30m"},  // before the start it counts from further away
      {utc(2026, 2, 1, 15, 29) + 59, "00d:00h:00m"},
      {utc(2026, 2, 1, 15, 30), "00:00:00"},
      {utc(2026, 3, 1, 0, 0), "00:00:00"},
  };
  for (const Case& c : cases) {
    engine::WallClock::fix(c.utcNow);
    engine.runFrame();
    EXPECT_EQ(t._timerText->text, c.shown) << c.utcNow;
  }
}

TEST_F(GlobalTimerTest, AStartThatIsNoDateShowsTheEndWithAnError) {
  // In order: empty, too short, a letter in the minutes, 31 February, hour 24 with minute 60, and
  // a sign and a space where digits belong.
  const char* bad[] = {"", "2501202618", "25012026183x", "310220261200", "250120262460", "-1012026 830"};
  for (const char* text : bad) EXPECT_FALSE(GlobalTimer::ParseStart(text).has_value()) << text;
  EXPECT_EQ(GlobalTimer::ParseStart("29022028000059"), utc(2028, 2, 29, 0, 0)) << "a leap day; more digits ignored";

  GlobalTimer& t = timer("31022026");
  engine.runFrame();
  EXPECT_EQ(t._timerText->text, "00:00:00");
  // The text is parsed in start, not in every update, so the error appears once.
  EXPECT_EQ(count(errors, "GlobalTimer"), 1);
}

}  // namespace
