#pragma once
// Text helpers of the editor's labels.
#include <string>
#include <string_view>

namespace UtilityStrings {

// A blank before an upper-case letter followed by a lower-case letter and a digit, and at every step from a
// lower-case letter to an upper-case letter or a digit ("ObjectName2" -> "Object Name 2"). ASCII letters
// only, as the palette's template names are.
std::string InsertSpacesIntoCamelCase(std::string_view text);

// Keeps word characters (of every script) and ". @ _ * + $ < > - " and blanks, cut to `maxLength`
// characters.
std::string CleanUpString(std::string_view text, std::size_t maxLength = 75);

}  // namespace UtilityStrings
