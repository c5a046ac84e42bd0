#pragma once
// Small static operations of the platform library: MD5, Base64, GZip of text, the letter code, the
// weighted pick, the RSA signature check, the 16-bit generator, shuffles and three collection and text
// helpers. UtilsAuxFunc is the game module's name for some of them; it forwards here.
#include <chrono>
#include <cstdint>
#include <istream>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/codecs/Bytes.h"

class AuxFunc {
 public:
  // The digits of the letter code, in keyboard order: 'Q' is 0, 'M' is 25.
  static const std::string latin1Codes;
  static const std::vector<char> spaceSeparator;

  static std::string GetMD5(std::string_view text);
  static std::string GetMD5(engine::ByteView bytes);
  // A text is hashed as text, bytes as bytes; nothing is an error (GameError). The colon form is
  // upper case with ":" after every two digits (AB:CD:...:EF).
  using HashInput = std::variant<std::monostate, std::string, engine::Bytes>;
  static std::string GetMD5(const HashInput& obj, bool colonForm);

  static std::string GetBase64(std::string_view text);
  // GameError (and a log line) when the text is not Base64.
  static std::string FromBase64String(std::string_view text);
  static engine::Bytes Zip(std::string_view text);
  // GameError (and a log line) for a corrupt, truncated or oversized stream.
  static std::string Unzip(engine::ByteView bytes);
  // Copies in 4096-byte chunks until a read gives nothing.
  static void CopyTo(std::istream& src, std::ostream& dest);

  // Whether the low 8 bits of the character are a decimal digit.
  static bool IsDigit(char32_t c);
  // num in base 26 with the digits of latin1Codes: at least max(needRazm, 1) digits (padded with 'Q'),
  // at most needRazm + 1 (higher digits dropped). needRazm or num below 0 gives the empty text.
  static std::string GetLatin1Code(int num, int needRazm);
  // A weighted pick where a larger weight gets a smaller chance; only the first four entries are
  // scanned (fewer when there are fewer); no hit gives 0. Draws from the engine's generator.
  static int RandomSelectWithChance(const std::vector<int>& weights);
  // RSA PKCS#1 v1.5 over SHA-256; the key in the XML RSAKeyValue form. Any failure is false.
  static bool VerifyData(std::string_view originalMessage, std::string_view signedMessage, std::string_view publicKey);
};

// The game module's copy of some AuxFunc operations: the same behaviour, one implementation.
class UtilsAuxFunc {
 public:
  static void CopyTo(std::istream& src, std::ostream& dest) { AuxFunc::CopyTo(src, dest); }
  static engine::Bytes Zip(std::string_view text) { return AuxFunc::Zip(text); }
  static std::string Unzip(engine::ByteView bytes) { return AuxFunc::Unzip(bytes); }
  static std::string GetMD5(std::string_view text) { return AuxFunc::GetMD5(text); }
  static std::string GetMD5(engine::ByteView bytes) { return AuxFunc::GetMD5(bytes); }
  static int RandomSelectWithChance(const std::vector<int>& weights) { return AuxFunc::RandomSelectWithChance(weights); }
};

// The 16-bit linear congruential generator: state = (state * 45 + 21) mod 65536.
class CodeRandom {
 public:
  explicit CodeRandom(unsigned code) : code(code) {}
  unsigned NextRandom();
  // min + (max - min) * state / 65535, after one step.
  float Range(float min, float max);

  unsigned code;
};

class RandomExtensions {
 public:
  // Shuffled with a new, time-seeded generator of its own.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list) {
    std::mt19937 rng(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (std::size_t n = list.size(); n > 1; --n) {
      std::uniform_int_distribution<std::size_t> pick(0, n - 1);
      std::swap(list[n - 1], list[pick(rng)]);
    }
    return list;
  }
  // Shuffled in place with the engine's generator (repeatable under a seed).
  template <class T>
  static void Shuffle2(std::vector<T>& list) {
    for (std::size_t n = list.size(); n > 1; --n) {
      int k = engine::Random::global().range(0, static_cast<int>(n));
      std::swap(list[n - 1], list[static_cast<std::size_t>(k)]);
    }
  }
  // A shuffle fixed by the code: k = c mod length (the whole length), c steps as CodeRandom does.
  template <class T>
  static std::vector<T>& ShuffleCode(std::vector<T>& list, unsigned code) {
    const std::size_t length = list.size();
    std::size_t n = length;
    unsigned c = code;  // unsigned: any code is a valid start, the steps wrap on purpose
    while (n > 1) {
      --n;
      std::size_t k = c % length;
      std::swap(list[n], list[k]);
      c = (c * 45u + 21u) % 65536u;
    }
    return list;
  }
};

class ArrayExtensions {
 public:
  template <class T>
  static std::string Implode(const std::vector<T>& list, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i) out += separator;
      out += ItemText(list[i]);
    }
    return out;
  }

 private:
  template <class T>
  static std::string ItemText(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      return v ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
      return engine::text::toString(v);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      return engine::text::toString(static_cast<std::int64_t>(v));
    } else {
      return std::string(v);
    }
  }
};

class DictExtensions {
 public:
  // Adds every key of `added` that `target` lacks; present keys keep their values. Nothing when
  // `added` is absent or is `target` itself.
  template <class Map>
  static void MergeNew(Map& target, const Map* added) {
    if (!added || added == &target) return;
    for (const auto& [key, value] : *added) target.emplace(key, value);
  }
};

class StringExtensions {
 public:
  // The first max characters (code points) when the text is longer, else the text; max below 0 gives "".
  static std::string LimitLength(std::string_view text, int max);
};
