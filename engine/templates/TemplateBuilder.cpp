#include "engine/templates/TemplateBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ComponentTypes.h"

namespace engine {

namespace {

constexpr std::size_t kMaxFaultLines = 20;

struct ComponentSpec {
  std::shared_ptr<const ComponentTypes::Type> type;
  const Json* fields = nullptr;  // an object, inside the template's JSON
  bool enabled = true;
};

struct NodeSpec {
  std::string name;
  bool named = false;
  std::string path;  // from the root, "" for the root
  int layer = 0;
  std::string tag = "Untagged";
  bool active = true;
  Vector3 position, euler;
  Vector3 scale{1, 1, 1};
  std::vector<ComponentSpec> components;
  std::vector<NodeSpec> children;
};

struct LoadedTemplate {
  Json json;
  NodeSpec root;
  TemplateContext::MadeAssets made;
  std::string file;
};

const NodeSpec* nodeAt(const NodeSpec& root, std::string_view path) {
  const NodeSpec* cur = &root;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const NodeSpec* next = nullptr;
    for (const NodeSpec& c : cur->children)
      if (c.name == part) {
        next = &c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur;
}

// ---- reading the file's shape ----

class Parser {
 public:
  Parser(TemplateContext& ctx) : ctx_(ctx) {}

  void node(const Json& j, NodeSpec& out, const std::string& path, int depth) {
    ctx_.objectPath = path;
    ctx_.component.clear();
    out.path = path;
    if (!j.is_object()) return ctx_.fail("", "is " + detail::describe(j) + ", not an object");
    if (depth > TemplateBuilder::kMaxDepth)
      return ctx_.fail("", "lies deeper than " + std::to_string(TemplateBuilder::kMaxDepth) + " levels");
    if (++objects_ > TemplateBuilder::kMaxObjects)
      return ctx_.fail("", "is one object more than the " + std::to_string(TemplateBuilder::kMaxObjects) + " a template may have");
    static constexpr std::string_view kKeys[] = {"name", "layer", "tag", "active", "position",
                                                 "rotation", "scale", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
        ctx_.fail(it.key(), "is not a key of an object (name, layer, tag, active, position, rotation, scale, components, children)");
    out.named = readTemplateKey(j, "name", out.name, ctx_);
    if (out.named && (out.name.empty() || out.name.find('/') != std::string::npos))
      ctx_.fail("name", "is empty or holds '/', so no path could name the object");
    readLayer(j, out);
    readTemplateKey(j, "tag", out.tag, ctx_);
    readTemplateKey(j, "active", out.active, ctx_);
    readTemplateKey(j, "position", out.position, ctx_);
    readTemplateKey(j, "rotation", out.euler, ctx_);
    readTemplateKey(j, "scale", out.scale, ctx_);
    if (auto it = j.find("components"); it != j.end()) components(*it, out);
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) return ctx_.fail("children", "is " + detail::describe(*it) + ", not a list of objects");
      out.children.resize(it->size());
      for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& child = (*it)[i];
        NodeSpec& spec = out.children[i];
        spec.name = "GameObject";
        if (child.is_object())
          if (auto n = child.find("name"); n != child.end() && n->is_string()) spec.name = n->get<std::string>();
        node(child, spec, path.empty() ? spec.name : path + "/" + spec.name, depth + 1);
      }
    }
  }

 private:
  void readLayer(const Json& j, NodeSpec& out) {
    auto it = j.find("layer");
    if (it == j.end()) return;
    if (it->is_string()) {
      int layer = Layers::nameToLayer(it->get<std::string>());
      if (layer < 0) return ctx_.fail("layer", "names no layer \"" + it->get<std::string>() + "\"");
      out.layer = layer;
      return;
    }
    int layer = -1;
    readTemplateValue(*it, layer, "layer", ctx_);
    if (it->is_number_integer() && (layer < 0 || layer >= Layers::kCount))
      return ctx_.fail("layer", "is outside 0..31");
    if (layer >= 0 && layer < Layers::kCount) out.layer = layer;
  }

