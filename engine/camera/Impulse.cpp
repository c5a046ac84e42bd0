#include "engine/camera/Impulse.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

float ImpulseDefinition::envelope(float t) const {
  if (t < 0) return 0;
  if (t < attackTime) return math::smoothStep(0, 1, t / attackTime);
  t -= attackTime;
  if (t <= sustainTime) return 1;
  t -= sustainTime;
  if (t < decayTime) return math::smoothStep(1, 0, t / decayTime);
  return 0;
}

float ImpulseManager::now() const { return ignoreTimeScale ? Time::unscaledTime() : Time::time(); }

void ImpulseManager::add(Vector3 origin, Vector3 velocity, const ImpulseDefinition& def) {
  impulses_.push_back(Active{origin, velocity, def, now()});
}

Vector3 ImpulseManager::displacementAt(Vector3 point, std::uint32_t channelMask) const {
  const float t = now();
  Vector3 sum;
  for (const Active& a : impulses_) {
    if (!(a.def.channelMask & channelMask)) continue;
    const float env = a.def.envelope(t - a.start);
    if (env <= 0) continue;
    const float d = Vector3::distance(point, a.origin);
    float reach = 1.0f;
    if (d > a.def.impactRadius)
      reach = a.def.dissipationDistance > 0 ? math::smoothStep(1, 0, (d - a.def.impactRadius) / a.def.dissipationDistance)
                                            : 0.0f;
    sum += a.velocity * (env * reach * a.def.amplitudeGain);
  }
  return sum;
}

void ImpulseManager::onEndOfFrame() {
  const float t = now();
  std::erase_if(impulses_, [t](const Active& a) { return t - a.start > a.def.duration(); });
}

void ImpulseSource::generateImpulse(Vector3 velocity) {
  Engine::current().module<ImpulseManager>().add(transform().position(), velocity, definition);
}

Vector3 ImpulseListener::displacementAt(Vector3 point) const {
  auto* m = Engine::current().findModule<ImpulseManager>();
  return m ? m->displacementAt(point, channelMask) * gain : Vector3::zero();
}

}  // namespace engine
