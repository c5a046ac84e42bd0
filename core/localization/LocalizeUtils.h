#pragma once
// Reading locale tables into Localize. A table is UTF-8 text: a header line, then one "key;value" line
// per entry. "\n" (backslash, n) in a value is a line break; a key "name[i]" fills element i of a list.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct LocalizeStruct {
  LocalizeStruct() = default;
  LocalizeStruct(std::vector<std::string> localizeArray, std::vector<std::string> localizeNamesArray)
      : LocalizeArray(std::move(localizeArray)), LocalizeNamesArray(std::move(localizeNamesArray)) {}
  std::vector<std::string> LocalizeArray;       // one locale table per language
  std::vector<std::string> LocalizeNamesArray;  // the language names, index for index
};

class LocalizeUtils {
 public:
  // Highest list index a table may fill; larger ones are skipped with a warning.
  static constexpr int kMaxListIndex = 1024;

  // add false: the header line is skipped and the cache emptied first; add true: every line is read
  // and the cache kept.
  static void load(std::span<const std::uint8_t> csv, bool add);
  static void load(std::string_view csv, bool add);
  // Every line with ";" (the first too), keys and values unquoted; no built-ins, no line breaks.
  static void LoadAdd(std::string_view csv);
  // A comma-separated sheet (keys, then one column per language) into one table per language.
  static LocalizeStruct ParseDataLocalize(std::string_view csvBytes);
  static std::string extractString(std::string_view str);
  static std::string extractString2(std::string_view str) { return std::string(str); }

  // "name[digits]" split as the loader does; false when the key holds no "[". The index is capped:
  // above kMaxListIndex it is reported as -1.
  static bool SplitIndexedKey(std::string_view key, std::string& name, int& index);
  // The lines of a text: BOM skipped, ends at LF, CR or CR LF.
  static std::vector<std::string_view> Lines(std::string_view text);
};
