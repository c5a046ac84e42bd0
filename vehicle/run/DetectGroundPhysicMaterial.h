#pragma once
// The ground-surface detector of the player's car: looks straight down every frame, finds the road
// surface under the car, switches the car's handling set to that surface's and, on grass, can force a
// rewind to the last checkpoint. A plain object driven by the car's collision component.
#include <string>
#include <vector>

#include "core/config/CarConfig.h"
#include "engine/base/Object.h"
#include "race/run/RunEnums.h"

namespace engine {
class GameObject;
class PhysicMaterial;
class Transform;
}  // namespace engine

class DetectGroundPhysicMaterial {
 public:
  static constexpr float _raycastLength = 1.2f;  // m
  static constexpr float kGrassRuleInterval = 1;  // seconds of game time between two grass rewinds

  explicit DetectGroundPhysicMaterial(engine::Transform& car);

  // The per-frame step: no ground within reach keeps the last surface.
  void Update();
  // The surface step for a hit collider's material (none: the collider has no material).
  void OnGround(const engine::PhysicMaterial* material);

  // The surface under the car.
  RoadPMaterialPair CurrentPair;

  // The pair a ground material selects: the first pair whose material is set and has that name;
  // -1 when none has it (the caller then takes the first pair).
  static int FindPair(const std::vector<RoadPMaterialPair>& pairs, const std::string& materialName);
  // Whether grass makes the car go back: once a second at most, in the tutorial, or on career levels
  // that ask for it.
  static bool GrassRuleActs(RoadPMaterialPair::PhysicType type, float secondsSinceLast, bool tutorialFinished,
                            TrackLoaderCaller caller, bool levelForcesRestart);

 private:
  void GrassRule(RoadPMaterialPair::PhysicType type);
  void SwitchHandling(const std::string& configName);

  engine::Ptr<engine::GameObject> _car;
  std::vector<RoadPMaterialPair> _pairs;
  CarConfigsContainer* _handlingSets = nullptr;
  bool _forceGroundChptRestart = false;
  float _lastLogicCallTime = 0;  // seconds of game time
  std::string _reportedMissing;  // the handling set last reported missing, so the log is not flooded
};
