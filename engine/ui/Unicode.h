#pragma once
// Character classes and case of UTF-8 text, as the game's text filters and labels need them; the
// classes are Unicode's, so Cyrillic and other scripts count as letters.
#include <string>
#include <string_view>

namespace engine::ui {

bool isLetterOrDigit(char32_t c);  // letters of every script, decimal digits
// A regular-expression word character: letters, non-spacing marks, decimal digits, connectors ("_").
bool isWordCharacter(char32_t c);
bool isWhiteSpace(char32_t c);  // separators and the control blanks (tab, line breaks, ...)
bool isNullOrWhiteSpace(std::string_view utf8);

// Upper case of every script, without regard to the device's language.
std::string toUpper(std::string_view utf8);

}  // namespace engine::ui
