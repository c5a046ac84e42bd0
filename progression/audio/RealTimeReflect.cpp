/*
 * Moves the probe first and renders it afterwards, so the reflection belongs to the camera
 * position read in the same frame.
 */
#include "progression/audio/RealTimeReflect.h"

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/render/Effects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "progression/audio/SpectrumKernel.h"

void RealTimeReflect::awake() { probe = getComponent<engine::ReflectionProbe>(); }

void RealTimeReflect::update() {
  engine::ReflectionProbe* p = SpectrumField(probe, warned_, *this, "RealTimeReflect");
  if (!p) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;  // nothing to mirror this frame
  const engine::Vector3 eye = camera->transform().position();
  // Only the height changes sign: an eye at (3, 2, 5) puts the probe at (3, -2, 5).
  p->transform().setPosition({eye.x, -eye.y, eye.z});
  p->renderProbe();
}
