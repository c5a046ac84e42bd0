/*
 * Holds the parts of template reading that need no template parameter: composing fault lines, and
 * turning JSON into meshes, materials and other assets. A mesh or material is either made from an
 * inline object, and then kept by its place in the JSON, or looked up by path in the asset table.
 * Faults are added to the context and reading goes on, so one pass can report several; functions
 * compare the number of faults before and after to learn whether their own part succeeded.
 */
#include "engine/templates/TemplateFields.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"

namespace engine {

// Composes a line such as: bad.json: object "A/B", component Car, field "maxSpeed": is the text
// "fast", not a number. An empty component or field is left out, and an empty object path shows as
// (root).
void TemplateContext::fail(std::string_view field, std::string_view what) {
  std::string line = file + ": object \"" + (objectPath.empty() ? std::string("(root)") : objectPath) + "\"";
  if (!component.empty()) line += ", component " + component;
  if (!field.empty()) line += ", field \"" + std::string(field) + "\"";
  line += ": ";
  line += what;
  faults_.push_back(std::move(line));
}

// The key is the address of the JSON node, not its content, so two equal inline materials at
// different places stay two assets. An unknown place gets an empty entry to be filled by the
// caller. The reference points into a vector, so it holds only until another entry is added.
std::shared_ptr<Object>& TemplateContext::madeAsset(const Json& at) {
  for (auto& [where, asset] : *made_)
    if (where == &at) return asset;
  made_->emplace_back(&at, nullptr);
  return made_->back().second;
}

namespace detail {

std::string describe(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    // Cut to 40 bytes to keep a long text from flooding the log line.
    case Json::value_t::string: return "the text \"" + j.get<std::string>().substr(0, 40) + "\"";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "the number " + jsonDump(j);
  }
}

bool readReference(const Json& j, const std::string& field, TemplateContext& ctx, std::string& path) {
  // null succeeds and leaves the path empty, which is also the path of the root. Callers must look
  // at the JSON itself to tell "nothing" from "the root".
  if (j.is_null()) return true;
  if (!j.is_string()) {
    ctx.fail(field, "is " + describe(j) + ", not the path of an object of this template");
    return false;
  }
  path = j.get<std::string>();
  return true;
}

}  // namespace detail

namespace {

void checkObjectKeys(const Json& j, const std::string& field, TemplateContext& ctx,
                     std::initializer_list<std::string_view> known) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      ctx.fail(field + "." + it.key(), "is not a key here");
}

// A missing key is no fault and leaves the value as it was, so callers set their defaults
// beforehand.
template <class T>
void optional(const Json& j, std::string_view key, T& value, const std::string& field, TemplateContext& ctx) {
  auto it = j.find(key);
  if (it != j.end()) readTemplateValue(*it, value, field + "." + std::string(key), ctx);
}

std::shared_ptr<Mesh> makePrimitive(const Json& j, const std::string& field, TemplateContext& ctx) {
  std::string kind;
  auto it = j.find("primitive");
  if (it == j.end() || !it->is_string()) {
    ctx.fail(field, "is an object without \"primitive\": box, plane, cylinder, sphere or wedge");
    return nullptr;
  }
  kind = it->get<std::string>();
  // The context may already hold faults from other fields, so only growth beyond this count speaks
  // against this mesh.
  std::size_t before = ctx.faults().size();
  int segments = 24, rings = 16;
  auto segmentsOk = [&](int n, int lo, const char* key) {
    if (n < lo || n > primitives::kMaxSegments)
      ctx.fail(field + "." + key, "is outside " + std::to_string(lo) + ".." + std::to_string(primitives::kMaxSegments));
  };
  // Stays null unless its branch finds no new fault, so a primitive is never built from sizes or
  // counts that were refused.
  std::shared_ptr<Mesh> mesh;
  if (kind == "box" || kind == "wedge") {
    checkObjectKeys(j, field, ctx, {"primitive", "size"});
    Vector3 size{1, 1, 1};
    optional(j, "size", size, field, ctx);
    if (ctx.faults().size() == before) mesh = kind == "box" ? primitives::box(size) : primitives::wedge(size);
  } else if (kind == "plane") {
    checkObjectKeys(j, field, ctx, {"primitive", "size", "segments"});
    Vector2 size{1, 1};
    // A plane needs no subdivision, so it starts from 1 and not from the 24 meant for round
    // shapes.
    segments = 1;
    optional(j, "size", size, field, ctx);
    optional(j, "segments", segments, field, ctx);
    segmentsOk(segments, 1, "segments");
    if (ctx.faults().size() == before) mesh = primitives::plane(size, segments);
  } else if (kind == "cylinder") {
    checkObjectKeys(j, field, ctx, {"primitive", "radius", "height", "segments"});
    float radius = 0.5f, height = 2.0f;
    optional(j, "radius", radius, field, ctx);
    optional(j, "height", height, field, ctx);
    optional(j, "segments", segments, field, ctx);
    segmentsOk(segments, primitives::kMinSegments, "segments");
    if (ctx.faults().size() == before) mesh = primitives::cylinder(radius, height, segments);
  } else if (kind == "sphere") {
    checkObjectKeys(j, field, ctx, {"primitive", "radius", "segments", "rings"});
    float radius = 0.5f;
    optional(j, "radius", radius, field, ctx);
    optional(j, "segments", segments, field, ctx);
    optional(j, "rings", rings, field, ctx);
    segmentsOk(segments, primitives::kMinSegments, "segments");
    segmentsOk(rings, 2, "rings");
    if (ctx.faults().size() == before) mesh = primitives::sphere(radius, segments, rings);
  } else {
    ctx.fail(field + ".primitive", "\"" + kind + "\" is none of box, plane, cylinder, sphere, wedge");
  }
  return mesh;
}

