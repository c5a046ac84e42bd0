#pragma once
// Friction of the car body: lower on the underside than on the upper body.
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

namespace Tarvik {

class CustomBodyFriction : public engine::Component {
 public:
  engine::Ptr<engine::Collider> bodyCollider;
  float LowerBodyFriction = 0.1f;
  float UpperBodyFriction = 0.25f;
  template <class V>
  void fields(V& v) {
    v("bodyCollider", bodyCollider);
    v("LowerBodyFriction", LowerBodyFriction);
    v("UpperBodyFriction", UpperBodyFriction);
  }
};

}  // namespace Tarvik
