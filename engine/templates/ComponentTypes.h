#pragma once
// The component types object templates name, each with how its fields are read. Game code registers its
// own at boot, before the template files are read:
//
//   engine::ComponentTypes::add<CheckpointDetector>("CheckpointDetector");
//
// A type's fields are those its `template <class V> void fields(V& v)` names (see TemplateFields.h for the
// field types); a type without it takes no fields. "enabled" is every component's own key. The engine's
// rigid body, colliders, mesh filter and mesh renderer come registered (see README.md).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codecs/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/TemplateFields.h"

namespace engine {

class ComponentTypes {
 public:
  struct Type {
    std::string name;
    std::function<Component&(GameObject&)> add;
    // A free-standing instance, never woken, that a file's values are checked on.
    std::function<std::unique_ptr<Component>()> probe;
    std::function<void(Component&, const Json& fields, TemplateContext&)> read;
    int readOrder = 1;  // lower is read first: meshes before the colliders that take them
  };

  template <class T>
  static void add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "a component type");
    Type t;
    t.name = std::move(name);
    t.add = [](GameObject& go) -> Component& { return go.addComponent<T>(); };
    t.probe = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    t.read = [](Component& c, const Json& j, TemplateContext& ctx) {
      T& self = static_cast<T&>(c);
      if constexpr (MemberFields<T>) {
        detail::checkRecordKeys(j, self, "", ctx, {"enabled"});
        static const std::string none;
        detail::TemplateFieldReader<T> reader{j, none, ctx};
        self.fields(reader);
        if constexpr (requires { self.onFieldsRead(); }) self.onFieldsRead();
      } else {
        checkKeys(j, ctx, {});
      }
    };
    add(std::move(t));
  }
  // A type read by hand; replaces one of the same name.
  static void add(Type type);
  // Held by the templates that name it, so a later replacement leaves them as they were read.
  static std::shared_ptr<const Type> find(std::string_view name);
  // Every registered name, sorted.
  static std::vector<std::string> names();
  // Forgets the game's types (the engine's stay).
  static void resetToEngineTypes();

  // For hand-read types: a fault for every key of `fields` but "enabled" and the given ones.
  static void checkKeys(const Json& fields, TemplateContext& ctx, std::initializer_list<std::string_view> known);
};

}  // namespace engine
