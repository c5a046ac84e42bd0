#pragma once
// Parsing of the request body: a URL-encoded UTF-8 form, capped in every size.
#include <cstddef>
#include <optional>
#include <string_view>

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

}  // namespace server
