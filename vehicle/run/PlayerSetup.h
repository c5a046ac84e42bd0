#pragma once
// The run scene's car set-up: spawns the chosen car at the spawn point, dresses it with the five
// installers, sets up the controller, attaches the ghost recorder on race tracks, builds the speedometer
// and the car's resetter, and lays out the steering HUD. A full restart goes through ResetStart.
#include <memory>
#include <vector>

#include "engine/base/Curve.h"
#include "engine/scene/Component.h"
#include "race/run/ResetObserver.h"
#include "vehicle/run/ResetVehicle.h"
#include "vehicle/run/Speedometer.h"

class BoosterAdPopup;
class WarningMessage;
class Finish;
class Nitro;
class ShadowRunnerRecorder;

namespace engine {
class CameraBrain;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;
}  // namespace engine
namespace Tarvik {
class OndrimaVehicleController;
}

class PlayerSetup : public engine::Component {
 public:
  static engine::Ptr<PlayerSetup> Instance;

  // Scene objects.
  engine::Transform* _impulsesParent = nullptr;
  engine::Transform* _camerasParent = nullptr;
  std::vector<engine::Ptr<engine::GameObject>> _steeringButtons;  // left and right
  engine::Ptr<engine::Slider> _steeringSlider;
  engine::Ptr<engine::RectTransform> _brakesButton;
  engine::Ptr<::Nitro> Nitro;
  engine::Ptr<engine::CameraBrain> _brain;
  engine::Ptr<engine::Text> _speedText;
  engine::Ptr<engine::GameObject> DriftCounter;
  engine::Ptr<engine::GameObject> Score;
  engine::Ptr<engine::Image> Fill;
  engine::Gradient FillGradient;
  engine::Ptr<BoosterAdPopup> _adPopup;
  engine::Ptr<WarningMessage> WM;

  // The track's finish triggers (each adds itself) and the finish observers they share.
  std::vector<engine::Ptr<Finish>> Finishes;
  std::vector<IResetObserver*> Observers;

  PlayerSetup();
  ~PlayerSetup() override;

  // The full restart: the analytics failure event, OnBeforeReset, the car back to its start, then every
  // reset observer.
  void ResetStart();
  void AddObserverToFinishes(IResetObserver* observer) { Observers.push_back(observer); }
  // Steering buttons, slider and brake button for the run's steering input.
  void PrepareHUD();

  engine::Transform* GetSpawnpoint() const { return _spawnPoint; }
  void SetSpawnpoint(engine::Transform* spawn) { _spawnPoint = spawn; }
  // Nothing when no car could be set up.
  Tarvik::OndrimaVehicleController* GetSVC() const;
  engine::GameObject* GetCar() const;
  ResetVehicle* GetResetter() const { return _resetter.get(); }
  engine::CameraBrain* GetBrain() const;
  engine::Transform* GetImpulsesParent() const { return _impulsesParent; }
  engine::Transform* GetCamerasParent() const { return _camerasParent; }
  ShadowRunnerRecorder* GetShadowRunnerRecorder() const;

  void onEnable() override;
  void start() override;
  void update() override;
  void onDisable() override;

 private:
  bool SpawnCar();

  engine::Ptr<engine::GameObject> _car;
  engine::Ptr<Tarvik::OndrimaVehicleController> _SVC;
  engine::Transform* _spawnPoint = nullptr;
  engine::Ptr<ShadowRunnerRecorder> _shadowRecorder;
  std::unique_ptr<ResetVehicle> _resetter;
  std::unique_ptr<Speedometer> _speedometer;
};
