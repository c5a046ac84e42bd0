#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Impulse.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& registry() {
  static std::vector<VirtualCamera*> cams;
  return cams;
}
std::uint64_t nextStamp() {
  static std::uint64_t stamp = 0;
  return ++stamp;
}
// Fraction of the remaining distance covered in dt with a damping time: 99 % after `damp` seconds.
float dampFraction(float damp, float dt) {
  if (dt < 0 || damp <= 0) return 1.0f;
  return 1.0f - std::exp(-4.60517f * dt / damp);
}
}  // namespace

Quaternion CameraState::finalOrientation() const {
  if (lens.dutch == 0.0f) return rawOrientation;
  return rawOrientation * Quaternion::angleAxis(lens.dutch, Vector3::forward());
}

CameraState CameraState::lerp(const CameraState& a, const CameraState& b, float t) {
  t = math::clamp01(t);
  CameraState s;
  s.position = Vector3::lerp(a.position, b.position, t);
  s.rawOrientation = Quaternion::slerp(a.rawOrientation, b.rawOrientation, t);
  s.lens.fieldOfView = math::lerp(a.lens.fieldOfView, b.lens.fieldOfView, t);
  s.lens.orthographicSize = math::lerp(a.lens.orthographicSize, b.lens.orthographicSize, t);
  s.lens.nearClipPlane = math::lerp(a.lens.nearClipPlane, b.lens.nearClipPlane, t);
  s.lens.farClipPlane = math::lerp(a.lens.farClipPlane, b.lens.farClipPlane, t);
  s.lens.dutch = math::lerp(a.lens.dutch, b.lens.dutch, t);
  return s;
}

VirtualCamera::VirtualCamera() {
  registry().push_back(this);
  stamp_ = nextStamp();
}
VirtualCamera::~VirtualCamera() { std::erase(registry(), this); }

std::vector<VirtualCamera*> VirtualCamera::all() {
  std::vector<VirtualCamera*> out;
  for (auto* c : registry())
    if (c->alive() && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void VirtualCamera::setPriority(int p) {
  if (p != priority_) stamp_ = nextStamp();
  priority_ = p;
}

void VirtualCamera::onEnable() {
  stamp_ = nextStamp();
  hasPrevious_ = false;
}

Transform* VirtualCamera::follow() const {
  auto* g = follow_.get();
  return g ? &g->transform() : nullptr;
}
void VirtualCamera::setFollow(Transform* t) { follow_ = t ? Ptr<GameObject>(&t->gameObject()) : Ptr<GameObject>(); }
Transform* VirtualCamera::lookAt() const {
  auto* g = lookAt_.get();
  return g ? &g->transform() : nullptr;
}
void VirtualCamera::setLookAt(Transform* t) { lookAt_ = t ? Ptr<GameObject>(&t->gameObject()) : Ptr<GameObject>(); }

void VirtualCamera::updateState(Vector3 worldUp, float deltaTime) {
  if (!hasPrevious_) deltaTime = -1;
  CameraState s = state_;
  s.lens = lens;
  Transform& self = transform();

  // Body.
  Transform* f = follow();
  if (f) {
    Quaternion frame = Quaternion::identity();
    if (bindingMode == BindingMode::LockToTarget) {
      frame = f->rotation();
    } else if (bindingMode == BindingMode::LockToTargetWithWorldUp) {
      Vector3 fwd = Vector3::projectOnPlane(f->forward(), worldUp);
      if (fwd.sqrMagnitude() > 1e-8f) frame = Quaternion::lookRotation(fwd, worldUp);
    }
    const Vector3 desired = f->position() + frame * followOffset;
    if (deltaTime < 0) {
      s.position = desired;
    } else {
      // Damping per axis of the target frame.
      const Vector3 delta = Quaternion::inverse(frame) * (desired - state_.position);
      const Vector3 step{delta.x * dampFraction(damping.x, deltaTime), delta.y * dampFraction(damping.y, deltaTime),
                         delta.z * dampFraction(damping.z, deltaTime)};
      s.position = state_.position + frame * step;
    }
  } else {
    s.position = self.position();
  }

  // Aim.
  Transform* l = lookAt();
  Quaternion aim;
  if (l) {
    const Vector3 dir = l->position() + lookAtOffset - s.position;
    aim = dir.sqrMagnitude() > 1e-8f ? Quaternion::lookRotation(dir, worldUp) : state_.rawOrientation;
  } else if (f && bindingMode == BindingMode::LockToTarget) {
    aim = f->rotation();
  } else {
    aim = self.rotation();
  }
  s.rawOrientation = deltaTime < 0 ? aim : Quaternion::slerp(state_.rawOrientation, aim, dampFraction(aimDamping, deltaTime));

  // The rig's own pose follows the state before the extensions, as a scene would show it.
  self.setPositionAndRotation(s.position, s.rawOrientation);

  const float dt = std::max(0.0f, deltaTime);
  if (auto* offset = getComponent<CameraOffset>(); offset && offset->enabled())
    s.position += s.rawOrientation * offset->offset;
  if (auto* noise = getComponent<CameraNoise>(); noise && noise->enabled()) {
    Vector3 p, r;
    noise->advance(dt, p, r);
    s.position += s.rawOrientation * p;
    s.rawOrientation = s.rawOrientation * Quaternion::euler(r);
  }
  if (auto* listener = getComponent<ImpulseListener>(); listener && listener->enabled())
    s.position += listener->displacementAt(s.position);

  state_ = s;
  hasPrevious_ = true;
}

CameraNoise::CameraNoise() : random_(12345) {
  // A gentle hand-held shake until the scene sets its own profile.
  profile = {NoiseWave{{0.02f, 0.02f, 0.0f}, {0.3f, 0.3f, 0.1f}, 0.5f},
             NoiseWave{{0.01f, 0.01f, 0.0f}, {0.15f, 0.15f, 0.05f}, 1.3f}};
}

void CameraNoise::setSeed(std::uint32_t seed) {
  random_.setSeed(seed);
  phases_.clear();
  time_ = 0;
}

void CameraNoise::advance(float dt, Vector3& position, Vector3& rotation) {
  while (phases_.size() < profile.size())
    phases_.emplace_back(random_.range(0.0f, 6.2831853f), random_.range(0.0f, 6.2831853f),
                         random_.range(0.0f, 6.2831853f));
  time_ += dt * frequencyGain;
  position = rotation = Vector3::zero();
  for (std::size_t i = 0; i < profile.size(); ++i) {
    const NoiseWave& w = profile[i];
    const float a = 2.0f * math::kPi * w.frequency * time_;
    const Vector3& ph = phases_[i];
    position += Vector3{w.positionAmplitude.x * std::sin(a + ph.x), w.positionAmplitude.y * std::sin(a + ph.y),
                        w.positionAmplitude.z * std::sin(a + ph.z)};
    rotation += Vector3{w.rotationAmplitude.x * std::sin(a + ph.y + 1.0f), w.rotationAmplitude.y * std::sin(a + ph.z + 2.0f),
                        w.rotationAmplitude.z * std::sin(a + ph.x + 3.0f)};
  }
  position *= amplitudeGain;
  rotation *= amplitudeGain;
}

}  // namespace engine
