#pragma once
// Keeps the reflection probe of its object under the main camera, mirrored in the plane y = 0, and
// renders it every frame (a mirror-like floor or water).
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class ReflectionProbe;
}

class RealTimeReflect : public engine::Component {
 public:
  engine::Ptr<engine::ReflectionProbe> probe;

  void awake() override;
  void update() override;

 private:
  bool warned_ = false;
};
