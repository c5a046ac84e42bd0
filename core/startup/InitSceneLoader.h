#pragma once
// The entry scene's one component: keeps the screen awake and goes on to the start-up scene.
#include "engine/scene/Component.h"

class InitSceneLoader : public engine::Component {
 public:
  static constexpr int kStartupSceneIndex = 1;
  void awake() override;
  void start() override;
};
