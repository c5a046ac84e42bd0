#pragma once
// Graphics quality beside the settings: `QualityManager` gives the camera the per-layer culling distances
// of a quality level (designer data, `GraphicsSettingsContainer`); `QualitySettingsController` keeps a
// track scene's own post-processing volume the only one on at quality level 2.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class QualityManager : public engine::Component {
 public:
  static engine::Ptr<QualityManager> Instance;
  static constexpr int kPostProcessingLevel = 2;

  engine::Ptr<engine::Camera> _perLayerCulling;  // may be empty

  void awake() override { Instance = this; }
  void onDestroy() override;

  void SetQuality(int level);
  // Nothing, with a warning, for a level without settings.
  void SetPerLayerSettings(int level);
};

class QualitySettingsController : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> _volume;  // this scene's post-processing volume

  void awake() override;
};
