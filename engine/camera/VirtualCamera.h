#pragma once
// The virtual-camera rig. Virtual cameras each work out a camera state (pose and lens) from their
// follow and look-at targets every frame; a CameraBrain on the real camera picks the live one (the
// highest priority; on a tie the one raised or enabled last), blends to it and writes the result to
// its Camera. Stages, in order: body (follow with an offset and damping), aim (look at), the
// camera-offset extension, noise, the impulse listener.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class Transform;

struct LensSettings {
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // metres
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float dutch = 0.0f;             // roll about the view axis, degrees
};

struct CameraState {
  Vector3 position;
  Quaternion rawOrientation;  // without the dutch roll
  LensSettings lens;
  Quaternion finalOrientation() const;
  // Position lerp, orientation slerp, lens lerp.
  static CameraState lerp(const CameraState& a, const CameraState& b, float t);
};

enum class BindingMode { LockToTarget, LockToTargetWithWorldUp, WorldSpace };

class VirtualCamera : public Component {
 public:
  VirtualCamera();
  ~VirtualCamera() override;

  int priority() const { return priority_; }
  // A change makes this camera the latest among equals.
  void setPriority(int p);

  Transform* follow() const;
  void setFollow(Transform* t);
  Transform* lookAt() const;
  void setLookAt(Transform* t);

  LensSettings lens;
  // Body: where the camera sits relative to the follow target.
  BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
  Vector3 followOffset{0, 0, -10};
  Vector3 damping{1, 1, 1};  // seconds to (nearly) catch up, per camera-local axis; 0 = at once
  // Aim: where it looks relative to the look-at target.
  Vector3 lookAtOffset;
  float aimDamping = 0.0f;  // seconds

  // The state of the last update.
  const CameraState& state() const { return state_; }
  // The next update puts the camera where it should be, without damping (after a teleport).
  void previousStateIsValid(bool valid) { hasPrevious_ = valid; }

  // Works out this frame's state; deltaTime < 0 means no damping. Called by the brains.
  void updateState(Vector3 worldUp, float deltaTime);

  // Every virtual camera on an active object and enabled, in creation order.
  static std::vector<VirtualCamera*> all();
  // Raised priority or enabled: the order among equals.
  std::uint64_t activationStamp() const { return stamp_; }
  void onEnable() override;

 private:
  int priority_ = 10;
  Ptr<GameObject> follow_, lookAt_;
  CameraState state_;
  bool hasPrevious_ = false;
  std::uint64_t stamp_ = 0;
};

// Moves the camera by an offset in its own axes after the aim.
class CameraOffset : public Component {
 public:
  Vector3 offset;
};

// One wave of a noise profile: per axis amplitude (metres or degrees) and frequency (hertz).
struct NoiseWave {
  Vector3 positionAmplitude;
  Vector3 rotationAmplitude;
  float frequency = 1.0f;
};

// Shake by a sum of waves with seeded phases, scaled by the two gains.
class CameraNoise : public Component {
 public:
  CameraNoise();
  std::vector<NoiseWave> profile;
  float amplitudeGain = 1.0f;
  float frequencyGain = 1.0f;
  void setSeed(std::uint32_t seed);
  // Advances the noise clock by dt x frequencyGain and returns the offsets (camera-local position,
  // Euler degrees).
  void advance(float dt, Vector3& position, Vector3& rotation);

 private:
  std::vector<Vector3> phases_;  // per wave: x, y, z phases (rotation uses shifted ones)
  float time_ = 0;
  Random random_;
};

}  // namespace engine
