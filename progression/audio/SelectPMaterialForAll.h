#pragma once
// Gives every collider under its object one physics material; its two operations are bound in the
// scene (buttons, events), no code calls them.
#include <memory>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
class PhysicMaterial;
}  // namespace engine

class SelectPMaterialForAll : public engine::Component {
 public:
  engine::Ptr<engine::Collider> RefCollider;
  std::shared_ptr<engine::PhysicMaterial> Material;

  // Every active collider under the object (its own included), RefCollider aside, takes RefCollider's
  // shared material.
  void ApplyMaterialFromRef();
  // Every active collider under the object takes Material.
  void ApplyMaterialFromMaterial();
};
