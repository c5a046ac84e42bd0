#pragma once
// Records with named fields, read from and written to JSON, compared and copied field by field.
//
// A record names its fields once, in order:
//
//   struct CarStats {
//     int ID = 0;
//     std::string name;
//     std::vector<float> gears;
//     template <class V> void fields(V& v) { v("ID", ID); v("name", name); v("gears", gears); }
//   };
//
// A type that cannot carry a member (an engine type, say) gets a free `fields(V&, T&)` found by
// argument lookup, as the vectors and colours below do. A record may also have `void onFieldsRead()`,
// run after it was read from JSON (asset references resolve themselves there).
//
// Field types: records, std::vector of any field type, std::string, bool, integers, floats, enums
// (as their integer). Reading keeps the current value of every absent key; a value of the wrong type
// (or an integer out of range) keeps it too, with a warning naming the field.
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Curve.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/codecs/Json.h"

namespace engine {

namespace detail {
struct FieldProbe {
  template <class X>
  void operator()(const char*, X&) {}
};
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
}  // namespace detail

template <class T>
concept MemberFields = requires(T& t, detail::FieldProbe& p) { t.fields(p); };
template <class T>
concept FreeFields = !MemberFields<T> && requires(T& t, detail::FieldProbe& p) { fields(p, t); };
template <class T>
concept Record = MemberFields<T> || FreeFields<T>;

// Calls v(name, field) for every field of the record, in order.
template <Record T, class V>
void visitFields(T& record, V& v) {
  if constexpr (MemberFields<T>) {
    record.fields(v);
  } else {
    fields(v, record);
  }
}
// Writers and comparers only read: the const is given back to them by the visitor itself.
template <Record T, class V>
void visitFields(const T& record, V& v) {
  visitFields(const_cast<T&>(record), v);
}

// --- engine types as records -------------------------------------------------------------------
template <class V> void fields(V& v, Vector2& p) { v("x", p.x); v("y", p.y); }
template <class V> void fields(V& v, Vector3& p) { v("x", p.x); v("y", p.y); v("z", p.z); }
template <class V> void fields(V& v, Vector4& p) { v("x", p.x); v("y", p.y); v("z", p.z); v("w", p.w); }
template <class V> void fields(V& v, Quaternion& q) { v("x", q.x); v("y", q.y); v("z", q.z); v("w", q.w); }
template <class V> void fields(V& v, Color& c) { v("r", c.r); v("g", c.g); v("b", c.b); v("a", c.a); }
template <class V> void fields(V& v, Keyframe& k) {
  v("time", k.time); v("value", k.value); v("inTangent", k.inTangent); v("outTangent", k.outTangent);
}
// A Curve travels as the list of its keys (it sorts them itself); it is compared with its own ==.

// --- reading -----------------------------------------------------------------------------------
template <class T>
bool readJsonValue(const Json& j, T& value, const std::string& path);

namespace detail {
inline void warnField(const std::string& path, const char* expected) {
  Log::warning("json: field '" + path + "' is not " + expected + "; default kept");
}

template <class T>
struct JsonFieldReader {
  const Json& object;
  const std::string& path;
  template <class X>
  void operator()(const char* name, X& value) {
    auto it = object.find(name);
    if (it == object.end()) return;
    readJsonValue(*it, value, path.empty() ? std::string(name) : path + "." + name);
  }
};

// Takes the value when the JSON is an integer that fits I.
template <class I>
bool takeInteger(const Json& j, I& value) {
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
      value = static_cast<I>(u);
      return true;
    }
  } else if (j.is_number_integer()) {
    auto s = j.get<std::int64_t>();
    bool fits = std::is_signed_v<I> ? (s >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
                                       s <= static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                                    : s >= 0;
    if (fits) {
      value = static_cast<I>(s);
      return true;
    }
  }
  return false;
}

template <class I>
bool readInteger(const Json& j, I& value, const std::string& path) {
  if (takeInteger(j, value)) return true;
  warnField(path, "an integer in range");
  return false;
}
}  // namespace detail

// Reads one value; false (value unchanged, a warning logged) when the JSON has the wrong type.
template <class T>
bool readJsonValue(const Json& j, T& value, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return detail::warnField(path, "a bool"), false;
    value = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!detail::readInteger(j, raw, path)) return false;
    value = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    return detail::readInteger(j, value, path);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return detail::warnField(path, "a number"), false;
    value = static_cast<T>(j.get<double>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return detail::warnField(path, "a text"), false;
    value = j.get_ref<const std::string&>();
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) return detail::warnField(path, "a list"), false;
    using E = typename T::value_type;
    T out;
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      E element{};
      readJsonValue(j[i], element, path + "[" + std::to_string(i) + "]");
      out.push_back(std::move(element));
    }
    value = std::move(out);
  } else if constexpr (std::is_same_v<T, Curve>) {
    std::vector<Keyframe> keys;
    if (!readJsonValue(j, keys, path)) return false;
    value = Curve(std::move(keys));
  } else if constexpr (Record<T>) {
    if (!j.is_object()) return detail::warnField(path, "an object"), false;
    detail::JsonFieldReader<T> reader{j, path};
    visitFields(value, reader);
    if constexpr (requires { value.onFieldsRead(); }) value.onFieldsRead();
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON form: give it fields()");
  }
  return true;
}

