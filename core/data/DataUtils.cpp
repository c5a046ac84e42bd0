#include "core/data/DataUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Compression.h"
#include "engine/runtime/Time.h"

std::string DataUtils::Deflate(std::string_view input) {
  return engine::base64Encode(engine::Compression::deflateRaw(input));
}

std::string DataUtils::Inflate(engine::ByteView input) {
  auto out = engine::Compression::inflateRaw(input);  // logs what went wrong
  if (!out) throw engine::GameError("Inflate: corrupt or oversized DEFLATE data");
  std::string text = engine::toText(*out);
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

double DataUtils::DateTimeToUnixTimestamp(DateTime dateTime) {
  using namespace std::chrono;
  return duration<double>(dateTime.time_since_epoch()).count();
}

DataUtils::DateTime DataUtils::UnixTimeStampToDateTime(double unixTimeStamp) {
  using namespace std::chrono;
  // Beyond what the clock can hold the conversion would be undefined: the caller gets an error.
  constexpr double kLimit = static_cast<double>(duration_cast<seconds>(system_clock::duration::max()).count());
  if (!std::isfinite(unixTimeStamp) || std::fabs(unixTimeStamp) >= kLimit)
    throw engine::GameError("UnixTimeStampToDateTime: " + engine::text::toString(unixTimeStamp) + " is out of range");
  return DateTime(duration_cast<system_clock::duration>(duration<double>(unixTimeStamp)));
}

DataUtils::DateTime DataUtils::UnixTimeStampToUTC(double unixTimeStamp) { return UnixTimeStampToDateTime(unixTimeStamp); }

std::vector<std::pair<int, int>> DataUtils::StringToKwp(std::string_view par1) {
  std::vector<int> values;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = par1.find(';', start);
    std::string_view field = par1.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    int v = 0;
    if (!engine::text::tryParse(field, v) || field.find_first_of(".eE") != std::string_view::npos)
      throw engine::GameError("StringToKwp: \"" + std::string(field) + "\" is not an integer");
    values.push_back(v);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (values.size() % 2 != 0) throw engine::GameError("StringToKwp: odd number of fields");
  std::vector<std::pair<int, int>> out;
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) out.emplace_back(values[i], values[i + 1]);
  return out;
}

int DataUtils::IntParseFast(std::string_view value) {
  std::uint32_t result = 0;  // wraps on purpose: long digit runs keep the low 32 bits
  for (char c : value) {
    if (c >= '0' && c <= '9') result = result * 10u + static_cast<std::uint32_t>(c - '0');
  }
  return static_cast<int>(result);
}

int DataUtils::TimeAdd(int a, int p) {
  if (a == 1) return 1;
  auto up = static_cast<std::uint32_t>(p);
  if (a > 0) return static_cast<int>(up + static_cast<std::uint32_t>(a));
  return static_cast<int>(up + static_cast<std::uint32_t>(static_cast<std::int64_t>(engine::Time::time())));
}

unsigned DataUtils::TimeAdd(unsigned a, unsigned p) {
  if (a == 1) return 1;
  if (a != 0) return p + a;
  return p + static_cast<unsigned>(static_cast<std::int64_t>(engine::Time::time()));
}

int DataUtils::Median(std::vector<int>& median) {
  std::sort(median.begin(), median.end());
  const std::size_t n = median.size();
  if (n == 0) return 0;
  if (n % 2 == 1) return median[n / 2];
  // In 64 bits, so two large values do not overflow on the way.
  std::int64_t sum = static_cast<std::int64_t>(median[n / 2 - 1]) + median[n / 2];
  return static_cast<int>(sum / 2);
}

std::string DataUtils::Join(const std::vector<int>& v, char sep) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out.push_back(sep);
    out += std::to_string(v[i]);
  }
  return out;
}
