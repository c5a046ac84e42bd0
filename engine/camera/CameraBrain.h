#pragma once
// The brain on a real camera: each frame, after every late-frame callback, it finds the live virtual
// camera (the highest priority among the enabled ones; on a tie the one raised or enabled last),
// blends from the previous one when the live camera changes, and writes the pose and lens to the
// Camera on its object (or only to its transform when there is none).
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/runtime/Engine.h"

namespace engine {

enum class BlendStyle { Cut, EaseInOut, Linear };

struct BlendDefinition {
  BlendStyle style = BlendStyle::EaseInOut;
  float time = 2.0f;  // seconds
  // The weight of the new camera after t seconds.
  float weight(float t) const;
};

class CameraBrain : public Component {
 public:
  CameraBrain();
  ~CameraBrain() override;

  // Runs on unscaled time, so blends, damping and noise go on while the game's time scale is 0.
  bool ignoreTimeScale = false;
  Vector3 worldUp = Vector3::up();
  BlendDefinition defaultBlend;

  VirtualCamera* activeVirtualCamera() const { return live_.get(); }
  bool isBlending() const { return blendFrom_.has && blendElapsed_ < blendDef_.time; }
  // Weight of the live camera in the running blend (1 when none runs).
  float blendWeight() const;
  const CameraState& output() const { return output_; }

  // One update with that step; the frame loop calls it with the scaled or unscaled delta.
  void manualUpdate(float deltaTime);

 private:
  struct From {
    bool has = false;
    Ptr<VirtualCamera> camera;  // still updated while it blends out, when alive
    CameraState snapshot;
  };
  Ptr<VirtualCamera> live_;
  From blendFrom_;
  BlendDefinition blendDef_;
  float blendElapsed_ = 0;
  CameraState output_;
  bool hasOutput_ = false;
};

// Drives every brain after the late-frame callbacks.
class CameraRigModule : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Camera; }
  void onLateUpdate() override;
};

}  // namespace engine
