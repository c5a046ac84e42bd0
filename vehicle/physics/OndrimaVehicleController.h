#pragma once
// The player's car: one rigid body pushed up by four suspension casts from fixed hard points, driven,
// braked, held down and gripped sideways per wheel; the visible wheels and body follow. The frame step
// reads the driver's input in one of three steering modes and decides when the car drifts.
// Units: metres, seconds, m/s, degrees; forward, up and right are the car root's axes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/CarConfig.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/physics/Collision.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "race/run/RunEnums.h"
#include "vehicle/GameLayers.h"
#include "vehicle/physics/VehicleMath.h"

class CarInput;
class DriftPointsCounter;

namespace engine {
class AudioSource;
class EngineSoundSynth;
class Material;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class Slider;
class Transform;
}  // namespace engine

namespace Tarvik {

class EngineSound;
class GearSystem;
class Skidmarks;
class WheelSkid;

struct SteeringSettings {
  float SliderDeadZone = 0.1f;
  float AccelDeadZone = 0.05f;
  float AccelSens = 0.25f;
};

struct Vehicle_Events {
  engine::Event<> OnTakeOff;
  engine::Event<> OnGrounded;
  engine::Event<> OnGearChange;
};

class OndrimaVehicleController : public engine::Component {
 public:
  static engine::Ptr<OndrimaVehicleController> Instance;

  // Stored settings read at set-up (written by the settings screen).
  static constexpr std::string_view kSetControlsKey = "setControls";
  static constexpr std::string_view kSliderDeadZoneKey = "slider_deadzone";
  static constexpr std::string_view kAccelDeadZoneKey = "accel_deadzone";
  static constexpr std::string_view kAccelSensKey = "accel_sens";

  static constexpr int kWheels = 4;
  static constexpr float kRpmLimiterHysteresis = 0.2f;  // m/s

  OndrimaVehicleController();
  ~OndrimaVehicleController() override;

  // --- designer fields (the car template) -----------------------------------------------------------
  float MaxSpringDistance = 0;  // m; recomputed at set-up
  float YGroundOffset = 0;
  float RearWheelFriction = 0;
  float FrictionCoefficient = 1;
  float brakeFrictionCoefficient = 1;
  const engine::Curve* sideFrictionCurve = nullptr;
  const engine::Curve* forwardFrictionCurve = nullptr;
  engine::Transform* CenterOfMass_air = nullptr;
  engine::Vector3 CentreOfMass_ground;
  SteerInputType _steerInputType = SteerInputType::Classic;
  ::CarConfig* CarConfig = nullptr;  // the handling set in force (shared asset)
  engine::Slider* _slider = nullptr;
  engine::Transform* VehicleBody = nullptr;
  engine::Ptr<engine::Rigidbody> BodyRB;
  engine::Ptr<engine::ParticleSystem> nitroEffect;
  float forwardBodyTilt = 3, sidewaysBodyTilt = 3;  // degrees
  std::string WheelSkid;          // template path of a wheel's skid effect
  std::string SkidMarkController;  // template path of the skid-mark mesh
  float wheelRadius = 0.35f;       // m
  float maxWheelTravel = 0.2f;     // m
  float skidmarkWidth = 0.3f;      // m
  std::vector<engine::Transform*> HardPoints = std::vector<engine::Transform*>(kWheels);
  std::vector<engine::Transform*> Wheels = std::vector<engine::Transform*>(kWheels);
  engine::Vector3 CameraOffset;
  engine::Ptr<engine::AudioSource> _specialCarSound;
  HackType hackType = HackType::old;
  float suspensionForceConst = 40;
  std::uint32_t _wheelsIgnore = GameLayers::kWheelsMask;  // what the suspension casts hit
  float hysteresis = kRpmLimiterHysteresis;

  template <class V>
  void fields(V& v) {
    v("CenterOfMass_air", CenterOfMass_air);
    v("VehicleBody", VehicleBody);
    v("BodyRB", BodyRB);
    v("nitroEffect", nitroEffect);
    v("forwardBodyTilt", forwardBodyTilt);
    v("sidewaysBodyTilt", sidewaysBodyTilt);
    v("WheelSkid", WheelSkid);
    v("SkidMarkController", SkidMarkController);
    v("wheelRadius", wheelRadius);
    v("maxWheelTravel", maxWheelTravel);
    v("skidmarkWidth", skidmarkWidth);
    v("HardPoints", HardPoints);
    v("Wheels", Wheels);
    v("CameraOffset", CameraOffset);
    v("_specialCarSound", _specialCarSound);
    v("hackType", hackType);
    v("suspensionForceConst", suspensionForceConst);
    v("_wheelsIgnore", _wheelsIgnore);
    v("FrictionCoefficient", FrictionCoefficient);
  }

