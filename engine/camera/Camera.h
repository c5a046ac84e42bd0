#pragma once
// The camera: perspective or orthographic projection, viewport and pixel rectangles, aspect, culling
// mask and per-layer culling distances, and the conversions between world, viewport and screen
// space. Screen pixels have their origin at the lower left; a screen point's z is the distance in
// front of the camera along its forward axis. The screen size is the device's (Device::info()).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace engine {

class Camera : public Component {
 public:
  ~Camera() override;
  void onEnable() override;
  void onDisable() override;

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  // Enabled cameras on active objects, in creation order.
  static std::vector<Camera*> allCameras();

  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height, metres
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  std::uint32_t cullingMask = Layers::kEverything;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

  // Normalised viewport rectangle (0..1 of the screen).
  Rect rect() const { return rect_; }
  void setRect(Rect r) { rect_ = r; }
  // The viewport rectangle in screen pixels.
  Rect pixelRect() const;
  void setPixelRect(Rect r);
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the pixel rectangle, unless set; resetAspect() goes back to that.
  float aspect() const;
  void setAspect(float a) { aspect_ = a; }
  void resetAspect() { aspect_ = 0; }

  // One distance per layer, 0 = the far plane. Objects of a layer farther than its distance are culled.
  std::array<float, Layers::kCount> layerCullDistances{};
  bool layerCullSpherical = false;
  // Whether a renderer on that layer at that point would be drawn (mask and distance).
  bool culls(int layer, Vector3 worldPoint) const;

  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;  // view space: +Z forward, unscaled
  Matrix4x4 cameraToWorldMatrix() const;

  Vector3 worldToViewportPoint(Vector3 world) const;
  Vector3 viewportToWorldPoint(Vector3 viewport) const;
  Vector3 worldToScreenPoint(Vector3 world) const;
  Vector3 screenToWorldPoint(Vector3 screen) const;
  Vector3 screenToViewportPoint(Vector3 screen) const;
  Vector3 viewportToScreenPoint(Vector3 viewport) const;
  // Rays start on the near plane; through the point from the eye (perspective) or along forward.
  Ray viewportPointToRay(Vector3 viewport) const;
  Ray screenPointToRay(Vector3 screen) const;

  static int screenWidth();
  static int screenHeight();

 private:
  Rect rect_{0, 0, 1, 1};
  float aspect_ = 0;
};

}  // namespace engine
