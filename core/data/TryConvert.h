#pragma once
// Lenient number conversion with "." as decimal separator and "," as group separator, whatever the
// device's language. Every conversion returns its default on failure instead of failing; the one
// exception is a JSON value whose text is no number given to ToFloat (GameError).
// One set serves both the game's and the platform library's callers (the union of their operations).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/codecs/Json.h"

class TryConvert {
 public:
  // Shortest text that reads back to v, "." as decimal separator.
  static std::string ToString(double v);

  // From a value of any kind ("object"): nothing is 0; an int as is; a float truncated toward zero;
  // a double rounded to the nearest (halves to even); a bool 0 or 1; a text through ToInt32(text, 0);
  // a JSON integer as is, a JSON floating number truncated, any other JSON value through its text.
  // Values out of the int range give 0.
  static int ToInt32(std::nullptr_t) { return 0; }
  static int ToInt32(int val) { return val; }
  static int ToInt32(float val);
  static int ToInt32(double val);
  static int ToInt32(bool val) { return val ? 1 : 0; }
  static int ToInt32(const char* val) { return ToInt32(val, 0); }
  static int ToInt32(const std::string& val) { return ToInt32(std::string_view(val), 0); }
  static int ToInt32(const engine::Json& val);

  // From a text: without "." an optionally signed decimal integer (blanks around allowed); with "." a
  // float with the fixed format, truncated toward zero. Missing text, no number or out of range: def.
  static int ToInt32(std::string_view val, int def);
  static int ToInt32(const char* val, int def) { return val ? ToInt32(std::string_view(val), def) : def; }
  static int ToInt32(const std::string& val, int def) { return ToInt32(std::string_view(val), def); }

  // The integer parse alone; a missing text (nullptr) gives 0.
  static int ToInt(const char* val, int def) { return val ? ToInt(std::string_view(val), def) : 0; }
  static int ToInt(std::string_view val, int def);
  static std::int64_t ToLong(const char* val, std::int64_t def) { return val ? ToLong(std::string_view(val), def) : 0; }
  static std::int64_t ToLong(std::string_view val, std::int64_t def);
  // The low 16 bits, as a signed 16-bit value.
  static std::int16_t ToInt16(std::int64_t roomMapNumber);

  // Hexadecimal ("0x" or "0X" prefix allowed; eight digits with the top bit set are negative). A missing
  // text gives 0; failure gives def.
  static int HexToInt32(const char* value, int def) { return value ? HexToInt32(std::string_view(value), def) : 0; }
  static int HexToInt32(std::string_view value, int def);
  static int ToInt32FromHex(std::string_view hex, int def) { return HexToInt32(hex, def); }
  static int ToInt32FromHex(const char* hex, int def) { return HexToInt32(hex, def); }

  // From a value of any kind: nothing is 0; an int, float or double converted; a text through
  // ToFloat(text, 0); a JSON number converted, any other JSON value's text parsed (GameError when it is
  // no number).
  static float ToFloat(std::nullptr_t) { return 0; }
  static float ToFloat(int val) { return static_cast<float>(val); }
  static float ToFloat(float val) { return val; }
  static float ToFloat(double val) { return static_cast<float>(val); }
  static float ToFloat(const char* val) { return ToFloat(val, 0.0f); }
  static float ToFloat(const std::string& val) { return ToFloat(std::string_view(val), 0.0f); }
  static float ToFloat(const engine::Json& val);

  // A float text: leading sign, "," group separators in the whole part, "." decimals, exponent, blanks
  // around. A missing text gives 0; failure gives def.
  static float ToFloat(std::string_view val, float def);
  static float ToFloat(const char* val, float def) { return val ? ToFloat(std::string_view(val), def) : 0.0f; }
  static float ToFloat(const std::string& val, float def) { return ToFloat(std::string_view(val), def); }
  // The same as a double; failure (or a missing text) gives 0.
  static double ToDouble(std::string_view val);
  static double ToDouble(const char* val) { return val ? ToDouble(std::string_view(val)) : 0.0; }
  static double ToDouble(const std::string& val) { return ToDouble(std::string_view(val)); }

  // Parses with the fixed number format; false (out untouched) when the text is no number.
  static bool ParseFloat(std::string_view text, double& out);
};
