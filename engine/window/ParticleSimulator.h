#pragma once
// Particles for drawing: the headless particle systems keep only their settings and play state, so the
// window simulates their particles from the modules, on scaled time, with a random generator of its
// own (the game's sequence is never touched). Drawing only reads the systems.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"

namespace engine {

class ParticleSystem;

struct Particle {
  Vector3 position;  // world, metres
  Vector3 velocity;  // metres per second
  float age = 0, lifetime = 1;  // seconds
  float size = 1;    // metres
  Color color;
};

class ParticleSimulator {
 public:
  // Half the opening of the cone particles leave the system in, around its forward axis.
  static constexpr float kConeAngle = 25.0f;  // degrees

  explicit ParticleSimulator(std::uint32_t seed = 7) : random_(seed) {}

  // Steps every listed system by dt seconds of scaled time; systems no longer listed lose their particles.
  void step(const std::vector<ParticleSystem*>& systems, float dt);
  // The live particles of a system (empty when it has none).
  const std::vector<Particle>& particles(const ParticleSystem& system) const;
  std::size_t totalParticles() const;

 private:
  struct State {
    std::weak_ptr<const void> life;
    std::vector<Particle> particles;
    float debt = 0;       // particles owed by the rates, not yet emitted
    float playTime = 0;   // seconds of this cycle
    int seenEmitted = 0;  // the system's emit() count already turned into particles
    int seenPlays = 0;
    Vector3 lastPosition;
    bool touched = false;
  };
  void spawn(State& state, const ParticleSystem& system, int count);

  std::unordered_map<int, State> states_;  // by instance id
  Random random_;
  std::vector<Particle> none_;
};

}  // namespace engine
