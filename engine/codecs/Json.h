#pragma once
// JSON values: nlohmann's order-preserving form, so objects keep the order they were read or built in.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// The deepest nesting parseJson accepts; deeper input is refused rather than risking the stack.
inline constexpr int kJsonMaxDepth = 256;

// Nothing (and a warning naming `what`) when the text is not one JSON value.
std::optional<Json> parseJson(std::string_view text, std::string_view what = "json");

// Any value read as text: a string as it stands, a number or bool as written in JSON ("12", "0.5",
// "true"), null as the empty text, an array or object as its compact JSON.
std::string jsonAsText(const Json& value);

// A whole number, as the server writes it: a JSON integer or a text that reads as one ("12", not "1.5").
std::optional<std::int64_t> jsonWholeNumber(const Json& value);

// A reply's key that must be there: its value, or GameError "no "key"".
const Json& jsonRequired(const Json& object, const char* key);
// The same as a whole number (jsonWholeNumber); GameError naming the key and the value when it is none.
std::int64_t jsonRequiredWholeNumber(const Json& object, const char* key);

// Compact JSON text (UTF-8; invalid UTF-8 inside strings is replaced rather than thrown on).
std::string jsonDump(const Json& value, int indent = -1);

}  // namespace engine
