/*
 * Applies a graphics quality level to the camera and the post-processing volumes. The settings
 * menu calls SetQuality through Instance, and the level's per-layer distances are copied to the
 * camera. Separately, the controller's awake reads the engine's current level once and sorts out
 * the volumes of the scene.
 */
#include "progression/menu/QualityManager.h"

#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/render/Quality.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

engine::Ptr<QualityManager> QualityManager::Instance;

void QualityManager::onDestroy() {
  // A newer manager may have taken the place in its awake; only the current one clears it.
  if (Instance.raw() == this) Instance.reset();
}

void QualityManager::SetQuality(int level) {
  if (_perLayerCulling.get()) SetPerLayerSettings(level);
}

void QualityManager::SetPerLayerSettings(int level) {
  engine::Camera* camera = _perLayerCulling.get();
  if (!camera) return;
  const auto* graphics = ConfigContainer::GetConfigFile<GraphicsSettingsContainer>();
  const PerLayerCullingSettings* settings = graphics ? graphics->GetPLCSettings(level) : nullptr;
  if (!settings) {
    engine::Log::warning("QualityManager: no culling settings for quality level " + std::to_string(level));
    // Returning here leaves the camera with the distances of the level before.
    return;
  }
  // A layer on the default culls at the camera's far plane (0).
  for (std::size_t layer = 0; layer < camera->layerCullDistances.size(); ++layer) {
    const LayerCullInfo* info = engine::checkedAt(settings->LayerCullInfoArray, layer);
    // A layer without an entry gets 0 too, so nothing stays from the level before.
    camera->layerCullDistances[layer] = info && !info->useDefault ? info->distance : 0.0f;
  }
}

void QualitySettingsController::awake() {
  engine::SceneManager& scenes = engine::Engine::current().scenes();
  if (scenes.sceneByName("LevelEditor")) {
    if (engine::GameObject* volume = _volume.get()) volume->setActive(true);
    engine::GameObject::destroy(&gameObject());  // at the end of the frame; the rest still runs
  }
  if (engine::QualitySettings::level() == QualityManager::kPostProcessingLevel) {
    for (engine::PostProcessVolume* volume : engine::PostProcessVolume::all())
      if (volume->gameObject().activeInHierarchy()) volume->gameObject().setActive(false);
    // Has to follow the loop, which turns this scene's volume off too if it was on.
    if (engine::GameObject* volume = _volume.get()) volume->setActive(true);
  }
}
