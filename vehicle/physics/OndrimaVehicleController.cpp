/*
 * Simulates the player's car on one rigid body. Each frame turns input into steering, throttle and
 * brake values and decides whether the car drifts; each physics step turns those into suspension,
 * drive, brake and side-grip forces, then updates cameras and lights. Init has to succeed first,
 * since both steps return until it sets the ready flag. The physics step leaves local velocity and
 * ground contact for the frame step, the gears and the engine sound. The tuning values sit in a
 * handling set whose rated fields are overwritten for the current car.
 */
#include "vehicle/physics/OndrimaVehicleController.h"

#include <cmath>
#include <string>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "core/input/CommonNewInput.h"
#include "core/input/InputActions.h"
#include "engine/assets/Assets.h"
#include "engine/audio/EngineSound.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/PartFinder.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/camera/CameraSwitch.h"
#include "vehicle/camera/PlayerCameraRotation.h"
#include "vehicle/camera/SteeringSlider.h"
#include "vehicle/drift/DriftPointsCounter.h"
#include "vehicle/effects/CarCollision.h"
#include "vehicle/effects/CustomBodyFriction.h"
#include "vehicle/effects/SpecialCarLogic.h"
#include "vehicle/effects/WheelSkid.h"
#include "vehicle/physics/EngineSound.h"
#include "vehicle/physics/GearSystem.h"
#include "vehicle/physics/VehicleMath.h"
#include "vehicle/run/Nitro.h"
#include "vehicle/run/PlayerSetup.h"