// Fills the record from a JSON object; false (record unchanged, a warning) when it is not one.
template <Record T>
bool readJson(const Json& j, T& record, std::string_view what = {}) {
  return readJsonValue(j, record, std::string(what));
}

// Parses and reads; false when the text is not JSON or not an object.
template <Record T>
bool readJsonText(std::string_view text, T& record, std::string_view what = "json") {
  auto j = parseJson(text, what);
  return j && readJson(*j, record, what);
}

// --- writing -----------------------------------------------------------------------------------
template <class T>
Json writeJsonValue(const T& value);

namespace detail {
struct JsonFieldWriter {
  Json& object;
  template <class X>
  void operator()(const char* name, X& value) {
    object[name] = writeJsonValue(static_cast<const X&>(value));
  }
};
// A float written as the shortest text that reads back to it, so 0.1f is 0.1 and not 0.100000001.
inline double floatForJson(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  std::from_chars(buf, r.ptr, d);
  return d;
}
}  // namespace detail

template <class T>
Json writeJsonValue(const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return Json(detail::floatForJson(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    return Json(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, Curve>) {
    return writeJsonValue(value.keys());
  } else if constexpr (detail::IsVector<T>::value) {
    Json out = Json::array();
    for (std::size_t i = 0; i < value.size(); ++i) {
      const typename T::value_type& element = value[i];
      out.push_back(writeJsonValue(element));
    }
    return out;
  } else if constexpr (Record<T>) {
    Json out = Json::object();
    detail::JsonFieldWriter writer{out};
    visitFields(value, writer);
    return out;
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON form: give it fields()");
  }
}

// The record as a JSON object, keys in field order.
template <Record T>
Json toJson(const T& record) {
  return writeJsonValue(record);
}

// --- comparing and copying ---------------------------------------------------------------------
template <class T>
bool fieldValuesEqual(const T& a, const T& b);

namespace detail {
struct FieldAddresses {
  std::vector<const void*> addresses;
  template <class X>
  void operator()(const char*, X& value) {
    addresses.push_back(&value);
  }
};
struct FieldComparer {
  const std::vector<const void*>& other;
  std::size_t next = 0;
  bool equal = true;
  template <class X>
  void operator()(const char*, X& value) {
    const X& theirs = *static_cast<const X*>(other[next++]);
    if (equal) equal = fieldValuesEqual(static_cast<const X&>(value), theirs);
  }
};
struct NamedField {
  void* address;
  std::type_index type;
};
struct FieldIndex {
  std::unordered_map<std::string, NamedField> byName;
  template <class X>
  void operator()(const char* name, X& value) {
    byName.emplace(name, NamedField{&value, std::type_index(typeid(X))});
  }
};
struct FieldTypeCheck {
  const FieldIndex& target;
  template <class X>
  void operator()(const char* name, X&) {
    auto it = target.byName.find(name);
    if (it != target.byName.end() && it->second.type != std::type_index(typeid(X)))
      throw GameError(std::string("field '") + name + "' has a different type in the target");
  }
};
struct FieldCopier {
  const FieldIndex& target;
  template <class X>
  void operator()(const char* name, X& value) {
    auto it = target.byName.find(name);
    if (it != target.byName.end()) *static_cast<X*>(it->second.address) = value;
  }
};
}  // namespace detail

// Equal when every field is equal (records field by field, lists element by element).
template <class T>
bool fieldValuesEqual(const T& a, const T& b) {
  if constexpr (Record<T>) {
    if (&a == &b) return true;
    detail::FieldAddresses theirs;
    visitFields(b, theirs);
    detail::FieldComparer cmp{theirs.addresses};
    visitFields(a, cmp);
    return cmp.equal;
  } else if constexpr (detail::IsVector<T>::value) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const typename T::value_type& x = a[i];
      const typename T::value_type& y = b[i];
      if (!fieldValuesEqual(x, y)) return false;
    }
    return true;
  } else {
    return a == b;
  }
}

// Copies every field of `source` into the field of `target` with the same name; fields the other
// lacks are left alone. A name with two different types throws GameError before anything is copied.
template <Record S, Record T>
void copyFieldsByName(const S& source, T& target) {
  detail::FieldIndex index;
  visitFields(target, index);
  detail::FieldTypeCheck check{index};
  visitFields(source, check);
  detail::FieldCopier copier{index};
  visitFields(source, copier);
}

}  // namespace engine