  // --- state ----------------------------------------------------------------------------------------
  Vehicle_Events VehicleEvents;
  bool tempGroundedProperty = false;
  std::array<engine::RaycastHit, kWheels> wheelHits{};
  float steerInput = 0, accelerationInput = 0, brakeInput = 0;
  float rearTrack = 0, wheelBase = 0;  // m
  float ackermennLeftAngle = 0, ackermennRightAngle = 0;
  float fakeAccelerationInput = 0;
  float _lastGroundedTime = 0, _lastInAirTime = 0;
  engine::Rigidbody* rb = nullptr;
  engine::Vector3 localVehicleVelocity;
  engine::Vector3 lastVelocity;
  int NumberOfGroundedWheels = 0;
  bool vehicleIsGrounded = false;
  std::array<float, kWheels> offset_Prev{};
  bool CanDrive = false;
  bool CanAccelerate = false;
  std::array<float, kWheels> forwardSlip{}, slipCoeff{}, skidTotal{};
  std::array<engine::Ptr<Tarvik::WheelSkid>, kWheels> wheelSkids{};
  std::unique_ptr<CarInput> _carInput;
  bool _isDrifting = false;
  std::unique_ptr<DriftPointsCounter> DPC;
  Tarvik::GearSystem* GearSystem = nullptr;
  bool _blockInput = false;  // nothing sets it
  bool _blockedDrift = false;
  Tarvik::EngineSound* _engineSound = nullptr;
  const CarEffectsConfig* _carEffectsConfig = nullptr;
  engine::Ptr<engine::EngineSoundSynth> _engineSynth;
  engine::Vector3 defaultPosBM, defaultRotBM;
  float _fakeAccelInput = 0;
  SteeringSettings _steeringSettings;
  std::array<float, kWheels> suspensionForce{};
  float fovMult = 1;
  bool _isRearLightsShown = false;
  float _timeSinceStart = 0;
  float _curTime = 0, randomX = 0, randomZ = 0;

  // --- set-up ---------------------------------------------------------------------------------------
  // The whole set-up of the spawned car. False, with an error logged, when the car cannot drive: no
  // handling set for the run's track type, or a template whose wheels and hard points do not fit.
  bool Init(engine::Slider* slider);
  // Centre of mass on the ground: the mean of the hard points.
  void InitStart();
  // A new handling set (the surface changed): rated and the gears recomputed; nothing when unchanged.
  void ResetCarConfig(::CarConfig* config);
  // The handling set's five rated values at the car's rating, written into the shared set.
  void InitCarConfig();
  void InitSteeringSettings();
  // The slider's range reaches the dead zone past ±1.
  void PrepareSlider();
  void StopDriftCounter(bool saveScore);
  void StopDelay() { stopRoutine("SwitchCam"); }

  // --- the rest of the car's interface -------------------------------------------------------------
  bool GroundedProperty() const { return tempGroundedProperty; }
  void SetGroundedProperty(bool grounded);
  bool IsDrifting() const { return _isDrifting; }
  void SetIsDrifting(bool drifting) { _isDrifting = drifting; }
  // The skid effects of wheel 3 and wheel 2, in that order.
  std::array<Tarvik::WheelSkid*, 2> GetWheelSkids() const;
  engine::Slider* GetSlider() const { return _slider; }
  void SetSteerInput(SteerInputType type) { _steerInputType = type; }
  // A velocity change along the car's forward axis.
  void AddForceToCar(float force);
  void ActivateVehicle() { CanDrive = true; }
  void DeactivateVehicle() { CanDrive = false; }
  void ResetBodyMeshTransfrom();
  bool UsingNitro() const;

  void update() override;
  void fixedUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void ReadSteering(float frameTime);
  void DriftCheck();
  void RpmLimiter();
  void CameraRoll(float frameTime);
  void SteeringGeometry(engine::Vector3 velocity, engine::Vector3 forward, engine::Vector3 up);
  bool Suspension(int i, engine::Vector3 up, float dt);
  void WheelVisual(int i, bool grounded, float dt);
  void SkidValues(int i);
  void GroundedBranch(engine::Vector3 velocity, engine::Vector3 forward, engine::Vector3 up, float dt);
  void AirborneBranch();
  void ChooseGrip();
  void Grip(engine::Vector3 up, float dt);
  void BodyLean(engine::Vector3 velocity, engine::Vector3 up, float dt);
  void SurfaceShake(float dt);
  void FieldOfView(float dt);
  void CameraShake();
  void RearLights();
  void SetBodyPhysics(bool grounded);
  static engine::Routine BlockDrift(OndrimaVehicleController* self);
  static engine::Routine RegisterDriftCounter(OndrimaVehicleController* self);
  static engine::Routine SkidOverlapDelay(OndrimaVehicleController* self, bool drifting);

  bool _ready = false;
  engine::MeshRenderer* _renderer = nullptr;
  std::shared_ptr<engine::Material> _turnedOnBackLightsMaterial, _turnedOffBackLightMaterial;
  std::vector<std::shared_ptr<engine::Material>> _rearLightsMaterials;
  bool _rearLightsRead = false;
  engine::Ptr<Tarvik::Skidmarks> _skidmarks;
  // The slope ray is the same for every wheel of a step: cast once, on the first grounded grip pass.
  bool _slopeCast = false;
  std::array<engine::Vector3, kWheels> _hardPointWorld{};  // the hard points where they are this step
  float _slope = 1;
};

}  // namespace Tarvik
