// Number and format texts come from outside (stored settings, server replies, locale tables): any
// bytes must parse or fail cleanly, written numbers must read back, and a bad pattern may only throw
// the project's error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "engine/ui/InputField.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  using namespace engine;

  double d = 0;
  if (text::tryParse(text, d) && std::isfinite(d)) {
    double back = 0;
    if (!text::tryParse(text::toString(d), back) || back != d) std::abort();
  }
  float f = 0;
  if (text::tryParse(text, f) && std::isfinite(f)) {
    float back = 0;
    if (!text::tryParse(text::toString(f), back) || back != f) std::abort();
  }
  int i = 0;
  text::tryParse(text, i);
  std::int64_t l = 0;
  text::tryParse(text, l);

  double value = 0;
  if (size >= sizeof value) std::memcpy(&value, data, sizeof value);
  try {
    text::formatList(text, {value, static_cast<int>(size), "x", static_cast<float>(value), true,
                            TimeSpan::fromSeconds(value)});
  } catch (const GameError&) {
  }
  try {
    text::formatNumber(value, text);
    text::formatNumber(static_cast<std::int64_t>(size) - 100, text);
  } catch (const GameError&) {
  }
  try {
    TimeSpan::fromSeconds(value).format(text);
  } catch (const GameError&) {
  }

  std::u32string cps = ui::decodeUtf8(text);
  if (ui::decodeUtf8(ui::encodeUtf8(cps)) != cps) std::abort();
  return 0;
}
