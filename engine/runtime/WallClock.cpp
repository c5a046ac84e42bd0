#include "engine/runtime/WallClock.h"

#include <chrono>

namespace engine {

namespace {
std::optional<std::int64_t> g_fixed;
}

std::int64_t WallClock::unixSeconds() {
  if (g_fixed) return *g_fixed;
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::fix(std::optional<std::int64_t> unixSeconds) { g_fixed = unixSeconds; }

void WallClock::advance(std::int64_t seconds) {
  if (g_fixed) *g_fixed += seconds;
}

bool WallClock::isFixed() { return g_fixed.has_value(); }

}  // namespace engine
