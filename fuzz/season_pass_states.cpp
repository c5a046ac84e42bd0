// The season pass's stored cell states, as the store or the server's reply hands them back: whatever the
// text, reading it never fails, and what the tracker writes reads back to the same text, before and
// after the menu marks rows reached and cells gathered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "progression/seasonpass/SeasonPassStatesTracker.h"

namespace {
void roundTrip() {
  const std::string written = SeasonPassStatesTracker::GetStatesStr();
  SeasonPassStatesTracker::LoadRewardsData(written);
  if (SeasonPassStatesTracker::GetStatesStr() != written) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  SeasonPassStatesTracker::LoadRewardsData(std::string(reinterpret_cast<const char*>(data), size));
  roundTrip();
  SeasonPassStatesTracker::SetRewardCompleted(0);
  SeasonPassStatesTracker::SetRewardItemGathered(1, 1);
  const SeasonPassStatesTracker::States first = SeasonPassStatesTracker::GetRewardItemState(0);
  if (first[0] == 0 || first[1] == 0 || SeasonPassStatesTracker::GetRewardItemState(1)[1] != 2) std::abort();
  roundTrip();
  return 0;
}