  void components(const Json& list, NodeSpec& out) {
    if (!list.is_array()) return ctx_.fail("components", "is " + detail::describe(list) + ", not a list");
    static const Json kNoFields = Json::object();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& c = list[i];
      std::string where = "components[" + std::to_string(i) + "]";
      std::string typeName;
      const Json* fields = &kNoFields;
      if (c.is_string()) {
        typeName = c.get<std::string>();
      } else if (c.is_object() && c.size() == 1) {
        typeName = c.begin().key();
        fields = &c.begin().value();
        if (!fields->is_object()) {
          ctx_.fail(where + "." + typeName, "is " + detail::describe(*fields) + ", not an object of fields");
          continue;
        }
      } else {
        ctx_.fail(where, "is neither a type name nor an object with one key, the type name");
        continue;
      }
      ComponentSpec spec;
      spec.type = ComponentTypes::find(typeName);
      if (!spec.type) {
        ctx_.fail(where, "names no registered component type \"" + typeName + "\"");
        continue;
      }
      spec.fields = fields;
      if (auto e = fields->find("enabled"); e != fields->end()) {
        ctx_.component = typeName;
        readTemplateValue(*e, spec.enabled, "enabled", ctx_);
        ctx_.component.clear();
      }
      out.components.push_back(std::move(spec));
    }
  }

  TemplateContext& ctx_;
  int objects_ = 0;
};

// ---- checking the values on free-standing components ----

struct Probes {
  const NodeSpec* node;
  std::vector<std::unique_ptr<Component>> components;
};

class CheckContext : public TemplateContext {
 public:
  CheckContext(const NodeSpec& root, const std::vector<Probes>& probes) : root_(root), probes_(probes) {}
  bool findObject(std::string_view path, GameObject*& out) override {
    out = nullptr;
    return nodeAt(root_, path) != nullptr;
  }
  bool findComponent(std::string_view path, bool (*matches)(const Component&), Component*& out) override {
    out = nullptr;
    const NodeSpec* node = nodeAt(root_, path);
    for (const Probes& p : probes_)
      if (p.node == node)
        for (auto& c : p.components)
          if (matches(*c)) return true;
    return false;
  }

 private:
  const NodeSpec& root_;
  const std::vector<Probes>& probes_;
};

void collectNodes(const NodeSpec& n, std::vector<const NodeSpec*>& out) {
  out.push_back(&n);
  for (const NodeSpec& c : n.children) collectNodes(c, out);
}

// Reads every component's values into `components` (per node, in the nodes' order), meshes first.
void readAll(LoadedTemplate& t, const std::vector<const NodeSpec*>& nodes,
             const std::vector<std::vector<Component*>>& components, TemplateContext& ctx) {
  ctx.file = t.file;
  ctx.keepMadeAssetsIn(t.made);
  for (int order : {0, 1})
    for (std::size_t n = 0; n < nodes.size(); ++n)
      for (std::size_t i = 0; i < nodes[n]->components.size(); ++i) {
        const ComponentSpec& spec = nodes[n]->components[i];
        if (spec.type->readOrder != order) continue;
        ctx.objectPath = nodes[n]->path;
        ctx.component = spec.type->name;
        spec.type->read(*components[n][i], *spec.fields, ctx);
      }
}

std::vector<std::string> check(LoadedTemplate& t) {
  std::vector<const NodeSpec*> nodes;
  collectNodes(t.root, nodes);
  std::vector<Probes> probes;
  for (const NodeSpec* n : nodes) {
    Probes p{n, {}};
    for (const ComponentSpec& c : n->components) p.components.push_back(c.type->probe());
    probes.push_back(std::move(p));
  }
  std::vector<std::vector<Component*>> components(nodes.size());
  for (std::size_t n = 0; n < nodes.size(); ++n)
    for (auto& c : probes[n].components) components[n].push_back(c.get());
  CheckContext ctx(t.root, probes);
  readAll(t, nodes, components, ctx);
  return ctx.faults();
}

// ---- building ----

class BuildContext : public TemplateContext {
 public:
  BuildContext(const NodeSpec& root, const std::vector<const NodeSpec*>& nodes, const std::vector<GameObject*>& objects)
      : root_(root), nodes_(nodes), objects_(objects) {}
  bool findObject(std::string_view path, GameObject*& out) override {
    out = objectOf(nodeAt(root_, path));
    return out != nullptr;
  }
  bool findComponent(std::string_view path, bool (*matches)(const Component&), Component*& out) override {
    out = nullptr;
    GameObject* go = objectOf(nodeAt(root_, path));
    if (!go) return false;
    for (auto& c : go->components())
      if (matches(*c)) {
        out = c.get();
        return true;
      }
    return false;
  }

 private:
  GameObject* objectOf(const NodeSpec* n) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i] == n) return objects_[i];
    return nullptr;
  }
  const NodeSpec& root_;
  const std::vector<const NodeSpec*>& nodes_;
  const std::vector<GameObject*>& objects_;
};

