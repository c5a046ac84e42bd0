#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Device.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

Camera::~Camera() { RenderWorld::leaveIfAny(*this); }
void Camera::onEnable() { RenderWorld::current().join(*this); }
void Camera::onDisable() { RenderWorld::leaveIfAny(*this); }

Camera* Camera::main() {
  RenderWorld* world = RenderWorld::find();
  if (!world) return nullptr;
  for (Camera* c : world->cameras())
    if (c->alive() && c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (RenderWorld* world = RenderWorld::find())
    for (Camera* c : world->cameras())
      if (c->alive() && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

int Camera::screenWidth() { return std::max(1, Device::info().screenWidth); }
int Camera::screenHeight() { return std::max(1, Device::info().screenHeight); }

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(screenWidth()), h = static_cast<float>(screenHeight());
  // The viewport is clipped to the screen.
  const float x0 = math::clamp01(rect_.x), y0 = math::clamp01(rect_.y);
  const float x1 = math::clamp01(rect_.x + rect_.width), y1 = math::clamp01(rect_.y + rect_.height);
  return Rect{x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

void Camera::setPixelRect(Rect r) {
  const float w = static_cast<float>(screenWidth()), h = static_cast<float>(screenHeight());
  rect_ = Rect{r.x / w, r.y / h, r.width / w, r.height / h};
}

int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(pixelRect().width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(pixelRect().height))); }

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

bool Camera::culls(int layer, Vector3 worldPoint) const {
  if (!(cullingMask & Layers::bit(layer))) return true;
  const float limit = (layer >= 0 && layer < Layers::kCount && layerCullDistances[layer] > 0)
                          ? layerCullDistances[layer]
                          : farClipPlane;
  const Vector3 d = worldPoint - transform().position();
  const float dist = layerCullSpherical ? d.magnitude() : Vector3::dot(d, transform().forward());
  return dist > limit;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return Matrix4x4::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  return Matrix4x4::trs(transform().position(), transform().rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
  const Vector3 v = Quaternion::inverse(transform().rotation()) * (world - transform().position());
  float halfH, halfW;
  if (orthographic) {
    halfH = orthographicSize;
  } else {
    halfH = std::tan(fieldOfView * math::kDeg2Rad * 0.5f) * v.z;
  }
  halfW = halfH * aspect();
  // A point in the eye's plane has no projection; it lands at infinity, as the divide gives.
  return Vector3{v.x / halfW * 0.5f + 0.5f, v.y / halfH * 0.5f + 0.5f, v.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 vp) const {
  const float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * math::kDeg2Rad * 0.5f) * vp.z;
  const float halfW = halfH * aspect();
  const Vector3 view{(vp.x * 2 - 1) * halfW, (vp.y * 2 - 1) * halfH, vp.z};
  return transform().position() + transform().rotation() * view;
}

Vector3 Camera::screenToViewportPoint(Vector3 s) const {
  const Rect r = pixelRect();
  return Vector3{r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::viewportToScreenPoint(Vector3 v) const {
  const Rect r = pixelRect();
  return Vector3{r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }
Vector3 Camera::screenToWorldPoint(Vector3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(Vector3 vp) const {
  const Vector3 onNear = viewportToWorldPoint({vp.x, vp.y, nearClipPlane});
  if (orthographic) return Ray(onNear, transform().forward());
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::screenPointToRay(Vector3 screen) const { return viewportPointToRay(screenToViewportPoint(screen)); }

}  // namespace engine
