#pragma once
// Reading a component's fields from an object template, strictly: a value of the wrong type, an
// integer out of range, an unknown key or a reference to nothing is a fault with its place, never a
// default quietly kept. Besides the field types of engine/codecs/Fields.h, template fields may name
// objects of the same template by path ("" is the root, "Body/Wheel0" a descendant):
//   Transform*, GameObject*, Ptr<GameObject>, C* and Ptr<C> for any component type C (the first C on it);
// and assets: std::shared_ptr<PhysicMaterial> by the surface's name, std::shared_ptr<Mesh> by asset path
// or as a primitive, std::shared_ptr<Material> by asset path or inline, any other std::shared_ptr<A> of
// an engine Object type by asset path. null sets a reference or an asset to nothing.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Curve.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Where a template's values are read and what they may name. The builder gives one to each read: while
// it checks a file (references are looked up among its objects, nothing is built) and while it builds.
class TemplateContext {
 public:
  virtual ~TemplateContext() = default;

  // The file and the place being read, for fault lines.
  std::string file;
  std::string objectPath;  // "" for the root
  std::string component;

  // Records a fault at `field` of the current component.
  void fail(std::string_view field, std::string_view what);
  bool failed() const { return !faults_.empty(); }
  const std::vector<std::string>& faults() const { return faults_; }

  // An object of the template by path from its root; false when there is none. While checking, `out`
  // is nullptr.
  virtual bool findObject(std::string_view path, GameObject*& out) = 0;
  // The first component on that object that `matches`; false when there is none.
  virtual bool findComponent(std::string_view path, bool (*matches)(const Component&), Component*& out) = 0;

  // Meshes and materials made from a template's own data: one per place in the file, shared by every
  // instance (the file's JSON lives as long as the template).
  using MadeAssets = std::vector<std::pair<const Json*, std::shared_ptr<Object>>>;
  std::shared_ptr<Object>& madeAsset(const Json& at);
  // Where made assets are kept: the context's own list unless a template's is given.
  void keepMadeAssetsIn(MadeAssets& list) { made_ = &list; }

 private:
  std::vector<std::string> faults_;
  MadeAssets own_;
  MadeAssets* made_ = &own_;
};

// Assets a template names.
std::shared_ptr<Mesh> templateMesh(const Json& j, const std::string& field, TemplateContext& ctx);
std::shared_ptr<Material> templateMaterial(const Json& j, const std::string& field, TemplateContext& ctx);
std::shared_ptr<Object> templateAsset(const Json& j, const std::string& field, TemplateContext& ctx);

namespace detail {
template <class T>
struct IsPtr : std::false_type {};
template <class T>
struct IsPtr<Ptr<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct RefElement {
  using type = std::remove_pointer_t<T>;
};
template <class T>
struct RefElement<Ptr<T>> {
  using type = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
template <class T>
inline constexpr bool kMathArray = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                                   std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> ||
                                   std::is_same_v<T, Color>;
template <class T>
constexpr std::size_t mathArraySize() {
  if constexpr (std::is_same_v<T, Vector2>) return 2;
  else if constexpr (std::is_same_v<T, Vector3>) return 3;
  else return 4;
}
template <class T>
float* mathComponents(T& v) {
  if constexpr (std::is_same_v<T, Color>) return &v.r;
  else return &v.x;
}

struct FieldNameList {
  std::vector<std::string_view> names;
  template <class X>
  void operator()(const char* name, X&) {
    names.emplace_back(name);
  }
};

std::string describe(const Json& j);

// Reads a path (or null) of an object of the template.
bool readReference(const Json& j, const std::string& field, TemplateContext& ctx, std::string& path);
}  // namespace detail

template <class T>
void readTemplateValue(const Json& j, T& value, const std::string& field, TemplateContext& ctx);

namespace detail {
template <class T>
struct TemplateFieldReader {
  const Json& object;
  const std::string& prefix;
  TemplateContext& ctx;
  template <class X>
  void operator()(const char* name, X& value) {
    auto it = object.find(name);
    if (it == object.end()) return;
    readTemplateValue(*it, value, prefix.empty() ? std::string(name) : prefix + "." + name, ctx);
  }
};

template <class I>
void readTemplateInteger(const Json& j, I& value, const std::string& field, TemplateContext& ctx) {
  if (!takeInteger(j, value)) ctx.fail(field, "is " + describe(j) + ", not an integer in range");
}

// The keys of a record's JSON object that name no field of it.
template <class T>
void checkRecordKeys(const Json& j, T& record, const std::string& field, TemplateContext& ctx,
                     std::initializer_list<std::string_view> alsoAllowed = {}) {
  FieldNameList list;
  visitFields(record, list);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    for (auto n : list.names) known = known || n == key;
    for (auto n : alsoAllowed) known = known || n == key;
    if (!known) ctx.fail(field.empty() ? key : field + "." + key, "is not a field of this type");
  }
}
}  // namespace detail

