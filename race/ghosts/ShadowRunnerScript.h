#pragma once
// One ghost car: replays a ghost text by interpolating its frames in time (no physics while it runs),
// shows nitro flames where the run used nitro, turns translucent near the player and hides while the
// player is inside it, and becomes a physical body pushed forward when its recording ends. Ghost cars sit
// on the layer "Ignore Raycast": the player's casts and triggers never meet them.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Curve.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "race/ghosts/ShadowFrames.h"
#include "race/records/TrackSaveRun.h"

class PartFinder;
class SpecialCarLogic;
namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

class ShadowRunnerScript : public engine::Component {
 public:
  static engine::Ptr<ShadowRunnerScript> Instance;  // the last ghost created

  // Template data.
  std::shared_ptr<engine::Material> _shadowMaterial;  // translucent ghost look
  engine::Ptr<PartFinder> _thisPartFinder;
  engine::Ptr<engine::ParticleSystem> _nitroEff;
  template <class V>
  void fields(V& v) {
    v("_shadowMaterial", _shadowMaterial);
    v("_thisPartFinder", _thisPartFinder);
    v("_nitroEff", _nitroEff);
  }

  // Distances from the player (m) at which the look changes.
  static constexpr float kHideBelow = 0.5f;
  static constexpr float kFullLookAbove = 5.0f;
  static constexpr float kGhostLookFrom = 1.5f, kGhostLookTo = 4.0f;
  static constexpr int kPushSpan = 5;           // frames the finish push is measured over
  static constexpr float kPushPerMetre = 10.0f;  // impulse per metre covered in that span

  int lastSavedFrame = 0;   // first frame of the span the finish push is measured over
  float lastTime = 0;       // playback time (s) at the last frame
  float startTime = 0;      // game time playback began; 0 until the first frame
  float timeKoeff = 0;      // record rate of the ghost bytes
  bool _shadowFinished = false;
  bool _skinChanged = false;  // the full look is shown
  engine::Ptr<engine::Rigidbody> rb;
  std::shared_ptr<engine::Material> _newMat;
  std::shared_ptr<engine::Material> _wheelMat;
  engine::Ptr<engine::MeshRenderer> _mr;
  std::vector<std::shared_ptr<engine::Material>> _inMats;
  std::vector<std::shared_ptr<engine::Material>> _thisMats;
  std::vector<engine::Ptr<engine::MeshRenderer>> _wheelsRenderers;
  std::vector<RecordedMotionData> data;
  engine::Ptr<engine::GameObject> _shadowNeonParent;
  engine::Ptr<engine::GameObject> _signRes;
  engine::Ptr<SpecialCarLogic> _specialCarLogic;
  engine::Vector3 startPos;
  engine::Quaternion startRot;
  int _version = 0;
  int curFrame = 0;
  std::optional<std::vector<std::pair<int, int>>> _nitroUses;
  bool _usingNitro = false;
  int _curNitroPos = 0;

  // Set-up from a ghost text and a look. A ghost text that does not read leaves the ghost hidden and
  // still; ids of the look that index no list take their list's first entry (no neon for the lights).
  void Init(const std::string& shadow, CarSkin skin);
  void RewriteTime(float time) { startTime = time; }
  void SetStartTime(float time) { startTime = time; }
  float GetLastTime() const { return lastTime; }
  void SwitchRenderers(bool isOn);

  void update() override;

 private:
  void MoveShadow();
  void UseNitros();
  void FinishPush();
  void DistanceLook();
  void ShowFullLook(bool full);
  void InitLook(const CarSkin& skin);
  float Rate() const;
};

// Spins a ghost's four wheels as the ghost moves along its forward direction.
class ShadowWheelsRotator : public engine::Component {
 public:
  float _speed = 20;  // degrees per step at a curve value of 1
  engine::Curve _speedPerVel;
  template <class V>
  void fields(V& v) {
    v("_speed", _speed);
    v("_speedPerVel", _speedPerVel);
  }
  std::vector<engine::Transform*> _wheels;
  engine::Ptr<ShadowRunnerScript> _srs;
  engine::Vector3 prevPos;

  void start() override;
  void fixedUpdate() override;

 private:
  void TakeWheels();
  engine::Transform* _firstWheel = nullptr;
};
