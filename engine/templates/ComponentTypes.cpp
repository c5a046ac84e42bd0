#include "engine/templates/ComponentTypes.h"

#include <algorithm>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

using Table = std::map<std::string, std::shared_ptr<const ComponentTypes::Type>, std::less<>>;

template <class T>
ComponentTypes::Type handRead(std::string name, void (*read)(T&, const Json&, TemplateContext&), int order = 1) {
  ComponentTypes::Type t;
  t.name = std::move(name);
  t.add = [](GameObject& go) -> Component& { return go.addComponent<T>(); };
  t.probe = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  t.read = [read](Component& c, const Json& j, TemplateContext& ctx) { read(static_cast<T&>(c), j, ctx); };
  t.readOrder = order;
  return t;
}

// Reads `key` when present and, when it read without a fault, hands the value to `set`.
template <class T, class Set>
void take(const Json& j, std::string_view key, T value, TemplateContext& ctx, Set&& set) {
  std::size_t before = ctx.faults().size();
  if (readTemplateKey(j, key, value, ctx) && ctx.faults().size() == before) set(std::move(value));
}

void readCollider(Collider& c, const Json& j, TemplateContext& ctx) {
  take(j, "isTrigger", c.isTrigger(), ctx, [&](bool on) { c.setTrigger(on); });
  take(j, "material", c.sharedMaterial(), ctx, [&](std::shared_ptr<PhysicMaterial> m) { c.setSharedMaterial(std::move(m)); });
}

void readRigidbody(Rigidbody& b, const Json& j, TemplateContext& ctx) {
  ComponentTypes::checkKeys(j, ctx, {"mass", "drag", "angularDrag", "useGravity", "isKinematic",
                                     "continuousCollision", "centerOfMass"});
  take(j, "mass", b.mass(), ctx, [&](float kg) {
    if (kg > 0) b.setMass(kg);
    else ctx.fail("mass", "is not above 0");
  });
  take(j, "drag", b.drag(), ctx, [&](float d) { b.setDrag(d); });
  take(j, "angularDrag", b.angularDrag(), ctx, [&](float d) { b.setAngularDrag(d); });
  take(j, "useGravity", b.useGravity(), ctx, [&](bool on) { b.setUseGravity(on); });
  take(j, "isKinematic", b.isKinematic(), ctx, [&](bool on) { b.setKinematic(on); });
  take(j, "continuousCollision", b.continuousCollision(), ctx, [&](bool on) { b.setContinuousCollision(on); });
  // Only when given: a set centre is no longer worked out from the colliders.
  take(j, "centerOfMass", b.centerOfMass(), ctx, [&](Vector3 p) { b.setCenterOfMass(p); });
}

void readBox(BoxCollider& c, const Json& j, TemplateContext& ctx) {
  ComponentTypes::checkKeys(j, ctx, {"isTrigger", "material", "center", "size"});
  readCollider(c, j, ctx);
  take(j, "center", c.center(), ctx, [&](Vector3 v) { c.setCenter(v); });
  take(j, "size", c.size(), ctx, [&](Vector3 v) { c.setSize(v); });
}

void readSphere(SphereCollider& c, const Json& j, TemplateContext& ctx) {
  ComponentTypes::checkKeys(j, ctx, {"isTrigger", "material", "center", "radius"});
  readCollider(c, j, ctx);
  take(j, "center", c.center(), ctx, [&](Vector3 v) { c.setCenter(v); });
  take(j, "radius", c.radius(), ctx, [&](float r) { c.setRadius(r); });
}

void readCapsule(CapsuleCollider& c, const Json& j, TemplateContext& ctx) {
  ComponentTypes::checkKeys(j, ctx, {"isTrigger", "material", "center", "radius", "height", "direction"});
  readCollider(c, j, ctx);
  take(j, "center", c.center(), ctx, [&](Vector3 v) { c.setCenter(v); });
  take(j, "radius", c.radius(), ctx, [&](float r) { c.setRadius(r); });
  take(j, "height", c.height(), ctx, [&](float h) { c.setHeight(h); });
  take(j, "direction", c.direction(), ctx, [&](int axis) {
    if (axis >= 0 && axis <= 2) c.setDirection(axis);
    else ctx.fail("direction", "is not 0 (x), 1 (y) or 2 (z)");
  });
}

void setMeshOf(MeshCollider& c, const std::shared_ptr<Mesh>& mesh) {
  if (mesh) c.setMesh(mesh->vertices(), mesh->triangles());
}

void readMeshCollider(MeshCollider& c, const Json& j, TemplateContext& ctx) {
  ComponentTypes::checkKeys(j, ctx, {"isTrigger", "material", "mesh", "convex"});
  readCollider(c, j, ctx);
  take(j, "convex", c.convex(), ctx, [&](bool on) { c.setConvex(on); });
  if (j.contains("mesh")) {
    take(j, "mesh", std::shared_ptr<Mesh>(), ctx, [&](std::shared_ptr<Mesh> m) { setMeshOf(c, m); });
    return;
  }
  // Without its own mesh it takes its object's mesh filter's, read before it.
  auto isFilter = [](const Component& x) { return dynamic_cast<const MeshFilter*>(&x) != nullptr; };
  Component* filter = nullptr;
  if (!ctx.findComponent(ctx.objectPath, +isFilter, filter)) {
    ctx.fail("mesh", "is missing, and the object has no MeshFilter to take it from");
    return;
  }
  if (filter) setMeshOf(c, static_cast<MeshFilter*>(filter)->sharedMesh());
}

void readMeshFilter(MeshFilter& f, const Json& j, TemplateContext& ctx) {
  ComponentTypes::checkKeys(j, ctx, {"mesh"});
  take(j, "mesh", f.sharedMesh(), ctx, [&](std::shared_ptr<Mesh> m) { f.setSharedMesh(std::move(m)); });
}

