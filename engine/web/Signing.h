#pragma once
// The game server's request signature, shared by the client and the reference server so both sign
// alike: fields in culture-aware key order (ICU's root collator), key "=" value joined without
// separators, then the phrase digest; "sig" is the lowercase hex MD5 of that text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/Web.h"

namespace engine {

// Culture-aware comparison of two UTF-8 keys (the root locale's default ordering).
int compareKeys(std::string_view a, std::string_view b);
// Sorts pairs ascending by key with compareKeys.
void sortByKey(FormFields& fields);

// A field whose value is absent is neither sent nor signed; an empty text is both.
using OptionalFields = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct SignedForm {
  FormFields fields;          // sorted, absent values dropped, "sig" last
  std::string signatureText;  // what was hashed (holds the phrase digest: never log it)
};

SignedForm signForm(const OptionalFields& fields, std::string_view phraseDigest);
// The "sig" value of fields that do not hold "sig" (sorted here; callers need not sort).
std::string signatureOf(FormFields fields, std::string_view phraseDigest);
// The digest of the signing phrase that takes part in every signature.
std::string phraseDigest(std::string_view phrase);
// Reads the signing phrase from its file (trailing line breaks and blanks dropped), so the game and the
// server read it alike. Empty when the file is missing or holds no phrase.
std::string loadSigningPhrase(const std::string& path);

}  // namespace engine
