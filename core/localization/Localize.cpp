#include "core/localization/Localize.h"

#include "core/localization/LocalizeUtils.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"

namespace {

// The built-in entries the game and its framework rely on, with their defaults.
std::map<std::string, Localize::BuiltIn, std::less<>> defaultBuiltIns() {
  std::map<std::string, Localize::BuiltIn, std::less<>> b;
  auto text = [&](const char* name, std::string def = {}) { b[name] = Localize::BuiltIn{false, std::move(def), {}}; };
  auto list = [&](const char* name, std::vector<std::string> def = {}) {
    b[name] = Localize::BuiltIn{true, {}, std::move(def)};
  };
  text("yes");
  text("no");
  list("ui_localeNames", {"en_US", "ru_RU", "pt_PT", "fr_FR"});
  list("career_cup");
  list("rarity");
  return b;
}

}  // namespace

std::map<std::string, std::string, std::less<>>& Localize::dict() {
  static std::map<std::string, std::string, std::less<>> d;
  return d;
}

std::map<std::string, Localize::BuiltIn, std::less<>>& Localize::builtIns() {
  static std::map<std::string, BuiltIn, std::less<>> b = defaultBuiltIns();
  return b;
}

const std::map<std::string, std::string, std::less<>>& Localize::hash() { return dict(); }

Localize::BuiltIn* Localize::FindBuiltIn(std::string_view name) {
  auto& b = builtIns();
  auto it = b.find(name);
  return it == b.end() ? nullptr : &it->second;
}

void Localize::Reset() {
  dict().clear();
  builtIns() = defaultBuiltIns();
}

bool Localize::TryT(std::string_view key, std::optional<std::string_view> def, std::string& out) {
  auto& d = dict();
  if (auto it = d.find(key); it != d.end()) {
    out = it->second;
    return true;
  }
  if (BuiltIn* b = FindBuiltIn(key); b && !b->isList) {
    d.emplace(std::string(key), b->text);
    out = b->text;
    return true;
  }
  if (def) {
    out = std::string(*def);
    return true;
  }
  if (key.find('[') == std::string_view::npos) {
    out = std::string(key);
    return true;
  }
  std::string name;
  int index = 0;
  LocalizeUtils::SplitIndexedKey(key, name, index);
  if (BuiltIn* b = FindBuiltIn(name); b && b->isList) {
    if (const std::string* e = engine::checkedAt(b->list, index)) {
      out = *e;
      return true;
    }
  }
  out.clear();
  return false;
}

std::string Localize::T(std::string_view key, std::optional<std::string_view> def) {
  std::string out;
  if (!TryT(key, def, out)) engine::Log::warning("Localize: no text for " + std::string(key));
  return out;
}

std::string Localize::Format(std::string_view v, const std::vector<engine::text::FormatArg>& args) {
  std::string pattern = T(v);
  try {
    return engine::text::formatList(pattern, args);
  } catch (const std::exception& e) {
    engine::Log::warning("Localize: text of " + std::string(v) + " does not fit its arguments: " + e.what());
    return pattern;
  }
}

std::optional<std::vector<std::string>> Localize::TT(std::string_view key) {
  BuiltIn* b = FindBuiltIn(key);
  if (!b || !b->isList) return std::nullopt;
  return b->list;
}
