#pragma once
// A signed time difference as the rows and the split panel show it: "-" and the faster colour when ahead,
// "+" and the slower colour when behind.
#include <string>
#include <string_view>

#include "engine/base/Math.h"

namespace engine {
class Text;
}

class DeltaRaceFormatter {
 public:
  struct Delta {
    std::string text;
    engine::Color color = engine::Color::white();
  };
  // Both values are taken to hundredths (halves to even). A delta equal to the time itself (no reference
  // run: its time is 0) shows the zero-delta text.
  static Delta Format(float time, float deltaTime, std::string_view zeroDeltaText, engine::Color faster,
                      engine::Color slower);
  static void FormatDelta(engine::Text* deltaText, float time, float deltaTime, std::string_view zeroDeltaText,
                          engine::Color faster, engine::Color slower);
};
