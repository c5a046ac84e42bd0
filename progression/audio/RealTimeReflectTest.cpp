/*
 * Runs one scene for three frames to pin down how the component drives a reflection probe: the
 * probe takes the main camera's position with y negated and renders once per frame, and it stops
 * rendering when that camera is inactive.
 */
#include "progression/audio/RealTimeReflect.h"

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/render/Effects.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using engine::GameObject;

TEST(RealTimeReflectTest, TheProbeFollowsTheMainCameraMirroredAndRendersEachFrame) {
  engine::Engine engine;
  auto& cameraGo = GameObject::create("Main Camera");
  cameraGo.setTag("MainCamera");
  cameraGo.addComponent<engine::Camera>();
  cameraGo.transform().setPosition({3, 2, -7});
  auto& probeGo = GameObject::create("Reflection");
  auto& probe = probeGo.addComponent<engine::ReflectionProbe>();
  probeGo.addComponent<RealTimeReflect>();

  engine.runFrame();
  EXPECT_EQ(probeGo.transform().position(), engine::Vector3(3, -2, -7));
  EXPECT_EQ(probe.renderCount(), 1);
  // Checked apart from the transform, because a render made before the move would leave the same
  // transform but record the old place.
  EXPECT_EQ(probe.lastRenderPosition(), engine::Vector3(3, -2, -7)) << "rendered from the mirrored place";

  cameraGo.transform().setPosition({0, -1.5f, 4});  // below the plane: the probe goes above it
  engine.runFrame();
  EXPECT_EQ(probeGo.transform().position(), engine::Vector3(0, 1.5f, 4));
  EXPECT_EQ(probe.renderCount(), 2);

  cameraGo.setActive(false);  // no main camera: the probe stays
  engine.runFrame();
  EXPECT_EQ(probe.renderCount(), 2);
}
