#pragma once
// Handling sets of the car controller, collision and camera effects, drift scoring settings, ground
// surfaces and the light bar of special cars.
#include <string>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/config/ConfigEnums.h"
#include "core/config/ObjectRef.h"
#include "engine/base/Curve.h"

// One handling set. The five values after the initial curves are overwritten at every run start from
// those curves evaluated at the car's total rating.
struct CarConfig {
  std::string name;  // the asset's object name
  engine::Curve MaxSpeedInitial, AccelerationInitial, DecelerationInitial, MaxTurnAngleInitial, SideFrictionMulInitial;
  float MaxSpeed = 0;      // m/s
  float Acceleration = 0;  // m/s²
  float Deceleration = 0;  // m/s²
  float MaxTurnAngle = 0;  // degrees
  float SideFrictionMul = 0;
  float springForce = 30000;  // N/m
  float springDamper = 200;   // N·s/m
  ::CarType CarType = ::CarType::Race;
  engine::Curve DecelerationMultiplier;  // over forward speed
  engine::Curve AccelerationCurve;       // over forward speed / MaxSpeed
  engine::Curve turnCurve;               // over forward speed / MaxSpeed
  float brakeAcceleration = 0;
  float RollingResistance = 2;
  float rearWheelFriction = 0;
  float gazRearWheelFriction = 0;
  engine::Curve normalForwardFrictionCurve, normalSideFrictionCurve, gazSideFrictionCurve;
  bool AutoCounterSteer = false;
  bool InAirSteering = true;
  engine::Curve DownForceCurve;  // over forward speed
  float SteeringSpeed = 15;
  int counterSteerValue = 40;
  float angularDrag = 2;
  float airAngularDrag = 1;
  engine::Curve CameraFOV, CameraShake, CameraShakeFreq;  // over forward speed
  float driftFactor = 0.2f;
  float driftFactorForward = 1;
  float driftAngle = 30;  // degrees
  engine::Curve DriftEnginePitchAngleMultiplier;
  engine::Curve WheelFrictionAngle, WheelFrictionSpeed;
  float NitroBoostSpeed = 20;
  float NitroFrictionMul = 1.5f;
  float NitroFOVMultiplier = 1.15f;
  float NitroCamShakeMult = 1.5f;
  float NitroMaxSpeedAdd = 50;
  float NitroTimer = 5;         // seconds
  float ButtonResetTimer = 25;  // seconds

  template <class V> void fields(V& v) {
    v("name", name);
    v("MaxSpeedInitial", MaxSpeedInitial); v("AccelerationInitial", AccelerationInitial);
    v("DecelerationInitial", DecelerationInitial); v("MaxTurnAngleInitial", MaxTurnAngleInitial);
    v("SideFrictionMulInitial", SideFrictionMulInitial);
    v("MaxSpeed", MaxSpeed); v("Acceleration", Acceleration); v("Deceleration", Deceleration);
    v("MaxTurnAngle", MaxTurnAngle); v("SideFrictionMul", SideFrictionMul);
    v("springForce", springForce); v("springDamper", springDamper); v("CarType", CarType);
    v("DecelerationMultiplier", DecelerationMultiplier); v("AccelerationCurve", AccelerationCurve);
    v("turnCurve", turnCurve); v("brakeAcceleration", brakeAcceleration); v("RollingResistance", RollingResistance);
    v("rearWheelFriction", rearWheelFriction); v("gazRearWheelFriction", gazRearWheelFriction);
    v("normalForwardFrictionCurve", normalForwardFrictionCurve); v("normalSideFrictionCurve", normalSideFrictionCurve);
    v("gazSideFrictionCurve", gazSideFrictionCurve); v("AutoCounterSteer", AutoCounterSteer);
    v("InAirSteering", InAirSteering); v("DownForceCurve", DownForceCurve); v("SteeringSpeed", SteeringSpeed);
    v("counterSteerValue", counterSteerValue); v("angularDrag", angularDrag); v("airAngularDrag", airAngularDrag);
    v("CameraFOV", CameraFOV); v("CameraShake", CameraShake); v("CameraShakeFreq", CameraShakeFreq);
    v("driftFactor", driftFactor); v("driftFactorForward", driftFactorForward); v("driftAngle", driftAngle);
    v("DriftEnginePitchAngleMultiplier", DriftEnginePitchAngleMultiplier);
    v("WheelFrictionAngle", WheelFrictionAngle); v("WheelFrictionSpeed", WheelFrictionSpeed);
    v("NitroBoostSpeed", NitroBoostSpeed); v("NitroFrictionMul", NitroFrictionMul);
    v("NitroFOVMultiplier", NitroFOVMultiplier); v("NitroCamShakeMult", NitroCamShakeMult);
    v("NitroMaxSpeedAdd", NitroMaxSpeedAdd); v("NitroTimer", NitroTimer); v("ButtonResetTimer", ButtonResetTimer);
  }
};

struct CarConfigNamePair {
  std::string Name;
  CarConfig Config;
  template <class V> void fields(V& v) { v("Name", Name); v("Config", Config); }
};

// The handling sets by name ("Race", "Drift": the run's track type name).
class CarConfigsContainer : public ConfigAsset {
 public:
  std::vector<CarConfigNamePair> _pairs;
  // The set of the LAST pair with that name; nothing when none.
  const CarConfig* GetCarConfig(const std::string& Name) const;
  CarConfig* GetCarConfig(const std::string& Name);
  template <class V> void fields(V& v) { v("_pairs", _pairs); }
};