namespace Tarvik {

using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;
namespace vm = VehicleMath;

engine::Ptr<OndrimaVehicleController> OndrimaVehicleController::Instance;

OndrimaVehicleController::OndrimaVehicleController() = default;
// Defined here, where DriftPointsCounter is a complete type, because deleting the counter the car
// owns needs its full definition.
OndrimaVehicleController::~OndrimaVehicleController() = default;

namespace {
engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

bool isDriftTrack() { return TrackDataBus::Instance().Data.CustomData.TrackType == TrackType::Drift; }

template <class T>
void enableSensor() {
  // A platform that lacks the sensor returns no device and is skipped.
  if (T* device = engine::InputSystem::current().device<T>()) device->setEnabled(true);
}
}  // namespace

// ---- set-up -----------------------------------------------------------------------------------------

bool OndrimaVehicleController::Init(engine::Slider* slider) {
  // Set-up stops at the first missing essential and returns false, which leaves _ready unset so
  // that neither step runs. Instance is published partway through, so the later failures clear it
  // again.
  const std::string carName = gameObject().name();
  // Wheels and hard points are designer data of the template; the suspension divides by wheel 0's
  // travel below its hard point.
  for (int i = 0; i < kWheels; ++i) {
    // The size tests come first: on a short list the condition is already true and Wheels[i] is
    // not read.
    if (static_cast<int>(Wheels.size()) != kWheels || static_cast<int>(HardPoints.size()) != kWheels || !Wheels[i] ||
        !HardPoints[i]) {
      engine::Log::error("Car " + carName + ": the template needs four wheels and four hard points");
      return false;
    }
  }
  // Hard points are moved to local height 0 further down, so the wheel's own local height already
  // equals the travel that MaxSpringDistance is built from.
  float travel = std::fabs(Wheels[0]->localPosition().y);
  if (travel < 0.001f) {
    engine::Log::error("Car " + carName + ": wheel 0 sits at the height of its hard point, the suspension has no travel");
    return false;
  }

  enableSensor<engine::AttitudeSensor>();
  enableSensor<engine::Gyroscope>();
  enableSensor<engine::Accelerometer>();
  // Has to run before PrepareSlider, which widens the slider by the dead zone loaded here.
  InitSteeringSettings();
  if (VehicleBody) {
    // The rest pose is kept so that ResetBodyMeshTransfrom can undo lean and shake later.
    defaultPosBM = VehicleBody->localPosition();
    defaultRotBM = VehicleBody->localEulerAngles();
  }
  _slider = slider;

  _engineSound = gameObject().getComponentInChildren<Tarvik::EngineSound>(true);
  _engineSynth = engine::findObjectOfType<engine::EngineSoundSynth>();
  Instance = this;
  GearSystem = getComponent<Tarvik::GearSystem>();
  DriftHud hud;
  if (PlayerSetup* setup = PlayerSetup::Instance.get()) {
    hud.DriftCounter = setup->DriftCounter.get();
    hud.Score = setup->Score.get();
    hud.Fill = setup->Fill.get();
    hud.FillGradient = setup->FillGradient;
  }
  DPC = std::make_unique<DriftPointsCounter>(*this, hud);
  // The resetter may not exist yet, so registration waits in a routine instead of making Init
  // depend on the order of set-up.
  startRoutine(RegisterDriftCounter(this), "RegisterDriftCounter");
  _carEffectsConfig = ConfigContainer::GetConfigFile<CarEffectsConfig>();

  TrackData& run = TrackDataBus::Instance().Data;
  auto* configs = ConfigContainer::GetConfigFile<CarConfigsContainer>();
  // The handling set is looked up by the name of the track type, so the same car can drive
  // differently on a drift track.
  CarConfig = configs ? configs->GetCarConfig(ToString(run.CustomData.TrackType)) : nullptr;
  if (!CarConfig) {
    engine::Log::error(std::string("No handling set named ") + ToString(run.CustomData.TrackType) +
                       ": the car cannot be set up");
    Instance = nullptr;
    return false;
  }
  InitCarConfig();
  // The thresholds follow the set as rated for this car, not the set's unrated top speed.
  if (GearSystem) GearSystem->RecalculateGears();

  if (auto* refs = ConfigContainer::GetConfigFile<RecourcesReferencesContainer>())
    _turnedOnBackLightsMaterial = engine::AssetTable::resolveAs<engine::Material>(refs->TurnedOnBacklightsMaterial.path,
                                                                                   refs->TurnedOnBacklightsMaterial.guid);

  std::string setControls = store().getString(kSetControlsKey, "20");
  if (!vm::ParseSteerInputType(setControls, _steerInputType)) {
    engine::Log::warning("Stored \"setControls\" \"" + setControls + "\" names no steering mode: Classic");
    _steerInputType = SteerInputType::Classic;
  }
  if (run.SteerInputType == SteerInputType::Slider) PrepareSlider();

  // The skid marks are created before the wheel loop because each wheel's skid object receives
  // them there.
  if (!SkidMarkController.empty())
    if (engine::GameObject* marks = engine::Templates::instantiate(SkidMarkController)) {
      _skidmarks = marks->getComponent<Tarvik::Skidmarks>();
      if (auto* m = _skidmarks.get()) m->SkidmarkWidth = skidmarkWidth;
    }

  CanDrive = true;
  CanAccelerate = true;
  rb = getComponent<engine::Rigidbody>();
  lastVelocity = {};
  if (!rb) {
    engine::Log::error("Car " + carName + ": the car root has no rigid body");
    Instance = nullptr;
    return false;
  }

  for (int i = 0; i < kWheels; ++i) {
    Vector3 w = Wheels[i]->localPosition();
    // Puts the hard point in line with its wheel at height 0. Only x and z come from the wheel,
    // whatever height the template gave the hard point.
    HardPoints[i]->setLocalPosition({w.x, 0, w.z});
    engine::Transform* pivot = Wheels[i]->child(0);
    if (!WheelSkid.empty() && pivot)
      if (engine::GameObject* skid = engine::Templates::instantiate(WheelSkid, pivot)) {
        wheelSkids[i] = skid->getComponent<Tarvik::WheelSkid>();
        if (auto* s = wheelSkids[i].get()) s->SetWheelSkidvalues_Start(i, _skidmarks.get(), wheelRadius);
      }
  }
  // Measured after the loop, once the hard points have their final height.
  MaxSpringDistance = vm::MaxSpringDistance(wheelRadius, std::fabs(Wheels[0]->localPosition().y - HardPoints[0]->localPosition().y));
  // Wheels 0 and 1 are the steered pair, 2 and 3 the rear pair. So 0 to 2 spans the axles and 0 to
  // 1 spans one axle; both lengths feed the Ackermann steering angles.
  wheelBase = Vector3::distance(Wheels[0]->position(), Wheels[2]->position());
  rearTrack = Vector3::distance(Wheels[0]->position(), Wheels[1]->position());

  _carInput = std::make_unique<CarInput>();
  _carInput->Enable();

  // Material slot 1 of the painted body part holds the rear lights. Its template material is
  // remembered as the unlit state that RearLights restores.
  if (auto* parts = getComponent<PartFinder>())
    if (engine::Transform* body = parts->GetPartInfo(PartKey::colors).Part)
      if ((_renderer = body->gameObject().getComponent<engine::MeshRenderer>()))
        _turnedOffBackLightMaterial = _renderer->sharedMaterialAt(1);

  if (auto* cars = ConfigContainer::GetConfigFile<CarsContainer>()) {
    const std::string prefab = run.CarBus.CarPrefab.name();
    for (const Car& car : cars->Cars)
      if (car.PlayablePrefab.name() == prefab && car.Special != CarSpecial::None)
        gameObject().addComponent<SpecialCarLogic>().Init(car.Special, _specialCarSound.get());
  }

  if (auto* friction = getComponent<CustomBodyFriction>())
    if (auto* body = friction->bodyCollider.get()) YGroundOffset = body->transform().localPosition().y;

  // Set last, so the steps can rely on the handling set, the input object and the rigid body being
  // there.
  _ready = true;
  return true;
}

// Puts the grounded centre of mass at the average of the four hard points. With z at 1.4 in front
// and -1.2 behind, that is (2.8 - 2.4) / 4 = 0.1. It needs Init first, which finds the rigid body
// and levels the hard points.
void OndrimaVehicleController::InitStart() {
  Vector3 sum;
  for (engine::Transform* hp : HardPoints)
    if (hp) sum += hp->localPosition();
  CentreOfMass_ground = sum / static_cast<float>(kWheels);
  if (rb) rb->setCenterOfMass(CentreOfMass_ground);
}

// Evaluates the rating curves and writes the results into the set itself. The Initial curves stay
// untouched, so running this again with the same rating gives the same values. Nitro receives the
// same set, which keeps both on one tuning.
void OndrimaVehicleController::InitCarConfig() {
  if (!CarConfig) return;
  float r = static_cast<float>(TrackDataBus::Instance().Data.CarBus.CarRating);
  CarConfig->MaxSpeed = CarConfig->MaxSpeedInitial.evaluate(r);
  CarConfig->Acceleration = CarConfig->AccelerationInitial.evaluate(r);
  CarConfig->Deceleration = CarConfig->DecelerationInitial.evaluate(r);
  CarConfig->MaxTurnAngle = CarConfig->MaxTurnAngleInitial.evaluate(r);
  CarConfig->SideFrictionMul = CarConfig->SideFrictionMulInitial.evaluate(r);
  if (PlayerSetup* setup = PlayerSetup::Instance.get())
    if (Nitro* nitro = setup->Nitro.get()) nitro->SetCarConfig(CarConfig);
}

// Swaps the handling set while driving. A null or already active set changes nothing; otherwise
// the new set is rated first, because the gear thresholds are then built from its MaxSpeed.
void OndrimaVehicleController::ResetCarConfig(::CarConfig* config) {
  if (!config || config == CarConfig) return;
  CarConfig = config;
  InitCarConfig();
  if (GearSystem) GearSystem->RecalculateGears();
}

namespace {
// A stored value that would turn the steering into NaN (not a number, or a sensitivity of 0 or below)
// gives the default.
float steeringSetting(std::string_view key, float fallback, bool positive) {
  float v = store().getFloat(key, fallback);
  if (std::isfinite(v) && (!positive || v > 0)) return v;
  engine::Log::warning("Stored \"" + std::string(key) + "\" cannot steer the car: " + std::to_string(fallback));
  return fallback;
}
}  // namespace

void OndrimaVehicleController::InitSteeringSettings() {
  _steeringSettings.SliderDeadZone = steeringSetting(kSliderDeadZoneKey, 0.1f, false);
  _steeringSettings.AccelDeadZone = steeringSetting(kAccelDeadZoneKey, 0.05f, false);
  // Only the sensitivity has to be above 0; the two dead zones may be 0.
  _steeringSettings.AccelSens = steeringSetting(kAccelSensKey, 0.25f, true);
}

void OndrimaVehicleController::PrepareSlider() {
  if (!_slider) return;
  // With a dead zone of 0.1 the slider runs from -1.1 to 1.1.
  float reach = 1 + _steeringSettings.SliderDeadZone;
  _slider->setRange(-reach, reach);
}

void OndrimaVehicleController::StopDriftCounter(bool saveScore) {
  if (DPC) DPC->EndDrift(saveScore);
}

// Drift scoring resets with every full restart, once the car set-up has its resetter.
engine::Routine OndrimaVehicleController::RegisterDriftCounter(OndrimaVehicleController* self) {
  co_await engine::waitUntil([] { return PlayerSetup::Instance && PlayerSetup::Instance->GetResetter(); });
  if (self->DPC) PlayerSetup::Instance->GetResetter()->AddObserver(self->DPC.get());
}

// The resetter was given a raw pointer to a counter that this car owns, so the counter is
// unregistered before the car's members are destroyed.
void OndrimaVehicleController::onDestroy() {
  if (PlayerSetup* setup = PlayerSetup::Instance.get())
    if (ResetVehicle* resetter = setup->GetResetter(); resetter && DPC) resetter->RemoveObserver(DPC.get());
}

std::array<Tarvik::WheelSkid*, 2> OndrimaVehicleController::GetWheelSkids() const {
  return {wheelSkids[3].get(), wheelSkids[2].get()};
}

void OndrimaVehicleController::AddForceToCar(float force) {
  // VelocityChange ignores mass: the argument is the speed gained along the nose, not a force.
  if (rb) rb->addForce(transform().forward() * force, engine::ForceMode::VelocityChange);
}

void OndrimaVehicleController::ResetBodyMeshTransfrom() {
  engine::Rigidbody* body = BodyRB.get();
  // The body is kinematic while it is posed, so the simulation does not work against the move;
  // afterwards it is dynamic again.
  if (body) body->setKinematic(true);
  if (VehicleBody) {
    VehicleBody->setLocalPosition(defaultPosBM);
    VehicleBody->setLocalEulerAngles(defaultRotBM);
  }
  if (body) body->setKinematic(false);
}

// Reads as false while the set-up object or its nitro is absent, so callers need no checks of
// their own.
bool OndrimaVehicleController::UsingNitro() const {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  Nitro* nitro = setup ? setup->Nitro.get() : nullptr;
  return nitro && nitro->UsingNitro();
}

void OndrimaVehicleController::onDisable() {
  if (_carInput) _carInput->Disable();
}

void OndrimaVehicleController::SetGroundedProperty(bool grounded) {
  // Only a real change gets past here, so each event fires once per take-off or landing. The field
  // is written before the event, and subscribers therefore see the new state. A take-off at 10.0 s
  // and a landing at 10.15 s raise both events but no landing collision.
  if (grounded == tempGroundedProperty) return;
  tempGroundedProperty = grounded;
  float t = engine::Time::time();
  if (!grounded) {
    _lastGroundedTime = t;
    VehicleEvents.OnTakeOff.invoke();
  } else {
    _lastInAirTime = t;
    VehicleEvents.OnGrounded.invoke();
    // A hop of less than 0.2 s is no landing.
    if (t - _lastGroundedTime > 0.2f)
      if (CarCollision* collision = CarCollision::Instance.get()) collision->GroundedCollision();
  }
}

// ---- frame step -------------------------------------------------------------------------------------

void OndrimaVehicleController::update() {
  if (_blockInput || !_ready) return;
  float frameTime = engine::Time::deltaTime();
  CarInput::PlayerActions& input = _carInput->Player;
  // The raw throttle is read before the driving checks, so the engine sound can still rev while
  // driving is blocked.
  fakeAccelerationInput = input.Acceleration->readFloat();
  if (SteeringSlider::Instance && !SteeringSlider::Instance->IsPressing() && _slider) _slider->setValue(0);
  if (CanDrive) {
    // CanAccelerate cuts the throttle alone; steering and braking keep working.
    accelerationInput = CanAccelerate ? input.Acceleration->readFloat() : 0;
    ReadSteering(frameTime);
    brakeInput = input.Brake->isPressed() ? 1.0f : 0.0f;
  } else {
    steerInput = 0;
    accelerationInput = 0;
    // A car that may not drive is held with full brake and centred steering.
    brakeInput = 1;
  }
  if (_steerInputType == SteerInputType::Accelometer) _fakeAccelInput = input.Accel->readVector3().x;
  // Scoring comes before DriftCheck, so it uses the drift state decided earlier. A time scale of 0
  // means the game is paused, and nothing is counted.
  if (isDriftTrack() && engine::Time::timeScale() != 0 && DPC) {
    DriftScoring::CarState car;
    car.forward = transform().forward();
    car.velocity = rb->velocity();
    car.localVelocity = transform().inverseTransformDirection(car.velocity);
    car.isDrifting = _isDrifting;
    car.grounded = GroundedProperty();
    DPC->CountPoints(car, frameTime);
  }
  DriftCheck();
  RpmLimiter();
  CameraRoll(frameTime);
}

void OndrimaVehicleController::ReadSteering(float frameTime) {
  // Turns a per-second steering speed into this frame's share: a speed of 3 over 0.02 s gives
  // 0.06.
  float rate = CarConfig->SteeringSpeed * frameTime;
  switch (_steerInputType) {
    case SteerInputType::Classic:
      steerInput = vm::SteerClassic(steerInput, _carInput->Player.Steering->readFloat(), rate);
      break;
    case SteerInputType::Slider:
      steerInput = vm::SteerSlider(steerInput, _slider ? _slider->value() : 0, _steeringSettings.SliderDeadZone, rate);
      break;
    case SteerInputType::Accelometer:
      steerInput = vm::SteerAccelerometer(steerInput, _carInput->Player.Accel->readVector3().x,
                                          _steeringSettings.AccelSens, _steeringSettings.AccelDeadZone, rate);
      break;
  }
}

void OndrimaVehicleController::DriftCheck() {
  Vector3 velocity = rb->velocity();
  Vector3 forward = transform().forward();
  // An angle needs two directions. A car standing still counts as 0 degrees and so cannot appear
  // to drift.
  float angle = (velocity.sqrMagnitude() == 0 || forward.sqrMagnitude() == 0) ? 0 : Vector3::angle(velocity, forward);
  // The pitch multiplier is refreshed before the half-second gate below, so the sound follows the
  // slide angle frame by frame.
  if (_engineSound)
    _engineSound->MultiplyEnginePitch(angle > CarConfig->driftAngle && accelerationInput > 0
                                          ? CarConfig->DriftEnginePitchAngleMultiplier.evaluate(angle)
                                          : 1.0f);
  // At most one decision every half second.
  if (_blockedDrift) return;
  _blockedDrift = true;
  startRoutine(BlockDrift(this), "BlockDrift");

  bool sHeld = false;
  if (CommonNewInput* common = CommonNewInput::Instance.get())
    if (common->PlayerInput) sHeld = common->PlayerInput->Player.S->readFloat() != 0;
  // A drift needs a slide angle above the set's limit, wheels on the ground, permission to drive
  // and forward motion. Holding S rules it out, so braking hard in a slide is not taken for a
  // drift.
  bool drifting = angle > CarConfig->driftAngle && vehicleIsGrounded && CanDrive && localVehicleVelocity.z > 0.2f && !sHeld;
  _isDrifting = drifting;
  // The decision is passed by value, which lets the routine compare it with the state after its
  // delay.
  startRoutine(SkidOverlapDelay(this, drifting), "SkidOverlapDelay");
  // On a drift track, slowing to 5 km/h or less without drifting ends the running drift and saves
  // its score.
  if (isDriftTrack() && GearSystem && GearSystem->carSpeed <= 5 && !_isDrifting && DPC) DPC->EndDrift(true);
}

engine::Routine OndrimaVehicleController::BlockDrift(OndrimaVehicleController* self) {
  co_await engine::waitSeconds(0.5f);
  self->_blockedDrift = false;
}

engine::Routine OndrimaVehicleController::SkidOverlapDelay(OndrimaVehicleController* self, bool drifting) {
  co_await engine::waitSeconds(0.25f);
  // A drift that flipped back within the delay leaves the smoke threshold as it was.
  if (self->_isDrifting != drifting) co_return;
  for (int i : {3, 2})
    if (auto* skid = self->wheelSkids[i].get()) skid->IntensityOverlap = drifting ? 0.0f : 0.5f;
}

void OndrimaVehicleController::RpmLimiter() {
  engine::EngineSoundSynth* synth = _engineSynth.get();
  if (!synth) return;
  float vz = localVehicleVelocity.z;
  // Two thresholds stop the limiter from flickering near top speed. With a top speed of 50 and a
  // hysteresis of 2 it goes off at 50 on the ground and on again below 48; between them it keeps
  // its state.
  if (vehicleIsGrounded && vz >= CarConfig->MaxSpeed) synth->rpmLimiterEnabled = false;
  else if (vz < CarConfig->MaxSpeed - hysteresis) synth->rpmLimiterEnabled = true;
}

void OndrimaVehicleController::CameraRoll(float frameTime) {
  // In the air the cameras keep the roll they had at take-off.
  if (!GroundedProperty()) return;
  CameraSwitch* cameras = CameraSwitch::Instance.get();
  engine::VirtualCamera* free = cameras ? cameras->GetCameraFree() : nullptr;
  if (!free || !_carEffectsConfig) return;
  float target;
  if (_steerInputType == SteerInputType::Accelometer) {
    // Cutting the tilt to two decimals drops small sensor jitter: 0.1278 becomes 0.12, which gives
    // a roll of -10.8 degrees. With a sensitivity of 0.25 the roll stays within 22.5 degrees
    // either way.
    float t = std::trunc(_fakeAccelInput * 100) / 100;
    target = -90 * math::clamp(t, -_steeringSettings.AccelSens, _steeringSettings.AccelSens);
  } else {
    // Without tilt steering, the roll follows the angle between the nose and the direction of
    // travel, weighted by forward speed.
    float a = Vector3::signedAngle(transform().forward(), rb->velocity(), transform().up());
    target = _carEffectsConfig->dutchSpeedMul.evaluate(localVehicleVelocity.z) * -_carEffectsConfig->dutchAngleMul.evaluate(a);
  }
  // Closes part of the gap each frame, a tenth of it at 0.02 s. The free camera's roll is the
  // reference and is copied to the others, so a camera switch does not jump.
  float dutch = math::lerp(free->lens.dutch, target, 5 * frameTime);
  for (engine::VirtualCamera* cam : {free, cameras->GetCameraLocked(), cameras->StartCamera()})
    if (cam) cam->lens.dutch = dutch;
}

// ---- physics step -----------------------------------------------------------------------------------

void OndrimaVehicleController::fixedUpdate() {
  if (_blockInput || !_ready) return;
  const float dt = engine::Time::deltaTime();
  const Quaternion rotation = transform().rotation();
  const Vector3 forward = rotation * Vector3::forward(), up = rotation * Vector3::up();
  const Vector3 velocity = rb->velocity();
  // Velocity in the car's own axes, with z along the nose and x sideways. It is refreshed before
  // anything else because nearly all later parts of the step read it.
  localVehicleVelocity = Quaternion::inverse(rotation) * velocity;
  // Clears the cached slope, so that Grip casts its ground ray at most once per step.
  _slopeCast = false;
  for (int i = 0; i < kWheels; ++i) _hardPointWorld[static_cast<std::size_t>(i)] = HardPoints[i]->position();

  // The front wheels are turned first, since both the wheel spin and the grip below use their
  // rotation.
  SteeringGeometry(velocity, forward, up);
  // A wheel that finds no ground keeps this 0 as its suspension force.
  suspensionForce.fill(0);
  for (int i = 0; i < kWheels; ++i) {
    bool grounded = Suspension(i, up, dt);
    if (grounded) ++NumberOfGroundedWheels;
    WheelVisual(i, grounded, dt);
    SkidValues(i);
  }
  suspensionForce = vm::MixLoads(suspensionForce, hackType, suspensionForceConst);
  // Two wheels on the ground are enough to count as grounded; one is not.
  vehicleIsGrounded = NumberOfGroundedWheels > 1;

  // With the throttle in use and exactly one touch on the screen, that touch is taken to be the
  // throttle, so it must not turn the camera as well.
  if (fakeAccelerationInput != 0)
    if (CommonNewInput* common = CommonNewInput::Instance.get(); common && common->TouchCount() == 1)
      if (PlayerCameraRotation* look = PlayerCameraRotation::Instance.get()) look->SwitchOffRotation();

  if (vehicleIsGrounded) GroundedBranch(velocity, forward, up, dt);
  else AirborneBranch();
  // Has to precede Grip, which reads the friction curves through the pointers set here.
  ChooseGrip();
  Grip(up, dt);

  // The wheel loop only counts upward, so the counter is cleared for the next step once the result
  // is stored in vehicleIsGrounded.
  NumberOfGroundedWheels = 0;
  if (vehicleIsGrounded != tempGroundedProperty) SetGroundedProperty(vehicleIsGrounded);
  FieldOfView(dt);
  CameraShake();
  RearLights();
}

void OndrimaVehicleController::SteeringGeometry(Vector3 velocity, Vector3 forward, Vector3 up) {
  vm::SteerAngles angles = vm::Ackermann(wheelBase, rearTrack, CarConfig->MaxTurnAngle, steerInput);
  float vz = localVehicleVelocity.z, vx = localVehicleVelocity.x;
  // Counter-steering helps only when the car rolls forward and slides sideways faster than 1;
  // slower side motion leaves the driver's angles alone.
  if (vz > 0 && CarConfig->AutoCounterSteer && std::fabs(vx) > 1) {
    // Adding the unit forward vector pulls the heading toward the nose, mostly at low speed.
    // Moving 3 forward and 3 sideways gives about 37 degrees instead of 45, while at high speed
    // the difference fades.
    Vector3 heading = velocity + forward;
    float slide = heading.sqrMagnitude() == 0 ? 0 : Vector3::signedAngle(forward, heading, up);
    angles = vm::CounterSteer(angles, slide, static_cast<float>(CarConfig->counterSteerValue));
  }
  ackermennLeftAngle = angles.left;
  ackermennRightAngle = angles.right;
  // The curve is read at the share of top speed, so the same steering input can turn the wheels
  // less when driving fast. MaxSpeed must not be 0.
  float turn = CarConfig->turnCurve.evaluate(vz / CarConfig->MaxSpeed);
  Wheels[0]->setLocalRotation(Quaternion::euler(0, ackermennLeftAngle * turn, 0));
  Wheels[1]->setLocalRotation(Quaternion::euler(0, ackermennRightAngle * turn, 0));
}

bool OndrimaVehicleController::Suspension(int i, Vector3 up, float dt) {
  engine::RaycastHit& hit = wheelHits[static_cast<std::size_t>(i)];
  Vector3 p = _hardPointWorld[static_cast<std::size_t>(i)];
  // The sphere starts one radius above the hard point, so its lowest point sits exactly there and
  // hit.distance is the path travelled below it.
  bool cast = engine::PhysicsWorld::current().sphereCast(p + up * wheelRadius, wheelRadius, -up, hit, MaxSpringDistance,
                                                         _wheelsIgnore, engine::QueryTriggerInteraction::Collide);
  // A speed pad under the wheel takes its support away.
  if (!cast || hit.layer == GameLayers::SpeedBooster) return false;
  float c = vm::Compression(MaxSpringDistance, wheelRadius, hit.distance);
  // The previous compression is read before it is overwritten, because the damping compares the
  // two over dt.
  float prev = offset_Prev[static_cast<std::size_t>(i)];
  offset_Prev[static_cast<std::size_t>(i)] = c;
  float upSpeed = Vector3::dot(rb->getPointVelocity(hit.point), up);
  float damping = vm::SuspensionDamping(c, prev, dt, upSpeed, CarConfig->springDamper, rb->mass(), MaxSpringDistance,
                                        hit.distance);
  float force = vm::SuspensionForce(c, CarConfig->springForce, damping);
  // The push follows the ground normal but acts at the hard point, so uneven wheel forces pitch
  // and roll the car.
  rb->addForceAtPosition(hit.normal * force, p);
  suspensionForce[static_cast<std::size_t>(i)] = force;
  return true;
}

void OndrimaVehicleController::WheelVisual(int i, bool grounded, float dt) {
  const auto k = static_cast<std::size_t>(i);
  engine::Transform& wheel = *Wheels[i];
  Vector3 hp = HardPoints[i]->localPosition();
  // Suspension has already run for this wheel, so offset_Prev holds this step's compression
  // despite its name.
  wheel.setLocalPosition(vm::WheelPosition(grounded, offset_Prev[k], hp, wheel.localPosition().y, wheelRadius,
                                           wheelHits[k].distance, maxWheelTravel, MaxSpringDistance));
  vm::SpinIn spin;
  spin.speedAlongWheel = Vector3::dot(rb->getPointVelocity(_hardPointWorld[k]), wheel.forward());
  spin.wheelRadius = wheelRadius;
  spin.maxSpeed = CarConfig->MaxSpeed;
  spin.dt = dt;
  spin.rearWheelBraked = i >= 2 && brakeInput > 0.1f;
  spin.throttle = accelerationInput != 0;
  spin.drifting = _isDrifting;
  vm::SpinOut out = vm::WheelSpin(spin);
  if (engine::Transform* pivot = wheel.child(0))
    if (engine::Transform* spinning = pivot->child(0)) {
      if (out.turn != 0) spinning->rotateAround(wheel.position(), wheel.right(), out.turn);
      // Turning around a world point can shift the mesh, so its position is put back to the
      // origin. Keeping only x and w of the quaternion leaves pure rotation about the local x
      // axis, and steering stays with the parent wheel.
      spinning->setLocalPosition({});
      Quaternion q = spinning->localRotation();
      spinning->setLocalRotation(Quaternion::normalize({q.x, 0, 0, q.w}));
    }
  forwardSlip[k] = out.forwardSlip;
  // The total builds on its own last value. slipCoeff comes from the previous step, as Grip runs
  // after the wheel loop.
  skidTotal[k] = vm::SkidTotal(grounded, skidTotal[k], forwardSlip[k], slipCoeff[k]);
}

void OndrimaVehicleController::SkidValues(int i) {
  const auto k = static_cast<std::size_t>(i);
  Tarvik::WheelSkid* skid = wheelSkids[k].get();
  if (!skid) return;
  const RoadPMaterialPair* pair = CarCollision::Instance ? &CarCollision::Instance->GetCurrentPair() : nullptr;
  bool loose = pair && (pair->EffectType == EffectType::Dirt || pair->physicType == RoadPMaterialPair::PhysicType::Grass ||
                        pair->physicType == RoadPMaterialPair::PhysicType::Ice);
  // On ordinary road only the rear wheels skid; on loose ground the front ones copy the rear.
  int limit = loose ? -1 : 1;
  if (i > limit) {
    if (i < 2) {
      // Wheel 0 copies wheel 2 and wheel 1 copies wheel 3. The rear wheels are handled later in
      // the loop, so the copied value is one step old.
      Tarvik::WheelSkid* rear = wheelSkids[k + 2].get();
      skid->skidTotal = rear ? rear->skidTotal : 0;
    } else {
      skid->skidTotal = skidTotal[k];
    }
  } else {
    skid->stopSmoke();
  }
  skid->skidPoint = wheelHits[k].point;
  skid->normal = wheelHits[k].normal;
}

void OndrimaVehicleController::GroundedBranch(Vector3 velocity, Vector3 forward, Vector3 up, float dt) {
  const float vz = localVehicleVelocity.z;
  vm::DriveIn drive;
  drive.throttle = accelerationInput;
  drive.brake = brakeInput;
  drive.forwardSpeed = vz;
  drive.dt = dt;
  drive.maxSpeed = CarConfig->MaxSpeed;
  drive.acceleration = CarConfig->Acceleration;
  drive.deceleration = CarConfig->Deceleration;
  drive.decelerationMultiplier = CarConfig->DecelerationMultiplier.evaluate(vz);
  // The absolute share of top speed lets reversing use the same part of the curve as driving
  // forward.
  drive.accelerationFactor = CarConfig->AccelerationCurve.evaluate(std::fabs(vz / CarConfig->MaxSpeed));
  drive.timeSinceStart = _timeSinceStart;
  vm::DriveOut out = vm::Drive(drive);
  // Drive keeps no state of its own: the time since start goes in, comes back changed and is
  // stored for the next step. The brake coefficient is stored for Grip.
  _timeSinceStart = out.timeSinceStart;
  brakeFrictionCoefficient = out.brakeFrictionCoefficient;
  if (out.velocityChange != 0) rb->addForce(forward * out.velocityChange, engine::ForceMode::VelocityChange);

  // Uses the velocity from the beginning of the step, so rolling resistance and brake are worked
  // out without the drive push requested just above.
  float f = Vector3::dot(velocity, forward);
  float rolling = vm::RollingResistance(f, accelerationInput, vz, CarConfig->RollingResistance, CarConfig->MaxSpeed, dt);
  if (rolling != 0) rb->addForce(forward * rolling, engine::ForceMode::VelocityChange);
  float brake = vm::Brake(f, brakeInput, CarConfig->brakeAcceleration, CarConfig->MaxSpeed, dt);
  if (brake != 0) rb->addForce(forward * brake, engine::ForceMode::VelocityChange);

  // The lean is set before the shake, which starts from the body's current rotation and adds to
  // it.
  BodyLean(velocity, up, dt);
  SurfaceShake(dt);
  // On drift tracks, reversing faster than 5 asks for the other camera view.
  if (isDriftTrack())
    if (CameraSwitch* cameras = CameraSwitch::Instance.get()) cameras->SwitchCamera(vz >= -5);
  rb->setAngularDrag(CarConfig->angularDrag);
  SetBodyPhysics(true);
  if (rb->centerOfMass() != CentreOfMass_ground) rb->setCenterOfMass(CentreOfMass_ground);
  // Multiplying by the mass makes the curve an acceleration, so heavy and light cars are pressed
  // down alike.
  rb->addForce(-up * CarConfig->DownForceCurve.evaluate(vz) * rb->mass());
}

void OndrimaVehicleController::AirborneBranch() {
  rb->setAngularDrag(CarConfig->airAngularDrag);
  SetBodyPhysics(false);
  if (CenterOfMass_air && rb->centerOfMass() != CenterOfMass_air->localPosition())
    rb->setCenterOfMass(CenterOfMass_air->localPosition());
}

// Gives the separate body gravity and a mass of 3 on the ground, and almost no mass and no gravity
// in the air. Values are written only when they differ, so an unchanged state costs no setter
// calls.
void OndrimaVehicleController::SetBodyPhysics(bool grounded) {
  engine::Rigidbody* body = BodyRB.get();
  if (!body) return;
  if (body->useGravity() != grounded) body->setUseGravity(grounded);
  float mass = grounded ? 3.0f : 0.01f;
  if (body->mass() != mass) body->setMass(mass);
}

void OndrimaVehicleController::ChooseGrip() {
  const float vz = localVehicleVelocity.z;
  // True only when throttle and motion point the same way, forward or in reverse. Coasting,
  // standing still and throttle against the motion use the normal friction values.
  bool alongMotion = (accelerationInput > 0 && vz > 0) || (accelerationInput < 0 && vz < 0);
  RearWheelFriction = alongMotion ? CarConfig->gazRearWheelFriction : CarConfig->rearWheelFriction;
  sideFrictionCurve = alongMotion ? &CarConfig->gazSideFrictionCurve : &CarConfig->normalSideFrictionCurve;
  forwardFrictionCurve = &CarConfig->normalForwardFrictionCurve;
}

void OndrimaVehicleController::Grip(Vector3 up, float dt) {
  if (!vehicleIsGrounded) return;
  const float vz = localVehicleVelocity.z;
  // The brake acts as a handbrake only while steering; braking in a straight line keeps the
  // ordinary wheel factors.
  const bool handbrake = brakeInput > 0.1f && steerInput != 0;
  // The values shared by all wheels are filled in once; the loop replaces only the per-wheel
  // fields.
  vm::GripIn in;
  in.frictionCoefficient = FrictionCoefficient;
  in.brakeFrictionCoefficient = brakeFrictionCoefficient;
  in.sideFrictionMul = CarConfig->SideFrictionMul;
  in.nitro = UsingNitro() ? CarConfig->NitroFrictionMul : 1.0f;
  in.forwardCurve = forwardFrictionCurve->evaluate(vz);
  in.sideCurve = sideFrictionCurve;
  in.mass = rb->mass();
  in.gravityY = engine::PhysicsWorld::current().gravity().y;
  in.dt = dt;
  for (int i = 0; i < kWheels; ++i) {
    const auto k = static_cast<std::size_t>(i);
    engine::Transform& wheel = *Wheels[i];
    Vector3 p = _hardPointWorld[k];
    in.pointVelocity = rb->getPointVelocity(p);
    Quaternion wheelRotation = wheel.rotation();
    in.wheelRight = wheelRotation * Vector3::right();
    in.wheelForward = wheelRotation * Vector3::forward();
    in.groundNormal = wheelHits[k].normal;
    in.load = suspensionForce[k];
    // Front wheels use 1 and rear wheels RearWheelFriction, until the handbrake swaps in the two
    // drift factors.
    in.wheelFactor = i < 2 ? (handbrake ? CarConfig->driftFactorForward : 1.0f)
                           : (handbrake ? CarConfig->driftFactor : RearWheelFriction);
    // The simple model needs no slope, so it skips the ground ray and leaves slipCoeff as it was.
    if (hackType == HackType::simpleOld) {
      rb->addForceAtPosition(vm::SimpleGrip(in), p);
      continue;
    }
    // The first wheel to get here casts one ray from the car's origin, and the other wheels reuse
    // its slope factor.
    if (!_slopeCast) {
      engine::RaycastHit ground;
      bool hit = engine::PhysicsWorld::current().raycast(transform().position(), -up, ground);
      _slope = vm::SlopeFactor(hit, ground.normal, CarConfig->WheelFrictionAngle, CarConfig->WheelFrictionSpeed, vz);
      _slopeCast = true;
    }
    in.slope = _slope;
    vm::GripOut out = vm::LateralGrip(in);
    slipCoeff[k] = out.slipCoeff;
    rb->addForceAtPosition(out.force, p);
  }
}

void OndrimaVehicleController::BodyLean(Vector3 velocity, Vector3 up, float dt) {
  // Acceleration from the change in velocity: going from 10 to 10.4 in 0.02 s gives 20. The part
  // along the car's up axis is then removed, so bumps do not tilt the body.
  Vector3 acc = (velocity - lastVelocity) / dt;
  if (up.sqrMagnitude() > 0) acc -= Vector3::project(acc, up);
  Vector3 local = transform().inverseTransformDirection(acc);
  lastVelocity = velocity;
  if (!VehicleBody) return;
  engine::Vector2 lean = vm::BodyLean(local, forwardBodyTilt, sidewaysBodyTilt);
  // Covers a tenth of the remaining angle per step, which smooths out sudden changes in
  // acceleration.
  VehicleBody->setLocalRotation(Quaternion::lerp(VehicleBody->localRotation(), Quaternion::euler(lean.x, 0, lean.y), 0.1f));
}

void OndrimaVehicleController::SurfaceShake(float dt) {
  CarCollision* collision = CarCollision::Instance.get();
  if (!collision || !VehicleBody) return;
  const RoadPMaterialPair& pair = collision->GetCurrentPair();
  if (pair.CarConfig.empty() || !pair.ShakeSettings.Shaking) return;
  float speed = std::fabs(localVehicleVelocity.z);
  // A timer at 0 marks the beginning of an interval, when a new random tilt is drawn; it is held
  // until the interval ends. With an interval of 0.05 s and steps of 0.02 s, three steps shake,
  // the fourth sets the timer back to 0 and the fifth draws again.
  if (_curTime == 0) {
    float s = pair.ShakeSettings.ShakeStrength.evaluate(speed);
    randomX = engine::Random::global().range(-s, s);
    randomZ = engine::Random::global().range(-s, s);
  }
  if (_curTime < pair.ShakeSettings.ShakeInterval.evaluate(speed)) {
    _curTime += dt;
    Quaternion q = VehicleBody->localRotation();
    VehicleBody->setLocalRotation(Quaternion::lerp(q, Quaternion::euler(q.x + randomX, 0, q.z + randomZ), dt * 5));
  } else {
    _curTime = 0;
  }
}

void OndrimaVehicleController::FieldOfView(float dt) {
  CameraSwitch* cameras = CameraSwitch::Instance.get();
  if (!cameras || !_carEffectsConfig) return;
  float target = CarConfig->CameraFOV.evaluate(localVehicleVelocity.z) * fovMult;
  // Clamped so that a long step lands on the target instead of overshooting it.
  float t = math::clamp01(_carEffectsConfig->cameraFovLerpSpeed * dt);
  for (engine::VirtualCamera* cam : {cameras->GetCameraFree(), cameras->GetCameraLocked(), cameras->GetCameraLook()})
    if (cam) cam->lens.fieldOfView = math::lerp(cam->lens.fieldOfView, target, t);
}

void OndrimaVehicleController::CameraShake() {
  CarCollision* collision = CarCollision::Instance.get();
  if (!collision) return;
  float vz = localVehicleVelocity.z;
  // Nitro changes only how fast the camera shakes; the strength depends on forward speed alone.
  float frequency = CarConfig->CameraShakeFreq.evaluate(vz) * (UsingNitro() ? CarConfig->NitroCamShakeMult : 1.0f);
  collision->CameraFly(CarConfig->CameraShake.evaluate(vz), frequency);
}

void OndrimaVehicleController::RearLights() {
  if (!_renderer) return;
  // The material list is read once and kept, so later switches edit this copy and write it back
  // whole.
  if (!_rearLightsRead) {
    _rearLightsMaterials = _renderer->sharedMaterials();
    _rearLightsRead = true;
  }
  // The lights live in slot 1, so a list with fewer than two materials has none to switch.
  if (_rearLightsMaterials.size() < 2) return;
  // The current state is passed in, so the choice can depend on whether the lights are already on.
  // The renderer is touched only when the answer changes.
  bool shown = vm::RearLightsShown(_isRearLightsShown, accelerationInput, localVehicleVelocity.z);
  if (shown == _isRearLightsShown) return;
  _isRearLightsShown = shown;
  _rearLightsMaterials[1] = shown ? _turnedOnBackLightsMaterial : _turnedOffBackLightMaterial;
  _renderer->setSharedMaterials(_rearLightsMaterials);
}

}  // namespace Tarvik
