#include "app/HeadlessDriver.h"

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/physics/OndrimaVehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/Devices.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

namespace {
constexpr float kSteerDeadband = 0.03f;  // of steering input: close enough to hold
constexpr float kBrakeDecel = 6.0f;      // m/s² it expects the brakes to take off
constexpr float kLostAfter = 15.0f;      // m from the road where it looks for the road anew
constexpr float kCrestPull = 6.0f;       // m/s² of gravity it lets a crest take off the wheels' load
}  // namespace

const Car* HeadlessDriver::UseStarterCar() {
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  const int index = cars ? cars->GetIndexByName("Starter") : -1;
  if (index < 0) return nullptr;
  const ::Car& car = cars->Cars[static_cast<std::size_t>(index)];
  CarBus& bus = TrackDataBus::Instance().Data.CarBus;
  bus.CarPrefab = car.PlayablePrefab;
  bus.CarRating = car.MaxSpeedSteps[0].Rating + car.AccelerationSteps[0].Rating + car.ControlSteps[0].Rating;
  return &car;
}

HeadlessDriver::HeadlessDriver(engine::Keyboard& keyboard) : HeadlessDriver(keyboard, Style{}) {}
HeadlessDriver::HeadlessDriver(engine::Keyboard& keyboard, Style style) : keyboard_(keyboard), style_(style) {}

// The keyboard belongs to the engine's input, which may already be gone.
HeadlessDriver::~HeadlessDriver() = default;

bool HeadlessDriver::Begin(Vector3 carPosition, TrackType type) {
  route_ = TrackRoute::FromScene(carPosition);
  type_ = type;
  laps_ = 0;
  progress_ = 0;
  if (!route_ || route_->samples().size() < 2) {
    route_.reset();
    engine::Log::warning("Headless driver: no road under the car");
    return false;
  }
  nearest_ = route_->Nearest(carPosition);
  return true;
}

void HeadlessDriver::Stop() {
  keys(false, false, false, false);
  route_.reset();
}

void HeadlessDriver::keys(bool left, bool right, bool throttle, bool brake) {
  keyboard_.setKey("a", left);
  keyboard_.setKey("d", right);
  keyboard_.setKey("w", throttle);
  keyboard_.setKey("s", brake);
}

void HeadlessDriver::Drive(const engine::Transform* car, const engine::Rigidbody* body, float steerInput) {
  if (!route_ || !car || !body) {
    keys(false, false, false, false);
    return;
  }
  // In the air the keys would tilt the car (the in-air control): let go until it lands.
  if (const auto* svc = Tarvik::OndrimaVehicleController::Instance.get(); svc && &svc->transform() == car && !svc->GroundedProperty()) {
    keys(false, false, false, false);
    return;
  }
  const auto& samples = route_->samples();
  const Vector3 p = car->position();
  const Vector3 up = car->up();
  Vector3 forward = car->forward();
  const float speed = Vector3::dot(body->velocity(), forward);
  const float pace = body->velocity().magnitude();

  const int before = nearest_;
  nearest_ = route_->Nearest(p, nearest_);
  // Put back at a checkpoint (or far off the road): look along the whole road again.
  if (Vector3::distance(samples[static_cast<std::size_t>(nearest_)].position, p) > kLostAfter) nearest_ = route_->Nearest(p);
  if (route_->closed() && before - nearest_ > static_cast<int>(samples.size()) / 2) ++laps_;
  const float along = samples[static_cast<std::size_t>(nearest_)].distance;
  progress_ = static_cast<float>(laps_) * route_->length() + along;

  // Steer for a point on the road ahead, further ahead the faster the car goes.
  const float ahead = style_.lookAhead + style_.lookAheadPerSpeed * std::max(speed, 0.0f);
  Vector3 to = route_->At(along + ahead).position - p;
  to -= up * Vector3::dot(to, up);
  forward -= up * Vector3::dot(forward, up);
  float error = Vector3::signedAngle(forward, to, up);  // degrees, > 0 to the right
  if (type_ != TrackType::Race && pace > 3) {
    Vector3 motion = body->velocity();
    motion -= up * Vector3::dot(motion, up);
    const float slide = Vector3::signedAngle(forward, motion, up);  // > 0: moving to the right of the nose
    error -= style_.slideAim * slide;
  }
  const float want = std::clamp(error * style_.steerPerDegree, -1.0f, 1.0f);
  bool left = false, right = false;
  if (want > steerInput + kSteerDeadband) {
    right = true;
  } else if (want < steerInput - kSteerDeadband) {
    left = true;
  } else if (std::fabs(steerInput) < std::fabs(want)) {
    // Close to it: a key held turns further, no key turns back, so it holds by turns.
    right = want > 0;
    left = want < 0;
  }

  // The speed it may carry: every bend within reach, eased back by the braking it would take.
  float allowed = style_.topSpeed;
  const float reach = pace * pace / (2 * kBrakeDecel) + 20;
  const float grip = type_ == TrackType::Race ? style_.cornerGrip : style_.driftCornerGrip;
  for (float x = 0; x <= reach; x += TrackRoute::kStep) {
    const TrackRoute::Sample here = route_->At(along + x);
    const float k = std::fabs(here.curvature);
    float limit = style_.topSpeed;
    if (k > 0) limit = std::sqrt(grip / k);
    // Over a crest the road falls away under the car: faster than this, it flies off the top.
    const float crest = (route_->At(along + x + TrackRoute::kStep).forward.y - here.forward.y) / TrackRoute::kStep;
    if (crest < 0) limit = std::min(limit, std::sqrt(kCrestPull / -crest));
    allowed = std::min(allowed, std::sqrt(limit * limit + 2 * kBrakeDecel * x));
  }
  const bool brake = pace > allowed + style_.brakeMargin;
  // Power keeps the tail out on drift tracks; past the cap it lifts off, so the slide never turns into a spin.
  const float slide = pace > 3 ? Vector3::angle(body->velocity(), car->forward()) : 0.0f;
  const bool throttle = !brake && pace < allowed && (type_ == TrackType::Race || slide < style_.slideCap);
  keys(left, right, throttle, brake);
}
