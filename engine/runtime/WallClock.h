#pragma once
// The device's calendar clock in UTC unix seconds (server-aligned times start from it). Tests fix it,
// so anything computed from the date is deterministic.
#include <cstdint>
#include <optional>

namespace engine {

class WallClock {
 public:
  static std::int64_t unixSeconds();
  // Fixed at that time until cleared with nothing; a fixed clock moves only through advance().
  static void fix(std::optional<std::int64_t> unixSeconds);
  static void advance(std::int64_t seconds);
  static bool isFixed();
};

}  // namespace engine
