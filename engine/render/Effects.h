#pragma once
// Lights, particle systems, decal projectors and reflection probes. Headless: they keep the state a
// renderer would read and count what would have been drawn.
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  ~Light() override;
  void onEnable() override;
  void onDisable() override;
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;      // metres
  float spotAngle = 30.0f;  // degrees
  LightShadows shadows = LightShadows::None;
  std::uint32_t cullingMask = 0xFFFFFFFFu;
};

// A particle system's settings, grouped as its modules, and its play state. Headless there are no
// particles; emit() only counts what was asked.
class ParticleSystem : public Component {
 public:
  struct Main {
    float duration = 5.0f;  // seconds of one cycle
    bool loop = true;
    bool playOnAwake = true;
    Color startColor = Color::white();
    float startSize = 1.0f;
    float startSpeed = 5.0f;
    float startLifetime = 5.0f;  // seconds
    float simulationSpeed = 1.0f;
    int maxParticles = 1000;
  };
  struct Emission {
    bool enabled = true;
    float rateOverTime = 10.0f;      // particles per second
    float rateOverDistance = 0.0f;   // particles per metre
  };
  struct VelocityOverLifetime {
    bool enabled = false;
    Vector3 velocity;                // metres per second
    float xMultiplier = 1.0f, yMultiplier = 1.0f, zMultiplier = 1.0f;
  };

  Main main;
  Emission emission;
  VelocityOverLifetime velocityOverLifetime;

  ~ParticleSystem() override;
  void awake() override {
    if (main.playOnAwake) play();
  }
  void onEnable() override;
  void onDisable() override;
  // withChildren: the systems on child objects too.
  void play(bool withChildren = true);
  void stop(bool withChildren = true);
  void pause(bool withChildren = true);
  void clear(bool withChildren = true);
  void emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  // Playing with emission on.
  bool isEmitting() const { return isPlaying() && emission.enabled; }
  int emittedCount() const { return emitted_; }
  int playCount() const { return plays_; }

 private:
  enum class State { Stopped, Playing, Paused };
  template <class F>
  void forEach(bool withChildren, F&& f);
  State state_ = State::Stopped;
  int emitted_ = 0;
  int plays_ = 0;
};

// Projects a material onto surfaces inside its box (the neon under-glow, the ghost's shadow).
class DecalProjector : public Component {
 public:
  ~DecalProjector() override;
  void onEnable() override;
  void onDisable() override;
  std::shared_ptr<Material> material;
  Vector3 size{1, 1, 1};     // metres
  Vector3 pivot{0, 0, 0.5f};
  float fadeFactor = 1.0f;
  float drawDistance = 1000.0f;
};

enum class ReflectionProbeMode { Baked, Realtime, Custom };
enum class ReflectionProbeRefresh { OnAwake, EveryFrame, ViaScripting };

class ReflectionProbe : public Component {
 public:
  ReflectionProbeMode mode = ReflectionProbeMode::Realtime;
  ReflectionProbeRefresh refreshMode = ReflectionProbeRefresh::ViaScripting;
  Vector3 size{10, 10, 10};
  Vector3 center;
  float intensity = 1.0f;
  int resolution = 128;
  // Asks for a render; returns its id. Headless the render is done at once.
  int renderProbe();
  bool isFinishedRendering(int renderId) const { return renderId > 0 && renderId <= renders_; }
  int renderCount() const { return renders_; }
  // Where the last render was taken from.
  Vector3 lastRenderPosition() const { return lastPosition_; }

 private:
  int renders_ = 0;
  Vector3 lastPosition_;
};

}  // namespace engine
