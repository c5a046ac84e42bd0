#include "core/data/AuxFunc.h"

#include <cctype>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Compression.h"
#include "engine/codecs/Hash.h"

const std::string AuxFunc::latin1Codes = "QWERTYUIOPASDFGHJKLZXCVBNM";
const std::vector<char> AuxFunc::spaceSeparator = {' '};

std::string AuxFunc::GetMD5(std::string_view text) { return engine::md5Hex(text); }
std::string AuxFunc::GetMD5(engine::ByteView bytes) { return engine::md5Hex(bytes); }

std::string AuxFunc::GetMD5(const HashInput& obj, bool colonForm) {
  std::string hex;
  if (const auto* text = std::get_if<std::string>(&obj)) {
    hex = GetMD5(std::string_view(*text));
  } else if (const auto* bytes = std::get_if<engine::Bytes>(&obj)) {
    hex = GetMD5(engine::ByteView(*bytes));
  } else {
    throw engine::GameError("GetMD5: nothing to hash");
  }
  if (!colonForm) return hex;
  std::string out;
  out.reserve(47);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    if (i) out.push_back(':');
    out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(hex[i]))));
    out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(hex[i + 1]))));
  }
  return out;
}

std::string AuxFunc::GetBase64(std::string_view text) { return engine::base64Encode(text); }

std::string AuxFunc::FromBase64String(std::string_view text) {
  auto bytes = engine::base64Decode(text);
  if (!bytes) {
    engine::Log::warning("FromBase64String: not Base64 (" + std::to_string(text.size()) + " characters)");
    throw engine::GameError("not a Base64 text");
  }
  return engine::toText(*bytes);
}

engine::Bytes AuxFunc::Zip(std::string_view text) { return engine::Compression::gzip(text); }

std::string AuxFunc::Unzip(engine::ByteView bytes) {
  auto out = engine::Compression::gunzip(bytes);  // logs what went wrong
  if (!out) throw engine::GameError("Unzip: corrupt or oversized GZip data");
  return engine::toText(*out);
}

void AuxFunc::CopyTo(std::istream& src, std::ostream& dest) {
  char buffer[4096];
  for (;;) {
    src.read(buffer, sizeof buffer);
    std::streamsize n = src.gcount();
    if (n <= 0) break;
    dest.write(buffer, n);
  }
}

bool AuxFunc::IsDigit(char32_t c) {
  char32_t low = c & 0xFFu;
  return low >= U'0' && low <= U'9';
}

std::string AuxFunc::GetLatin1Code(int num, int needRazm) {
  // A negative number would index before the table: it has no code.
  if (needRazm < 0 || num < 0) return {};
  const std::int64_t most = static_cast<std::int64_t>(needRazm) + 1;
  std::string out;
  std::int64_t written = 0;
  for (;;) {
    out.insert(out.begin(), latin1Codes[static_cast<std::size_t>(num % 26)]);
    num /= 26;
    ++written;
    if ((num == 0 && written >= needRazm) || written == most) break;
  }
  return out;
}

int AuxFunc::RandomSelectWithChance(const std::vector<int>& weights) {
  if (weights.empty()) return 0;
  std::int64_t total = 0;
  for (int w : weights) total += w;
  std::vector<double> ends(weights.size());
  std::vector<std::int64_t> changed(weights.size());
  double sum = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    changed[i] = weights[i] != 0 ? total - weights[i] : 0;
    sum += static_cast<double>(changed[i]);
    ends[i] = sum;
  }
  float r = engine::Random::global().range(0.0f, static_cast<float>(ends.back()));
  // Only the first four entries are scanned, and never past the end of a shorter list.
  const std::size_t scanned = std::min<std::size_t>(4, weights.size());
  double previous = 0;
  for (std::size_t i = 0; i < scanned; ++i) {
    if (changed[i] > 0 && previous <= r && r <= ends[i]) return static_cast<int>(i);
    previous = ends[i];
  }
  return 0;
}

bool AuxFunc::VerifyData(std::string_view originalMessage, std::string_view signedMessage, std::string_view publicKey) {
  return engine::rsaVerifySha256Xml(engine::asBytes(originalMessage), signedMessage, publicKey);
}

unsigned CodeRandom::NextRandom() {
  code = (code * 45u + 21u) % 65536u;  // unsigned: wraps on purpose before the modulus
  return code;
}

float CodeRandom::Range(float min, float max) {
  NextRandom();
  return min + (max - min) * (static_cast<float>(code) / 65535.0f);
}

std::string StringExtensions::LimitLength(std::string_view text, int max) {
  if (max < 0) return {};
  std::size_t i = 0;
  int count = 0;
  while (i < text.size() && count < max) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    i += len;
    ++count;
  }
  if (i >= text.size()) return std::string(text);
  return std::string(text.substr(0, i));
}