// The tuning of mesh damage; the car's damage component keeps its own run state beside it.
struct CarDamageVariables {
  std::vector<std::string> collisionIgnoreTags{"Wheel"};
  float collisionTimeout = 0.8f;  // seconds of real time between two dents
  float damageIntensity = 1;
  float decelerationThreshold = 200;  // relative speed × 100
  std::vector<std::string> deformationIgnoreTags{"Wheel"};
  float deformationRadius = 0.4f;
  float deformationRandomness = 0.01f;
  float deformationStrength = 0.5f;
  int deformationVerticesPerFrame = 8000;
  template <class V> void fields(V& v) {
    v("collisionIgnoreTags", collisionIgnoreTags); v("collisionTimeout", collisionTimeout);
    v("damageIntensity", damageIntensity); v("decelerationThreshold", decelerationThreshold);
    v("deformationIgnoreTags", deformationIgnoreTags); v("deformationRadius", deformationRadius);
    v("deformationRandomness", deformationRandomness); v("deformationStrength", deformationStrength);
    v("deformationVerticesPerFrame", deformationVerticesPerFrame);
  }
};

class CarEffectsConfig : public ConfigAsset {
 public:
  float lowCrashMinForce = 0.1f;
  float crashMinForce = 1;
  engine::Curve crashImpulceCameraForce;  // over the impulse
  float timeBetweenCrashes = 0.25f;       // seconds
  float suspentionMinForce = 1;
  engine::Curve landImpulceCameraForce;  // over the vertical speed
  float minScratchSoundTime = 0.2f;      // seconds
  float maxBottomCollisionAngle = 25;    // degrees
  float rayLengthToDetectExtremeRoad = 1;  // m
  CarDamageVariables damageVariables;
  float cameraFovLerpSpeed = 30;
  engine::Curve dutchSpeedMul;
  engine::Curve dutchAngleMul;
  template <class V> void fields(V& v) {
    v("lowCrashMinForce", lowCrashMinForce); v("crashMinForce", crashMinForce);
    v("crashImpulceCameraForce", crashImpulceCameraForce); v("timeBetweenCrashes", timeBetweenCrashes);
    v("suspentionMinForce", suspentionMinForce); v("landImpulceCameraForce", landImpulceCameraForce);
    v("minScratchSoundTime", minScratchSoundTime); v("maxBottomCollisionAngle", maxBottomCollisionAngle);
    v("rayLengthToDetectExtremeRoad", rayLengthToDetectExtremeRoad); v("damageVariables", damageVariables);
    v("cameraFovLerpSpeed", cameraFovLerpSpeed); v("dutchSpeedMul", dutchSpeedMul); v("dutchAngleMul", dutchAngleMul);
  }
};

class DriftSettings : public ConfigAsset {
 public:
  engine::Curve ScorePerAngle;
  engine::Curve ScorePerSpeed;
  float TimeToExitDriftInSec = 2;  // seconds
  int DriftMapTimer = 15;          // seconds: start of a drift run's countdown
  float ScoreFillSpeed = 0;
  int ScorePerDriftpoint = 100;  // points for one drift gate
  float FillPerDriftpoint = 0;
  template <class V> void fields(V& v) {
    v("ScorePerAngle", ScorePerAngle); v("ScorePerSpeed", ScorePerSpeed);
    v("TimeToExitDriftInSec", TimeToExitDriftInSec); v("DriftMapTimer", DriftMapTimer);
    v("ScoreFillSpeed", ScoreFillSpeed); v("ScorePerDriftpoint", ScorePerDriftpoint);
    v("FillPerDriftpoint", FillPerDriftpoint);
  }
};

struct ShakeSettings {
  bool Shaking = false;
  engine::Curve ShakeStrength;  // over forward speed
  engine::Curve ShakeInterval;  // over forward speed
  // Of Shaking and the two curves (a curve without keys counts 0); two settings are the same only when
  // they are one object.
  std::size_t Hash() const;
  template <class V> void fields(V& v) { v("Shaking", Shaking); v("ShakeStrength", ShakeStrength); v("ShakeInterval", ShakeInterval); }
};

// One ground surface: the physic material of the ground collider (by its name), the handling set used
// on it (by its pair name in CarConfigsContainer; empty: none), and its effects.
struct RoadPMaterialPair {
  enum class PhysicType { None = 0, Grass = 1, Ice = 2 };

  std::string PhysicMaterial;
  std::string CarConfig;
  PhysicType physicType = PhysicType::None;
  ::EffectType EffectType = ::EffectType::Road;
  GORef EffectDay;
  GORef EffectNight;
  AudioClipRef EffectSound;
  ::ShakeSettings ShakeSettings;

  // Same surface: same physic material, same handling set, same physic type.
  bool operator==(const RoadPMaterialPair& o) const {
    return PhysicMaterial == o.PhysicMaterial && CarConfig == o.CarConfig && physicType == o.physicType;
  }
  std::size_t Hash() const;

  template <class V> void fields(V& v) {
    v("PhysicMaterial", PhysicMaterial); v("CarConfig", CarConfig); v("physicType", physicType);
    v("EffectType", EffectType); v("EffectDay", EffectDay); v("EffectNight", EffectNight);
    v("EffectSound", EffectSound); v("ShakeSettings", ShakeSettings);
  }
};

class PhysicsMaterialContainer : public ConfigAsset {
 public:
  std::vector<RoadPMaterialPair> RacePhysicMaterial;   // tracks of every type but drift
  std::vector<RoadPMaterialPair> DriftPhysicMaterial;  // drift tracks
  template <class V> void fields(V& v) { v("RacePhysicMaterial", RacePhysicMaterial); v("DriftPhysicMaterial", DriftPhysicMaterial); }
};

class CarSpecialContainer : public ConfigAsset {
 public:
  MaterialRef LightsOn;
  MaterialRef LightsOff;
  template <class V> void fields(V& v) { v("LightsOn", LightsOn); v("LightsOff", LightsOff); }
};
