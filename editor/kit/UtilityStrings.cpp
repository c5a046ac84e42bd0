#include "editor/kit/UtilityStrings.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Unicode.h"

namespace UtilityStrings {
namespace {
bool upper(char c) { return c >= 'A' && c <= 'Z'; }
bool lower(char c) { return c >= 'a' && c <= 'z'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string InsertSpacesIntoCamelCase(std::string_view s) {
  // Every position where one of the three look-arounds holds gets one blank; bytes of other scripts are
  // never ASCII letters or digits, so walking bytes is walking characters here.
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  for (std::size_t i = 0; i <= s.size(); ++i) {
    const bool capitalBeforeDigit = i + 2 < s.size() && upper(s[i]) && lower(s[i + 1]) && digit(s[i + 2]);
    const bool afterLower = i > 0 && lower(s[i - 1]) && i < s.size() && (upper(s[i]) || digit(s[i]));
    if (capitalBeforeDigit || afterLower) out.push_back(' ');
    if (i < s.size()) out.push_back(s[i]);
  }
  return out;
}

std::string CleanUpString(std::string_view text, std::size_t maxLength) {
  std::u32string kept;
  for (char32_t c : engine::ui::decodeUtf8(text)) {
    static constexpr std::u32string_view kAllowed = U".@_*+$<>- ";
    if (engine::ui::isWordCharacter(c) || kAllowed.find(c) != std::u32string_view::npos) kept.push_back(c);
  }
  if (kept.size() > maxLength) kept.resize(maxLength);
  return engine::ui::encodeUtf8(kept);
}

}  // namespace UtilityStrings
