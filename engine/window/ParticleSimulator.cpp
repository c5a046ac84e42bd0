/*
 * Simulates particles on the CPU, with state kept per system instance id between steps. A step
 * compares each system's emit and play counters with those last seen, turns the difference and the
 * emission rates into new particles, then moves and ages them and drops the expired. Drawing reads
 * the resulting lists between steps.
 */
#include "engine/window/ParticleSimulator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Effects.h"
#include "engine/scene/GameObject.h"

namespace engine {

void ParticleSimulator::spawn(State& state, const ParticleSystem& ps, int count) {
  const int room = std::max(0, ps.main.maxParticles - static_cast<int>(state.particles.size()));
  // Requests over the limit are dropped, not owed: with a limit of 100 and 90 alive, asking for 30
  // adds 10.
  count = std::min(count, room);
  const Transform& t = ps.transform();
  const Vector3 origin = t.position();
  const Quaternion rotation = t.rotation();
  const float cone = std::tan(kConeAngle * math::kDeg2Rad);
  for (int i = 0; i < count; ++i) {
    const Vector2 spread = random_.insideUnitCircle() * cone;
    // An offset of at most tan 25°, about 0.466, at z = 1 tilts the direction by no more than 25
    // degrees.
    Vector3 dir = Vector3{spread.x, spread.y, 1.0f}.normalized();
    Particle p;
    p.position = origin;
    p.velocity = rotation * dir * ps.main.startSpeed;
    p.lifetime = std::max(0.01f, ps.main.startLifetime);
    p.size = ps.main.startSize;
    p.color = ps.main.startColor;
    state.particles.push_back(p);
  }
}

void ParticleSimulator::step(const std::vector<ParticleSystem*>& systems, float dt) {
  for (auto& [id, s] : states_) s.touched = false;
  for (ParticleSystem* ps : systems) {
    if (!ps || !ps->alive() || !ps->isActiveAndEnabled()) continue;
    auto [it, fresh] = states_.try_emplace(ps->instanceId());
    State& s = it->second;
    s.touched = true;
    const Vector3 here = ps->transform().position();
    // Starts from the current counters, so emits made before the system was first seen don't burst
    // out now.
    if (fresh) {
      s.life = ps->lifeToken();
      s.seenEmitted = ps->emittedCount();
      s.seenPlays = ps->playCount();
      s.lastPosition = here;
    }
    // Particles freeze and new emit() requests wait until the system resumes; touched is already
    // set, so the state survives.
    if (ps->isPaused()) continue;
    const float step = dt * std::max(0.0f, ps->main.simulationSpeed);
    if (ps->playCount() != s.seenPlays) {
      s.seenPlays = ps->playCount();
      s.playTime = 0;
      s.debt = 0;
    }
    // What the game asked for with emit() comes out at once, playing or not.
    if (ps->emittedCount() > s.seenEmitted) spawn(s, *ps, ps->emittedCount() - s.seenEmitted);
    s.seenEmitted = ps->emittedCount();
    if (ps->isEmitting()) {
      s.playTime += step;
      if (ps->main.loop || s.playTime <= ps->main.duration) {
        const float moved = (here - s.lastPosition).magnitude();
        s.debt += ps->emission.rateOverTime * step + ps->emission.rateOverDistance * moved;
        // Carries fractions over: 10 per second at steps of 0.016 s adds 0.16 each, so the seventh
        // step reaches 1.12, spawns one and keeps 0.12.
        const int n = static_cast<int>(s.debt);
        s.debt -= static_cast<float>(n);
        spawn(s, *ps, n);
      }
    }
    s.lastPosition = here;
    Vector3 drift;
    if (ps->velocityOverLifetime.enabled) {
      const auto& v = ps->velocityOverLifetime;
      drift = {v.velocity.x * v.xMultiplier, v.velocity.y * v.yMultiplier, v.velocity.z * v.zMultiplier};
    }
    for (Particle& p : s.particles) {
      p.age += step;
      p.position += (p.velocity + drift) * step;
    }
    std::erase_if(s.particles, [](const Particle& p) { return p.age >= p.lifetime; });
  }
  // A system gone, or no longer listed, takes its particles with it.
  std::erase_if(states_, [](const auto& e) { return !e.second.touched || e.second.life.expired(); });
}

// The reference points into the simulator's state, so it must not be kept across a step, which may
// erase that state.
const std::vector<Particle>& ParticleSimulator::particles(const ParticleSystem& ps) const {
  auto it = states_.find(ps.instanceId());
  return it == states_.end() ? none_ : it->second.particles;
}

std::size_t ParticleSimulator::totalParticles() const {
  std::size_t n = 0;
  for (auto& [id, s] : states_) n += s.particles.size();
  return n;
}

}  // namespace engine
