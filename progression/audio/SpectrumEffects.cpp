/*
 * Maps the beat test to visible changes. Each update first resolves its target, then asks for the
 * beat, and leaves the target untouched if either gives nothing. The light and the scale jump on a
 * beat and ease back between beats, while the particle settings switch between two values with no
 * easing.
 */
#include "progression/audio/SpectrumEffects.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Effects.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
// The share of the remaining distance to cover this frame: 2 per second at 0.02 s gives 0.04. The
// clamp stops a long frame from overshooting, as 0.6 s would give 1.2.
float lerpFactor(float rate) { return std::clamp(rate * engine::Time::deltaTime(), 0.0f, 1.0f); }
}  // namespace

// Replaces whatever lt held with the light found on this same object.
void SpectrumLight::start() { lt = getComponent<engine::Light>(); }

void SpectrumLight::update() {
  engine::Light* light = SpectrumField(lt, warned_, *this, "SpectrumLight");
  if (!light) return;
  const std::optional<bool> beat = beat_.Test(*this, "SpectrumLight", audioChannel, audioSensibility);
  if (!beat) return;
  if (*beat)
    light->intensity = beat_.Bin(audioChannel) * intensity * SpectrumKernel::Instance->threshold;
  else
    light->intensity += (1.0f - light->intensity) * lerpFactor(lerpTime);
}

void SpectrumSize::start() {
  // With no object set, the scale to return to stays at its initial (1, 1, 1).
  if (engine::GameObject* go = theObject.get()) oldLocalScale = go->transform().localScale();
}

void SpectrumSize::update() {
  engine::GameObject* go = SpectrumField(theObject, warned_, *this, "SpectrumSize");
  if (!go) return;
  const std::optional<bool> beat = beat_.Test(*this, "SpectrumSize", audioChannel, audioSensibility);
  if (!beat) return;
  engine::Transform& t = go->transform();
  if (*beat)
    t.setLocalScale({scaleFactorX, scaleFactorY, scaleFactorZ});
  else
    t.setLocalScale(engine::Vector3::lerp(t.localScale(), oldLocalScale, lerpFactor(lerpTime)));
}

void SpectrumPartStartColor::update() {
  engine::ParticleSystem* ps = SpectrumField(partEmitter, warned_, *this, "SpectrumPartStartColor");
  if (!ps) return;
  const std::optional<bool> beat = beat_.Test(*this, "SpectrumPartStartColor", audioChannel, audioSensibility);
  if (!beat) return;
  ps->main.startColor = *beat ? beatColor : normalColor;
  ps->main.startSize = *beat ? 2.0f : 1.0f;
}

void SpectrumPartVelZ::update() {
  engine::ParticleSystem* ps = SpectrumField(partEmitter, warned_, *this, "SpectrumPartVelZ");
  if (!ps) return;
  const std::optional<bool> beat = beat_.Test(*this, "SpectrumPartVelZ", audioChannel, audioSensibility);
  if (!beat) return;
  ps->velocityOverLifetime.zMultiplier = *beat ? particleVelocity : 0.0f;
}
