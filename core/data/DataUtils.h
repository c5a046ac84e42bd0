#pragma once
// Data helpers of the framework layer: raw DEFLATE of text carried as Base64, unix times, pair texts,
// the fast digit parser, the game-time offset, the median, and copies and comparisons of records
// through their named fields (engine/codecs/Fields.h).
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/codecs/Bytes.h"
#include "engine/codecs/Fields.h"

class DataUtils {
 public:
  using DateTime = std::chrono::system_clock::time_point;  // an instant; local time is a display matter

  // Base64 of the raw DEFLATE (best compression) of the UTF-8 bytes.
  static std::string Deflate(std::string_view input);
  // The UTF-8 text a raw DEFLATE stream holds (a leading byte-order mark dropped). GameError (and a log
  // line) for a corrupt, truncated or oversized stream.
  static std::string Inflate(engine::ByteView input);

  // Seconds with fraction since 1970-01-01 00:00:00 UTC.
  static double DateTimeToUnixTimestamp(DateTime dateTime);
  // GameError for a time the clock cannot hold (NaN, infinite, or centuries away).
  static DateTime UnixTimeStampToDateTime(double unixTimeStamp);
  static DateTime UnixTimeStampToUTC(double unixTimeStamp);

  // "1;5;2;10" gives (1, 5), (2, 10). GameError for an odd number of fields or a field that is no int.
  static std::vector<std::pair<int, int>> StringToKwp(std::string_view par1);
  // Every decimal digit of the text, in order, as one number; other characters are skipped. No sign;
  // too many digits wrap modulo 2^32 (unsigned arithmetic, on purpose) as the original arithmetic does.
  static int IntParseFast(std::string_view value);
  // 1 when a is 1; p + a when a is above 0 (unsigned: not 0); else p + whole seconds of game time.
  // Sums wrap on purpose.
  static int TimeAdd(int a, int p);
  static unsigned TimeAdd(unsigned a, unsigned p);
  // Sorts in place; 0 for none; the middle element, or the two middle ones' mean truncated toward zero.
  static int Median(std::vector<int>& median);
  static std::string Join(const std::vector<int>& v, char sep);

  // A new record whose named fields are copied from obj (lists copied whole).
  template <engine::Record T>
    requires std::default_initializable<T>
  static T Clone(const T& obj) {
    T out{};
    engine::copyFieldsByName(obj, out);
    return out;
  }
  // Every named field of src into the field of dst with the same name. GameError, before anything is
  // copied, when a name has two different types.
  template <engine::Record S, engine::Record D>
  static void CopyFileds(const S& src, D& dst) {
    engine::copyFieldsByName(src, dst);
  }
  // Equal by the values' own equality; records without one field by field; lists element by element.
  template <class T>
  static bool IsEqual(const T& o1, const T& o2) {
    if constexpr (requires { o1 == o2; } && !IsList<T>::value) {
      return o1 == o2;
    } else {
      return engine::fieldValuesEqual(o1, o2);
    }
  }
  // Absent values (nullptr) equal only each other.
  template <class T>
  static bool IsEqual(const T* o1, const T* o2) {
    if (o1 == o2) return true;
    if (!o1 || !o2) return false;
    return IsEqual(*o1, *o2);
  }
  // The same list is equal; an absent one or another length is not; else element by element with ==.
  template <class T>
  static bool ArraysEqual(const std::vector<T>* a1, const std::vector<T>* a2) {
    if (a1 == a2) return true;
    if (!a1 || !a2 || a1->size() != a2->size()) return false;
    for (std::size_t i = 0; i < a1->size(); ++i)
      if (!((*a1)[i] == (*a2)[i])) return false;
    return true;
  }
  template <class T>
  static bool ArraysEqual(const std::vector<T>& a1, const std::vector<T>& a2) {
    return ArraysEqual(&a1, &a2);
  }

 private:
  template <class T>
  struct IsList : std::false_type {};
  template <class E, class A>
  struct IsList<std::vector<E, A>> : std::true_type {};
};
