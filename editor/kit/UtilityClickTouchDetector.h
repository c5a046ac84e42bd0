#pragma once
// A click or tap on a collider as its camera sees it (snap points, their previews, the camera gizmo's
// parts). A tap is a finger (or the left mouse button) that goes down and up again within the drag
// threshold of the UI and did not start on the interface. When one tap meets several detectors, the one of
// the frontmost camera (its depth) whose area's centre the tap passes closest to (for its size) takes it:
// the ring's overlapping previews go to the one tapped on.
//
// The test is made against the collider's own shape (sphere and box exactly, other shapes through the
// physics world), so a click area may be a disabled collider that nothing in the world ever meets.
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

class UtilityClickTouchDetector : public engine::Component {
 public:
  engine::Ptr<engine::Camera> m_camera;      // the main camera when empty
  engine::Ptr<engine::Collider> m_collider;  // the object's first collider when empty
  engine::Event<> m_onClick;

  engine::Camera* Camera() const;
  engine::Collider* Collider() const;
  // The distance along the camera's ray through the screen point to the collider; negative for a miss.
  float HitDistance(engine::Vector2 screen) const;
  // How far off the area's centre the ray passes, as a fraction of the area's size (0 dead centre).
  float OffCentre(engine::Vector2 screen) const;

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  static void dispatch();
  static void deliver(engine::Vector2 from, engine::Vector2 to);
};