void readMeshRenderer(MeshRenderer& r, const Json& j, TemplateContext& ctx) {
  ComponentTypes::checkKeys(j, ctx, {"materials", "shadowCastingMode", "receiveShadows", "sortingOrder"});
  take(j, "materials", r.sharedMaterials(), ctx,
       [&](std::vector<std::shared_ptr<Material>> m) { r.setSharedMaterials(std::move(m)); });
  take(j, "shadowCastingMode", static_cast<int>(r.shadowCastingMode), ctx, [&](int mode) {
    if (mode >= 0 && mode <= 3) r.shadowCastingMode = static_cast<ShadowCastingMode>(mode);
    else ctx.fail("shadowCastingMode", "is not 0 (off), 1 (on), 2 (two-sided) or 3 (shadows only)");
  });
  take(j, "receiveShadows", r.receiveShadows, ctx, [&](bool on) { r.receiveShadows = on; });
  take(j, "sortingOrder", r.sortingOrder, ctx, [&](int n) { r.sortingOrder = n; });
}

void readAudioSource(AudioSource& a, const Json& j, TemplateContext& ctx) {
  ComponentTypes::checkKeys(j, ctx, {"loop", "playOnAwake", "volume", "pitch", "spatialBlend", "clip"});
  take(j, "clip", a.clip(), ctx, [&](std::shared_ptr<AudioClip> c) { a.setClip(std::move(c)); });
  take(j, "loop", a.loop, ctx, [&](bool on) { a.loop = on; });
  take(j, "playOnAwake", a.playOnAwake, ctx, [&](bool on) { a.playOnAwake = on; });
  take(j, "volume", a.volume(), ctx, [&](float v) { a.setVolume(v); });
  take(j, "pitch", a.pitch(), ctx, [&](float v) { a.setPitch(v); });
  take(j, "spatialBlend", a.spatialBlend, ctx, [&](float v) { a.spatialBlend = v; });
}

void readParticleSystem(ParticleSystem& p, const Json& j, TemplateContext& ctx) {
  ComponentTypes::checkKeys(j, ctx, {"playOnAwake", "loop", "duration", "rateOverTime"});
  take(j, "playOnAwake", p.main.playOnAwake, ctx, [&](bool on) { p.main.playOnAwake = on; });
  take(j, "loop", p.main.loop, ctx, [&](bool on) { p.main.loop = on; });
  take(j, "duration", p.main.duration, ctx, [&](float s) { p.main.duration = s; });
  take(j, "rateOverTime", p.emission.rateOverTime, ctx, [&](float r) { p.emission.rateOverTime = r; });
}

void readText(Text& t, const Json& j, TemplateContext& ctx) {
  ComponentTypes::checkKeys(j, ctx, {"text", "fontSize", "bold", "color"});
  take(j, "text", t.text, ctx, [&](std::string s) { t.text = std::move(s); });
  take(j, "fontSize", t.fontSize, ctx, [&](int n) { t.fontSize = n; });
  take(j, "bold", t.bold, ctx, [&](bool on) { t.bold = on; });
  take(j, "color", t.color, ctx, [&](Color c) { t.color = c; });
}

void readDecalProjector(DecalProjector& d, const Json& j, TemplateContext& ctx) {
  ComponentTypes::checkKeys(j, ctx, {"material", "size", "pivot"});
  take(j, "material", d.material, ctx, [&](std::shared_ptr<Material> m) { d.material = std::move(m); });
  take(j, "size", d.size, ctx, [&](Vector3 v) { d.size = v; });
  take(j, "pivot", d.pivot, ctx, [&](Vector3 v) { d.pivot = v; });
}

Table engineTypes() {
  Table t;
  auto put = [&](ComponentTypes::Type type) {
    std::string name = type.name;
    t.emplace(std::move(name), std::make_shared<const ComponentTypes::Type>(std::move(type)));
  };
  put(handRead<Rigidbody>("Rigidbody", readRigidbody));
  put(handRead<BoxCollider>("BoxCollider", readBox));
  put(handRead<SphereCollider>("SphereCollider", readSphere));
  put(handRead<CapsuleCollider>("CapsuleCollider", readCapsule));
  put(handRead<MeshCollider>("MeshCollider", readMeshCollider));
  put(handRead<MeshFilter>("MeshFilter", readMeshFilter, 0));
  put(handRead<MeshRenderer>("MeshRenderer", readMeshRenderer));
  put(handRead<AudioSource>("AudioSource", readAudioSource));
  put(handRead<ParticleSystem>("ParticleSystem", readParticleSystem));
  put(handRead<DecalProjector>("DecalProjector", readDecalProjector));
  put(handRead<Text>("Text", readText));
  return t;
}

Table& table() {
  static Table t = engineTypes();
  return t;
}

}  // namespace

void ComponentTypes::add(Type type) {
  std::string name = type.name;
  table().insert_or_assign(std::move(name), std::make_shared<const Type>(std::move(type)));
}

std::shared_ptr<const ComponentTypes::Type> ComponentTypes::find(std::string_view name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentTypes::names() {
  std::vector<std::string> out;
  for (auto& [name, type] : table()) out.push_back(name);
  return out;
}

void ComponentTypes::resetToEngineTypes() { table() = engineTypes(); }

void ComponentTypes::checkKeys(const Json& fields, TemplateContext& ctx, std::initializer_list<std::string_view> known) {
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    if (key == "enabled") continue;
    if (std::find(known.begin(), known.end(), key) == known.end()) ctx.fail(key, "is not a field of this type");
  }
}

}  // namespace engine
