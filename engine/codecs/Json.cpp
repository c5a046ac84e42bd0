#include "engine/codecs/Json.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace engine {

namespace {
struct TooDeep {};
}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string_view what) {
  try {
    Json::parser_callback_t limit = [](int depth, Json::parse_event_t, Json&) {
      if (depth > kJsonMaxDepth) throw TooDeep{};
      return true;
    };
    return Json::parse(text.begin(), text.end(), limit);
  } catch (const TooDeep&) {
    Log::warning(std::string(what) + ": nested too deep");
  } catch (const std::exception& e) {
    Log::warning(std::string(what) + ": not JSON (" + e.what() + ")");
  }
  return std::nullopt;
}

std::string jsonAsText(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string: return value.get_ref<const std::string&>();
    case Json::value_t::null: return {};
    default: return jsonDump(value);
  }
}

std::optional<std::int64_t> jsonWholeNumber(const Json& value) {
  std::int64_t out = 0;
  if ((value.is_number_integer() || value.is_string()) && text::tryParse(jsonAsText(value), out)) return out;
  return std::nullopt;
}

const Json& jsonRequired(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) throw GameError(std::string("no \"") + key + "\"");
  return *it;
}

std::int64_t jsonRequiredWholeNumber(const Json& object, const char* key) {
  const Json& value = jsonRequired(object, key);
  auto v = jsonWholeNumber(value);
  if (!v) throw GameError(std::string("\"") + key + "\" is no whole number: " + jsonAsText(value));
  return *v;
}

std::string jsonDump(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
