#pragma once
// Draws the current engine's render world with OpenGL 3.3 (a current context is needed), reading only:
// every enabled camera by depth, into the scene image at the render scale, then onto the screen,
// blurred while a background blur is on. No reflections, no post-processing.
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"

namespace engine {

// What the last frame cost.
struct FrameCost {
  int drawCalls = 0;
  std::int64_t triangles = 0;
  std::uint64_t bytesUploaded = 0;  // GPU copies made or remade
};

class GpuResources;

class SceneRenderer {
 public:
  // GPU copies come from (and are counted in) `gpu`, which outlives the renderer.
  explicit SceneRenderer(GpuResources& gpu);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // The scene onto the current framebuffer, `width` x `height` pixels (the device's screen size).
  void draw(int width, int height);

  Color ambient{0.32f, 0.34f, 0.38f, 1};   // light everywhere, before the lights
  float shadowDistance = 60.0f;            // metres from the camera that shadows reach
  static constexpr int kShadowMapSize = 2048;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
