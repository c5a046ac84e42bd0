/*
 * Counts down to a local date by turning calendar text into plain seconds. The start is parsed
 * once into the two stored times, and each update subtracts the current local time from the end
 * and formats the rest. Both sides use the device's local calendar, so the offset is added to the
 * clock and never to the parsed date.
 */
#include "progression/menu/GlobalTimer.h"

#include <chrono>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/runtime/WallClock.h"

namespace {
constexpr std::int64_t kDay = 86400;  // seconds

// The decimal number of `count` digits at `at`; nothing when one is no digit.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  // Reads without a bounds check, so the caller must make sure that `at + count` fits; ParseStart
  // does so by asking for twelve characters first.
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}
}  // namespace

std::optional<std::int64_t> GlobalTimer::ParseStart(std::string_view text) {
  if (text.size() < 12) return std::nullopt;
  auto day = digits(text, 0, 2), month = digits(text, 2, 2), year = digits(text, 4, 4);
  auto hour = digits(text, 8, 2), minute = digits(text, 10, 2);
  if (!day || !month || !year || !hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // ok() turns down days a month doesn't have, such as 31 February, but accepts year 0, hence the
  // second test.
  if (!date.ok() || *year < 1) return std::nullopt;
  const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
  return days * kDay + *hour * 3600 + *minute * 60;
}

std::string GlobalTimer::Format(std::int64_t remaining) {
  if (remaining <= 0) return "00:00:00";
  char text[48];
  // Each unit takes what the larger one left: 183840 seconds give 2 days, then 11040 / 3600 = 3
  // hours, then 240 / 60 = 4 minutes. Seconds are dropped, so the last minute reads "00d:00h:00m".
  std::snprintf(text, sizeof text, "%02lldd:%02lldh:%02lldm", static_cast<long long>(remaining / kDay),
                static_cast<long long>(remaining % kDay / 3600), static_cast<long long>(remaining % 3600 / 60));
  return text;
}

std::int64_t GlobalTimer::LocalNow() {
  return engine::WallClock::unixSeconds() + std::int64_t{engine::Device::info().utcOffsetMinutes} * 60;
}

void GlobalTimer::start() {
  std::optional<std::int64_t> startAt = ParseStart(_startDateTime);
  if (!startAt) {
    // Left at the epoch, the countdown shows that it is over.
    engine::Log::error("GlobalTimer: \"" + _startDateTime + "\" is no start date (ddMMyyyyHHmm)");
    return;
  }
  _startDateTimeDT = *startAt;
  // Widened before multiplying, so a large number of days can't overflow an int. Seven days add
  // 604800 seconds.
  _endDateTimeDT = _startDateTimeDT + std::int64_t{_daysLeft} * kDay;
}

void GlobalTimer::update() {
  // Worked out afresh from the wall clock, so skipped or slow frames cause no drift.
  if (engine::Text* text = _timerText.get()) text->text = Format(_endDateTimeDT - LocalNow());
}
