#pragma once
// Surface properties of colliders. Materials are shared by pointer: a hit or a contact hands back the very
// material its collider holds, so game code can tell surfaces apart by identity.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Object.h"

namespace engine {

// When two surfaces meet, the mode with the higher rank wins: average < minimum < multiply < maximum.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicMaterial : public Object {
 public:
  explicit PhysicMaterial(std::string name = "PhysicMaterial") : Object(std::move(name)) {}
  static std::shared_ptr<PhysicMaterial> create(std::string name = "PhysicMaterial") {
    return std::make_shared<PhysicMaterial>(std::move(name));
  }

  float staticFriction = 0.6f;   // while the surfaces stick
  float dynamicFriction = 0.6f;  // while they slide
  float bounciness = 0.0f;       // 0..1
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // The values a collider without a material uses.
  static const PhysicMaterial& defaults();
  static float combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb);

  // The game's surfaces by name, for designer data (object templates) that names them. Defining a name
  // again replaces the material; find gives nullptr for a name never defined.
  static void define(std::shared_ptr<PhysicMaterial> material);
  static std::shared_ptr<PhysicMaterial> find(std::string_view name);
  static void clearDefined();
};

}  // namespace engine
