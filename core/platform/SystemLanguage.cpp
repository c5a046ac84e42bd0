#include "core/platform/SystemLanguage.h"

#include <array>

namespace {
constexpr std::array<const char*, 44> kNames = {
    "Afrikaans", "Arabic",     "Basque",  "Belarusian", "Bulgarian",  "Catalan",   "Chinese",    "Czech",
    "Danish",    "Dutch",      "English", "Estonian",   "Faroese",    "Finnish",   "French",     "German",
    "Greek",     "Hebrew",     "Hungarian", "Icelandic", "Indonesian", "Italian",  "Japanese",   "Korean",
    "Latvian",   "Lithuanian", "Norwegian", "Polish",   "Portuguese", "Romanian",  "Russian",    "SerboCroatian",
    "Slovak",    "Slovenian",  "Spanish", "Swedish",    "Thai",       "Turkish",   "Ukrainian",  "Vietnamese",
    "ChineseSimplified", "ChineseTraditional", "Unknown", "Hindi"};
}  // namespace

std::string systemLanguageName(SystemLanguage language) {
  int v = static_cast<int>(language);
  if (v < 0 || v >= static_cast<int>(kNames.size())) return std::to_string(v);
  return kNames[static_cast<size_t>(v)];
}

std::optional<SystemLanguage> parseSystemLanguage(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<SystemLanguage>(i);
  return std::nullopt;
}
