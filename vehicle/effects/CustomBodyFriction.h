#pragma once
// Friction of the car body: lower on the underside than on the upper body, so the car slides over
// kerbs and ramps on its floor but grinds along walls.
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Collider;
class PhysicMaterial;
}  // namespace engine

namespace Tarvik {

class CustomBodyFriction : public engine::Component {
 public:
  static constexpr float kUndersideHeight = -0.35f;  // local height of a contact on the underside

  engine::Ptr<engine::Collider> bodyCollider;
  float LowerBodyFriction = 0.1f;
  float UpperBodyFriction = 0.25f;
  template <class V>
  void fields(V& v) {
    v("bodyCollider", bodyCollider);
    v("LowerBodyFriction", LowerBodyFriction);
    v("UpperBodyFriction", UpperBodyFriction);
  }

  engine::PhysicMaterial* BodyMaterial() const { return bodyFrictionMaterial.get(); }

  void start() override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  std::shared_ptr<engine::PhysicMaterial> bodyFrictionMaterial;
};

}  // namespace Tarvik