template <class T>
void readTemplateValue(const Json& j, T& value, const std::string& field, TemplateContext& ctx) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return ctx.fail(field, "is " + detail::describe(j) + ", not true or false");
    value = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    std::size_t faults = ctx.faults().size();
    detail::readTemplateInteger(j, raw, field, ctx);
    if (ctx.faults().size() == faults) value = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    detail::readTemplateInteger(j, value, field, ctx);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return ctx.fail(field, "is " + detail::describe(j) + ", not a number");
    double d = j.get<double>();
    if (!std::isfinite(static_cast<T>(d))) return ctx.fail(field, "is out of range");
    value = static_cast<T>(d);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return ctx.fail(field, "is " + detail::describe(j) + ", not a text");
    value = j.get_ref<const std::string&>();
  } else if constexpr (detail::kMathArray<T>) {
    constexpr std::size_t n = detail::mathArraySize<T>();
    if (j.is_array()) {
      if (j.size() != n) return ctx.fail(field, "has " + std::to_string(j.size()) + " numbers, not " + std::to_string(n));
      T out = value;
      float* parts = detail::mathComponents(out);
      for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return ctx.fail(field, "holds " + detail::describe(j[i]) + ", not a number");
        parts[i] = static_cast<float>(j[i].get<double>());
      }
      value = out;
    } else if (j.is_object()) {
      detail::checkRecordKeys(j, value, field, ctx);
      detail::TemplateFieldReader<T> reader{j, field, ctx};
      visitFields(value, reader);
    } else {
      ctx.fail(field, "is " + detail::describe(j) + ", not a list of " + std::to_string(n) + " numbers");
    }
  } else if constexpr (std::is_same_v<T, Curve>) {
    std::vector<Keyframe> keys;
    if (!j.is_array()) return ctx.fail(field, "is " + detail::describe(j) + ", not a list of keys");
    readTemplateValue(j, keys, field, ctx);
    value = Curve(std::move(keys));
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) return ctx.fail(field, "is " + detail::describe(j) + ", not a list");
    T out;
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      typename T::value_type element{};
      readTemplateValue(j[i], element, field + "[" + std::to_string(i) + "]", ctx);
      out.push_back(std::move(element));
    }
    value = std::move(out);
  } else if constexpr (std::is_same_v<T, Transform*> || std::is_same_v<T, GameObject*> ||
                       std::is_same_v<T, Ptr<GameObject>>) {
    std::string path;
    if (!detail::readReference(j, field, ctx, path)) return;
    GameObject* go = nullptr;
    if (j.is_string() && !ctx.findObject(path, go)) return ctx.fail(field, "names no object \"" + path + "\" of this template");
    if constexpr (std::is_same_v<T, Transform*>) value = go ? &go->transform() : nullptr;
    else value = go;
  } else if constexpr (std::is_pointer_v<T> || detail::IsPtr<T>::value) {
    using C = typename detail::RefElement<T>::type;
    static_assert(std::is_base_of_v<Component, C>, "template references name objects, transforms or components");
    std::string path;
    if (!detail::readReference(j, field, ctx, path)) return;
    Component* found = nullptr;
    if (j.is_string()) {
      auto matches = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
      GameObject* go = nullptr;
      if (!ctx.findObject(path, go)) return ctx.fail(field, "names no object \"" + path + "\" of this template");
      if (!ctx.findComponent(path, +matches, found))
        return ctx.fail(field, "names object \"" + path + "\", which has no component of the field's type");
    }
    value = found ? dynamic_cast<C*>(found) : nullptr;
  } else if constexpr (detail::IsSharedPtr<T>::value) {
    using A = typename detail::IsSharedPtr<T>::Element;
    static_assert(std::is_base_of_v<Object, A>, "template assets are engine objects");
    if (j.is_null()) {
      value = nullptr;
    } else if constexpr (std::is_same_v<A, PhysicMaterial>) {
      if (!j.is_string()) return ctx.fail(field, "is " + detail::describe(j) + ", not the name of a surface");
      auto m = PhysicMaterial::find(j.get_ref<const std::string&>());
      if (!m) return ctx.fail(field, "names no defined physic material \"" + j.get<std::string>() + "\"");
      value = std::move(m);
    } else if constexpr (std::is_same_v<A, Mesh>) {
      if (auto m = templateMesh(j, field, ctx)) value = std::move(m);
    } else if constexpr (std::is_same_v<A, Material>) {
      if (auto m = templateMaterial(j, field, ctx)) value = std::move(m);
    } else {
      auto any = templateAsset(j, field, ctx);
      if (!any) return;
      auto typed = std::dynamic_pointer_cast<A>(any);
      if (!typed) return ctx.fail(field, "names an asset of another kind");
      value = std::move(typed);
    }
  } else if constexpr (Record<T>) {
    if (!j.is_object()) return ctx.fail(field, "is " + detail::describe(j) + ", not an object");
    detail::checkRecordKeys(j, value, field, ctx);
    detail::TemplateFieldReader<T> reader{j, field, ctx};
    visitFields(value, reader);
    if constexpr (requires { value.onFieldsRead(); }) value.onFieldsRead();
  } else {
    static_assert(sizeof(T) == 0, "type has no template form: give it fields()");
  }
}

// Reads `key` of a JSON object into `value` when it is there; true when it was.
template <class T>
bool readTemplateKey(const Json& object, std::string_view key, T& value, TemplateContext& ctx) {
  auto it = object.find(key);
  if (it == object.end()) return false;
  readTemplateValue(*it, value, std::string(key), ctx);
  return true;
}

}  // namespace engine