void place(const NodeSpec& spec, GameObject& go) {
  if (spec.named) go.setName(spec.name);
  go.setLayer(spec.layer);
  go.setTag(spec.tag);
  Transform& t = go.transform();
  t.setLocalPosition(spec.position);
  t.setLocalRotation(Quaternion::euler(spec.euler));
  t.setLocalScale(spec.scale);
}

void makeChildren(const NodeSpec& spec, GameObject& go, std::vector<GameObject*>& objects) {
  for (const NodeSpec& c : spec.children) {
    GameObject& child = GameObject::createChild(go, c.name);
    place(c, child);
    objects.push_back(&child);
    makeChildren(c, child, objects);
  }
}

void build(LoadedTemplate& t, GameObject& root) {
  std::vector<const NodeSpec*> nodes;
  collectNodes(t.root, nodes);
  std::vector<GameObject*> objects{&root};
  place(t.root, root);
  makeChildren(t.root, root, objects);  // depth first, as collectNodes
  std::vector<std::vector<Component*>> made(nodes.size());
  for (std::size_t n = 0; n < nodes.size(); ++n)
    for (const ComponentSpec& c : nodes[n]->components) {
      Component& added = c.type->add(*objects[n]);
      if (!c.enabled) added.setEnabled(false);
      made[n].push_back(&added);
    }
  BuildContext ctx(t.root, nodes, objects);
  readAll(t, nodes, made, ctx);
  // The file was checked whole; what fails now changed since (an asset taken out of the table).
  for (const std::string& f : ctx.faults()) Log::error("template build: " + f);
  for (std::size_t n = nodes.size(); n-- > 0;)
    if (!nodes[n]->active) objects[n]->setActive(false);
}

bool readFile(const std::string& file, std::string& text) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    Log::error("Object template file \"" + file + "\" cannot be read: " + ec.message());
    return false;
  }
  if (size > TemplateBuilder::kMaxFileBytes) {
    Log::error("Object template file \"" + file + "\" is " + std::to_string(size) + " bytes, over the limit of " +
               std::to_string(TemplateBuilder::kMaxFileBytes));
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  if (!in) {
    Log::error("Object template file \"" + file + "\" cannot be read");
    return false;
  }
  text = s.str();
  return true;
}

}  // namespace

bool TemplateBuilder::registerText(std::string path, std::string_view text, std::string file) {
  auto t = std::make_shared<LoadedTemplate>();
  t->file = file;
  auto parsed = text.size() <= kMaxFileBytes ? parseJson(text, file) : std::nullopt;
  if (!parsed) {
    Log::error("Object template \"" + path + "\": " + file + " is no JSON text (or over the size limit); nothing registered");
    return false;
  }
  t->json = std::move(*parsed);  // the specs point into it from here on
  struct Faults : TemplateContext {
    bool findObject(std::string_view, GameObject*&) override { return false; }
    bool findComponent(std::string_view, bool (*)(const Component&), Component*&) override { return false; }
  } faults;
  faults.file = file;
  Parser(faults).node(t->json, t->root, "", 0);
  std::vector<std::string> lines = faults.faults();
  for (std::string& f : check(*t)) lines.push_back(std::move(f));
  if (!lines.empty()) {
    for (std::size_t i = 0; i < lines.size() && i < kMaxFaultLines; ++i) Log::error(lines[i]);
    if (lines.size() > kMaxFaultLines)
      Log::error(file + ": " + std::to_string(lines.size() - kMaxFaultLines) + " more faults");
    Log::error("Object template \"" + path + "\" from " + file + " has " + std::to_string(lines.size()) +
               (lines.size() == 1 ? " fault" : " faults") + "; nothing registered");
    return false;
  }
  Templates::registerTemplate(std::move(path), [t](GameObject& root) { build(*t, root); });
  return true;
}

bool TemplateBuilder::registerFile(std::string path, const std::string& file) {
  std::string text;
  if (!readFile(file, text)) return false;
  return registerText(std::move(path), text, file);
}

int TemplateBuilder::registerFolder(const std::string& folder, std::string_view prefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  if (ec) Log::error("Object template folder \"" + folder + "\": " + ec.message());
  std::sort(files.begin(), files.end());
  int n = 0;
  for (const fs::path& f : files) {
    fs::path rel = fs::relative(f, folder, ec);
    if (ec) continue;
    rel.replace_extension();
    if (registerFile(std::string(prefix) + rel.generic_string(), f.string())) ++n;
  }
  return n;
}

}  // namespace engine
