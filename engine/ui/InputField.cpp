#include "engine/ui/InputField.h"

#include <unicode/uchar.h>

namespace engine {

namespace ui {

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    char32_t cp = c & (0x3F >> n);
    bool ok = n > 0 && i + n < s.size();
    for (std::size_t k = 1; ok && k <= n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      ok = (d & 0xC0) == 0x80;
      cp = (cp << 6) | (d & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < kMin[n]) {
      out.push_back(0xFFFD);  // one replacement per bad lead byte
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

std::string encodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace ui

namespace {

bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The content type's rule for one character appended to `t`; returns the character to insert or 0.
char32_t contentRule(ContentType type, const std::u32string& t, char32_t c) {
  std::size_t pos = t.size();
  switch (type) {
    case ContentType::IntegerNumber:
      if (isAsciiDigit(c)) return c;
      return (c == '-' && pos == 0) ? c : 0;
    case ContentType::DecimalNumber:
      if (isAsciiDigit(c)) return c;
      if (c == '-' && pos == 0) return c;
      if (c == '.' && t.find(U'.') == std::u32string::npos) return c;
      return 0;
    case ContentType::Pin:
      return isAsciiDigit(c) ? c : 0;
    case ContentType::Alphanumeric:
      return (isAsciiDigit(c) || isAsciiLetter(c)) ? c : 0;
    case ContentType::Name: {
      char32_t prev = pos ? t[pos - 1] : 0;
      if (u_isalpha(static_cast<UChar32>(c))) {
        // Words start with a capital, the rest in small letters.
        bool wordStart = pos == 0 || prev == ' ';
        return static_cast<char32_t>(wordStart ? u_toupper(static_cast<UChar32>(c))
                                               : u_tolower(static_cast<UChar32>(c)));
      }
      if (c == ' ') return (pos > 0 && prev != ' ' && prev != '\'') ? c : 0;
      if (c == '\'') return (pos > 0 && u_isalpha(static_cast<UChar32>(prev)) && t.find(U'\'') == std::u32string::npos) ? c : 0;
      return 0;
    }
    case ContentType::EmailAddress: {
      if (isAsciiDigit(c) || isAsciiLetter(c)) return c;
      if (c == '@') return (pos > 0 && t.find(U'@') == std::u32string::npos) ? c : 0;
      if (c == '.') return (pos > 0 && t[pos - 1] != '.' && t[pos - 1] != '@') ? c : 0;
      static const std::u32string extra = U"!#$%&'*+-/=?^_`{|}~";
      return extra.find(c) != std::u32string::npos ? c : 0;
    }
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
    case ContentType::Custom:
      return c;
  }
  return c;
}

}  // namespace

bool InputField::accept(std::string& text, char32_t c) const {
  std::u32string t = ui::decodeUtf8(text);
  if (c == '\n' && lineType != LineType::MultiLineNewline) return false;
  if (limit_ > 0 && static_cast<int>(t.size()) >= limit_) return false;
  c = contentRule(contentType_, t, c);
  if (c == 0) return false;
  if (onValidateInput) {
    c = onValidateInput(text, static_cast<int>(t.size()), c);
    if (c == 0) return false;
  }
  text += ui::encodeUtf8(std::u32string(1, c));
  return true;
}

std::string InputField::filtered(std::string_view in) const {
  std::string out;
  for (char32_t c : ui::decodeUtf8(in)) accept(out, c);
  return out;
}

void InputField::setTextWithoutNotify(std::string_view text) { text_ = filtered(text); }

void InputField::setText(std::string_view text) {
  std::string next = filtered(text);
  if (next == text_) return;
  text_ = std::move(next);
  changed_.invoke(text_);
}

bool InputField::activate() {
  if (!acceptsPointer()) return false;
  focused_ = true;
  return true;
}

void InputField::deactivate() {
  if (!focused_) return;
  focused_ = false;
  endEdit_.invoke(text_);
}

int InputField::type(std::string_view utf8) {
  if (!focused_ && !activate()) return 0;
  if (readOnly || !isInteractable()) return 0;
  int n = 0;
  for (char32_t c : ui::decodeUtf8(utf8)) {
    if (c == '\n' && lineType != LineType::MultiLineNewline) {
      submit();
      break;
    }
    if (accept(text_, c)) {
      ++n;
      changed_.invoke(text_);
    }
  }
  return n;
}

bool InputField::backspace() {
  if (!focused_ || readOnly || text_.empty()) return false;
  std::u32string t = ui::decodeUtf8(text_);
  t.pop_back();
  text_ = ui::encodeUtf8(t);
  changed_.invoke(text_);
  return true;
}

void InputField::submit() {
  if (lineType == LineType::MultiLineNewline) {
    type("\n");
    return;
  }
  deactivate();
}

int InputField::length() const { return static_cast<int>(ui::decodeUtf8(text_).size()); }

}  // namespace engine
