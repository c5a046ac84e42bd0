#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding).
#include <optional>
#include <string>
#include <string_view>

#include "engine/codecs/Bytes.h"

namespace engine {

std::string base64Encode(ByteView bytes);
inline std::string base64Encode(std::string_view text) { return base64Encode(asBytes(text)); }

// Nothing for text that is not padded Base64 (blanks and line breaks between groups are skipped).
std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace engine
