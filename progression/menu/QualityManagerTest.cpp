/*
 * Checks the culling distances a quality level gives the camera and which post-processing volumes
 * stay on when a scene's controller wakes. The first test drives the manager with two made-up
 * levels; the second builds a global and a track volume anew for each engine level.
 */
#include "progression/menu/QualityManager.h"

#include <gtest/gtest.h>

#include "core/config/MiscConfig.h"
#include "core/startup/GameTestFixture.h"
#include "engine/camera/Camera.h"
#include "engine/render/Quality.h"

namespace {

using engine::GameObject;

class QualityManagerTest : public GameTest {
 protected:
  void TearDown() override {
    // The level set by a test is global and would carry over into the next one.
    engine::QualitySettings::resetToDefaults();
    GameTest::TearDown();
  }
};

TEST_F(QualityManagerTest, TheCameraTakesTheLevelsCullingDistances) {
  auto graphics = std::make_shared<GraphicsSettingsContainer>();
  // The place in the list is the level: 50 belongs to level 0, 120 to level 1.
  for (float far : {50.0f, 120.0f}) {
    PerLayerCullingSettings set;
    set.LayerCullInfoArray[9] = {"Props", false, far, 0, 1000};
    set.LayerCullInfoArray[3] = {"Road", true, 300, 0, 1000};  // on the default: the far plane
    graphics->_perLayerCullingSettings.push_back(set);
  }
  makeConfig({graphics});
  auto& cameraGo = GameObject::create("MainCamera");
  auto& camera = cameraGo.addComponent<engine::Camera>();
  // A value other than 0 beforehand, so that the 0 expected below has to come from SetQuality.
  camera.layerCullDistances[3] = 10;
  auto& quality = cameraGo.addComponent<QualityManager>();
  quality._perLayerCulling = &camera;
  ASSERT_EQ(QualityManager::Instance.get(), &quality);

  quality.SetQuality(1);
  EXPECT_FLOAT_EQ(camera.layerCullDistances[9], 120);
  EXPECT_FLOAT_EQ(camera.layerCullDistances[3], 0);
  quality.SetQuality(0);
  EXPECT_FLOAT_EQ(camera.layerCullDistances[9], 50);
  quality.SetQuality(4);  // no set for it: the distances stay
  EXPECT_FLOAT_EQ(camera.layerCullDistances[9], 50);
  EXPECT_FALSE(warnings.empty());
}

TEST_F(QualityManagerTest, AtLevelTwoOnlyTheScenesOwnVolumeStaysOn) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    engine::QualitySettings::setLevel(level);
    auto& other = GameObject::create("GlobalVolume");
    other.addComponent<engine::PostProcessVolume>();
    auto& own = GameObject::create("TrackVolume");
    own.addComponent<engine::PostProcessVolume>();
    // Off at the start, so at level 2 it can only be on through the controller.
    own.setActive(false);
    {
      engine::ConstructionScope scope;  // as a scene builds it: the field is set before the controller wakes
      GameObject::create("Quality").addComponent<QualitySettingsController>()._volume = &own;
    }
    EXPECT_EQ(other.activeSelf(), level != 2);
    EXPECT_EQ(own.activeSelf(), level == 2);
    GameObject::destroy(&other);
    GameObject::destroy(&own);
    // Destroyed objects go at the end of a frame; without one, the next level would still meet
    // these volumes.
    engine.runFrame();
  }
}

}  // namespace
