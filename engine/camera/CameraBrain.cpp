#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<CameraBrain*>& brains() {
  static std::vector<CameraBrain*> b;
  return b;
}
}  // namespace

float BlendDefinition::weight(float t) const {
  if (style == BlendStyle::Cut || time <= 0) return 1.0f;
  const float x = math::clamp01(t / time);
  return style == BlendStyle::Linear ? x : math::smoothStep(0, 1, x);
}

CameraBrain::CameraBrain() {
  brains().push_back(this);
  // The frame loop drives brains once one exists.
  if (auto* e = Engine::tryCurrent()) e->module<CameraRigModule>();
}
CameraBrain::~CameraBrain() { std::erase(brains(), this); }

float CameraBrain::blendWeight() const { return isBlending() ? blendDef_.weight(blendElapsed_) : 1.0f; }

void CameraBrain::manualUpdate(float deltaTime) {
  // Pick the live camera.
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : VirtualCamera::all()) {
    if (!best || c->priority() > best->priority() ||
        (c->priority() == best->priority() && c->activationStamp() > best->activationStamp()))
      best = c;
  }
  VirtualCamera* previous = live_.get();
  if (best != previous) {
    if (best && hasOutput_ && defaultBlend.style != BlendStyle::Cut && defaultBlend.time > 0) {
      // Blend from where the view is now (a blend in progress is frozen into a snapshot).
      blendFrom_.has = true;
      blendFrom_.camera = isBlending() ? Ptr<VirtualCamera>() : Ptr<VirtualCamera>(previous);
      blendFrom_.snapshot = output_;
      blendDef_ = defaultBlend;
      blendElapsed_ = 0;
    } else {
      blendFrom_ = From{};
    }
    live_ = best;
  }
  if (!best) return;

  best->updateState(worldUp, deltaTime);
  CameraState state = best->state();
  if (blendFrom_.has) {
    blendElapsed_ += std::max(0.0f, deltaTime);
    if (blendElapsed_ >= blendDef_.time) {
      blendFrom_ = From{};
    } else {
      if (VirtualCamera* from = blendFrom_.camera.get(); from && from != best) {
        from->updateState(worldUp, deltaTime);
        blendFrom_.snapshot = from->state();
      }
      state = CameraState::lerp(blendFrom_.snapshot, state, blendDef_.weight(blendElapsed_));
    }
  }
  output_ = state;
  hasOutput_ = true;

  transform().setPositionAndRotation(state.position, state.finalOrientation());
  if (auto* cam = getComponent<Camera>()) {
    cam->fieldOfView = state.lens.fieldOfView;
    cam->orthographicSize = state.lens.orthographicSize;
    cam->nearClipPlane = state.lens.nearClipPlane;
    cam->farClipPlane = state.lens.farClipPlane;
  }
}

void CameraRigModule::onLateUpdate() {
  auto list = brains();
  for (CameraBrain* b : list) {
    if (std::find(brains().begin(), brains().end(), b) == brains().end()) continue;
    if (!b->isActiveAndEnabled()) continue;
    b->manualUpdate(b->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
}

}  // namespace engine
