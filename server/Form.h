#pragma once
// Parsing of the request body (a URL-encoded UTF-8 form, capped in every size) and of its numbers.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/web/Web.h"

namespace server {

struct FormLimits {
  std::size_t maxBodyBytes = 1u << 20;
  std::size_t maxFields = 256;
  std::size_t maxKeyBytes = 64;
  std::size_t maxValueBytes = 256u << 10;
};

// The fields in body order; nothing when a limit is passed, a key repeats or a key is empty.
std::optional<engine::FormFields> parseForm(std::string_view body, const FormLimits& limits = {});

// A decimal integer of at most 18 digits with an optional minus sign, and nothing else.
std::optional<long long> parseInteger(std::string_view text);

// A version text of numeric parts ("1.0.0", "1.2.0.57"): digits parted by dots, at most 8 parts of at most
// 9 digits; nothing for anything else.
using Version = std::vector<long long>;
std::optional<Version> parseVersion(std::string_view text);
// Part by part, a missing part counting as 0: "1.2" equals "1.2.0".
bool versionBelow(const Version& a, const Version& b);

}  // namespace server
