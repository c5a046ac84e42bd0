#pragma once
// The process-wide text table: texts loaded from the current locale table, cached lookups, and the
// built-in entries (named texts and lists of texts that a table may fill like ordinary keys).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Text.h"

class Localize {
 public:
  // The loaded text, else the built-in text of that name, else def when given, else the key itself.
  // A key "name[i]" not in the table selects element i of the built-in list `name`; when there is no
  // such element the lookup fails: T gives the empty text, TryT reports false.
  static std::string T(std::string_view key, std::optional<std::string_view> def = std::nullopt);
  static bool TryT(std::string_view key, std::optional<std::string_view> def, std::string& out);
  // Composite formatting ("{0}", "{1}"...) of T(v). A text whose slots do not match the arguments
  // is logged and shown unformatted: tables are outside data.
  static std::string Format(std::string_view v, const std::vector<engine::text::FormatArg>& args);
  template <class... A>
  static std::string Format(std::string_view v, const A&... args) {
    return Format(v, std::vector<engine::text::FormatArg>{engine::text::FormatArg(args)...});
  }
  // Elements of the built-in list `key`; nothing when there is no such list.
  static std::optional<std::vector<std::string>> TT(std::string_view key);
  static const std::map<std::string, std::string, std::less<>>& hash();

  // Built-in entries, found by name (case-sensitive).
  struct BuiltIn {
    bool isList = false;
    std::string text;
    std::vector<std::string> list;
  };
  static BuiltIn* FindBuiltIn(std::string_view name);

  // Back to the state of process start (empty dictionary, built-in defaults). For tests.
  static void Reset();

 private:
  friend class LocalizeUtils;
  static std::map<std::string, std::string, std::less<>>& dict();
  static std::map<std::string, BuiltIn, std::less<>>& builtIns();
};
