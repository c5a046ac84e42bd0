/*
 * Turns a time difference into signed text and a colour; FormatDelta only writes what Format
 * returns into a label.
 */
#include "race/screens/DeltaRaceFormatter.h"

#include <cmath>

#include "engine/base/Text.h"
#include "engine/ui/Graphic.h"

namespace {
// Widening to double first keeps exact halves exact: 0.125 becomes 12.5 and rounds to 12, and
// 0.375 becomes 37.5 and rounds to 38.
double hundredths(float v) { return std::nearbyint(static_cast<double>(v) * 100.0) / 100.0; }
}  // namespace

DeltaRaceFormatter::Delta DeltaRaceFormatter::Format(float time, float deltaTime, std::string_view zeroDeltaText,
                                                     engine::Color faster, engine::Color slower) {
  const double d = hundredths(deltaTime);
  const double t = hundredths(time);
  const std::string span = engine::TimeSpan::fromSeconds(std::fabs(d)).format("mm\\:ss\\:ff");
  // Compared after rounding and before the sign. A delta of 0.004 against a time of 30 passes all
  // three tests and shows a white "00:00:00".
  if (d == t) return {std::string(zeroDeltaText), engine::Color::white()};
  if (d < 0) return {"-" + span, faster};
  if (d > 0) return {"+" + span, slower};
  return {span, engine::Color::white()};
}

void DeltaRaceFormatter::FormatDelta(engine::Text* deltaText, float time, float deltaTime,
                                     std::string_view zeroDeltaText, engine::Color faster, engine::Color slower) {
  if (!deltaText) return;
  Delta delta = Format(time, deltaTime, zeroDeltaText, faster, slower);
  deltaText->text = std::move(delta.text);
  deltaText->color = delta.color;
}
