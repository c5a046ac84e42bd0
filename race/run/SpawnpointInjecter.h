#pragma once
// Marks the car's start pose; the last one enabled is the run's.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class SpawnpointInjecter : public engine::Component {
 public:
  static engine::Ptr<SpawnpointInjecter> Instance;
  engine::Transform& GetSpawnpoint() const { return transform(); }
  void onEnable() override { Instance = this; }
};
