// A racing-line file ships with the game but is read like any file: any text must give points within the
// cap and tube pieces that end at the last point, or no line at all.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "race/ghosts/Trajectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
    engine::Log::setEcho(false);
    return true;
  }();
  (void)ready;
  auto line = Trajectory::LineOfFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!line) return 0;
  auto points = Trajectory::GetMotionData(*line);
  if (!points) return 0;
  if (points->size() > Trajectory::kMaxPoints || points->size() > line->size()) __builtin_trap();
  const int n = static_cast<int>(points->size());
  for (int perPiece : {3, 10, 64}) {
    auto starts = Trajectory::PieceStarts(n, perPiece);
    if (n == 0 ? !starts.empty() : starts.empty() || starts.back() + perPiece < n) __builtin_trap();
    for (std::size_t i = 1; i < starts.size(); ++i)
      if (starts[i] != starts[i - 1] + perPiece - 2) __builtin_trap();
  }
  return 0;
}