std::shared_ptr<Material> makeMaterial(const Json& j, const std::string& field, TemplateContext& ctx) {
  checkObjectKeys(j, field, ctx, {"name", "shader", "color", "colors", "floats", "textures", "renderQueue"});
  std::size_t before = ctx.faults().size();
  std::string name = "Material", shader = "Standard";
  Color color{1, 1, 1, 1};
  int queue = 2000;
  optional(j, "name", name, field, ctx);
  optional(j, "shader", shader, field, ctx);
  // The colour is set only when the template gives one; otherwise the material keeps what it was
  // created with.
  bool hasColor = j.contains("color");
  optional(j, "color", color, field, ctx);
  optional(j, "renderQueue", queue, field, ctx);
  auto m = Material::create(shader, name);
  if (hasColor) m->setColor(color);
  m->renderQueue = queue;
  // Walks a map from property names to values and builds the full place of each, such as
  // "paint.floats._Glossiness". A missing map is skipped; anything but an object is a fault.
  auto each = [&](const char* key, auto&& set) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_object()) return ctx.fail(field + "." + key, "is " + detail::describe(*it) + ", not an object");
    for (auto p = it->begin(); p != it->end(); ++p) set(p.key(), p.value(), field + "." + key + "." + p.key());
  };
  each("colors", [&](const std::string& prop, const Json& v, const std::string& f) {
    Color c;
    std::size_t n = ctx.faults().size();
    readTemplateValue(v, c, f, ctx);
    if (ctx.faults().size() == n) m->setColor(prop, c);
  });
  each("floats", [&](const std::string& prop, const Json& v, const std::string& f) {
    float x = 0;
    std::size_t n = ctx.faults().size();
    readTemplateValue(v, x, f, ctx);
    if (ctx.faults().size() == n) m->setFloat(prop, x);
  });
  each("textures", [&](const std::string& prop, const Json& v, const std::string& f) {
    std::shared_ptr<Texture> t;
    readTemplateValue(v, t, f, ctx);
    // Empty both after a fault and for null, so in either case the property is left unset.
    if (t) m->setTexture(prop, std::move(t));
  });
  // A material with any fault is dropped whole, even though its good properties were already set.
  return ctx.faults().size() == before ? m : nullptr;
}

}  // namespace

std::shared_ptr<Object> templateAsset(const Json& j, const std::string& field, TemplateContext& ctx) {
  if (!j.is_string()) {
    ctx.fail(field, "is " + detail::describe(j) + ", not an asset path");
    return nullptr;
  }
  auto asset = AssetTable::resolve(j.get_ref<const std::string&>(), "");
  if (!asset) ctx.fail(field, "names no asset \"" + j.get<std::string>() + "\"");
  return asset;
}

namespace {
// An asset made from the file's own data (once per place in the file), or one named by its path.
template <class A, class Make>
std::shared_ptr<A> madeOrNamed(const Json& j, const std::string& field, TemplateContext& ctx, Make&& make,
                               const char* kind) {
  if (j.is_object()) {
    // A failed make leaves null in the entry, which counts as not made, so it would be tried again
    // here.
    if (auto& made = ctx.madeAsset(j)) return std::dynamic_pointer_cast<A>(made);
    std::shared_ptr<A> made = make(j, field, ctx);
    // Looks the entry up again by its place instead of holding a reference across make, which
    // could go stale if the list grew.
    ctx.madeAsset(j) = made;
    return made;
  }
  auto asset = templateAsset(j, field, ctx);
  if (!asset) return nullptr;
  auto typed = std::dynamic_pointer_cast<A>(asset);
  if (!typed) ctx.fail(field, std::string("names an asset that is no ") + kind);
  return typed;
}
}  // namespace

std::shared_ptr<Mesh> templateMesh(const Json& j, const std::string& field, TemplateContext& ctx) {
  return madeOrNamed<Mesh>(j, field, ctx, makePrimitive, "mesh");
}

std::shared_ptr<Material> templateMaterial(const Json& j, const std::string& field, TemplateContext& ctx) {
  return madeOrNamed<Material>(j, field, ctx, makeMaterial, "material");
}

}  // namespace engine
