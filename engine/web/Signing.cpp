#include "engine/web/Signing.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "engine/base/Error.h"
#include "engine/codecs/Hash.h"

namespace engine {

namespace {

// One collator per thread: the reference server signs on several threads.
icu::Collator& collator() {
  thread_local std::unique_ptr<icu::Collator> c = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !made) throw GameError("cannot make the root collator");
    return made;
  }();
  return *c;
}

}  // namespace

int compareKeys(std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r = collator().compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                              icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return a.compare(b);
  // Keys equal to the collator but different in bytes still need one fixed order.
  if (r == UCOL_EQUAL) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return r == UCOL_LESS ? -1 : 1;
}

void sortByKey(FormFields& fields) {
  std::stable_sort(fields.begin(), fields.end(),
                   [](const auto& x, const auto& y) { return compareKeys(x.first, y.first) < 0; });
}

std::string phraseDigest(std::string_view phrase) { return md5Hex(phrase); }

SignedForm signForm(const OptionalFields& fields, std::string_view digest) {
  SignedForm out;
  for (const auto& [k, v] : fields)
    if (v) out.fields.emplace_back(k, *v);
  sortByKey(out.fields);
  for (const auto& [k, v] : out.fields) {
    out.signatureText += k;
    out.signatureText += '=';
    out.signatureText += v;
  }
  out.signatureText += digest;
  out.fields.emplace_back("sig", md5Hex(out.signatureText));
  return out;
}

std::string signatureOf(FormFields fields, std::string_view digest) {
  sortByKey(fields);
  std::string text;
  for (const auto& [k, v] : fields) {
    text += k;
    text += '=';
    text += v;
  }
  text += digest;
  return md5Hex(text);
}

}  // namespace engine

namespace engine {

std::string loadSigningPhrase(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text;
  char buf[4096];
  // A phrase is short; a huge file is not one.
  while (in && text.size() < 4096) {
    in.read(buf, sizeof buf);
    text.append(buf, static_cast<std::size_t>(in.gcount()));
  }
  if (text.size() >= 4096) return {};
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.pop_back();
  return text;
}

}  // namespace engine
