#pragma once
// A countdown to a fixed local date: `_daysLeft` days after `_startDateTime`, shown as days, hours and
// minutes; "00:00:00" once it is over.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class GlobalTimer : public engine::Component {
 public:
  std::string _startDateTime;  // twelve digits: day (2), month (2), year (4), hour (2), minute (2), local time
  int _daysLeft = 7;
  engine::Ptr<engine::Text> _timerText;
  // Local calendar times: seconds from 1 January 1970, 00:00 of the device's own clock.
  std::int64_t _startDateTimeDT = 0;
  std::int64_t _endDateTimeDT = 0;

  void start() override;
  void update() override;

  // The start as local calendar seconds; nothing for a text that is no date and time.
  static std::optional<std::int64_t> ParseStart(std::string_view text);
  // What the timer shows with that many seconds left.
  static std::string Format(std::int64_t remaining);
  // The device's local time now, in the same seconds.
  static std::int64_t LocalNow();
};
