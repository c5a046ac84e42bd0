#pragma once
// The headless player's hands on the keyboard during a run. It reads the road off the level as a person
// sees it (the road pieces chained into one centre line), looks ahead along it, and presses keys only:
// "a" and "d" to steer for a point ahead on the road, "w" for throttle, "s" to brake before a bend or a
// crest too fast for its speed. On drift tracks the drift handling lets the tail slide out under power in
// the bends; it takes them at the pace that keeps the slide short of a spin and steers part of the slide
// against, so the slide lasts through the bend.
#include <optional>
#include <string>

#include "core/config/ConfigEnums.h"
#include "engine/base/Math.h"
#include "race/run/TrackRoute.h"

namespace engine {
class Keyboard;
class Rigidbody;
class Transform;
}  // namespace engine

struct Car;

class HeadlessDriver {
 public:
  // How it drives; the defaults finish every shipped track.
  struct Style {
    float lookAhead = 9;             // m ahead of the car at standstill
    float lookAheadPerSpeed = 0.55f; // m more per m/s
    float steerPerDegree = 1 / 14.0f;  // steering input per degree of heading error
    float cornerGrip = 7.5f;         // m/s², the sideways pull it lets a bend ask of the tyres
    // m/s², the same on drift tracks: their handling lets the tail slide out under power in the bends.
    float driftCornerGrip = 3.6f;
    float topSpeed = 60;             // m/s it never asks more of
    float brakeMargin = 1.0f;        // m/s above the bend's speed before it brakes
    float slideCap = 22;             // drift tracks: degrees between nose and motion past which it lifts off
    // Drift tracks: where it aims from, 0 the nose, 1 the car's motion. Aiming the nose alone swings a slide
    // back in too hard and too short to score; from halfway it holds the slide through the bend.
    float slideAim = 0.5f;
  };

  // The free starter car at its base rating in the run record's car (the car a new player drives);
  // that car, or null when the configuration has none.
  static const Car* UseStarterCar();

  explicit HeadlessDriver(engine::Keyboard& keyboard);
  HeadlessDriver(engine::Keyboard& keyboard, Style style);
  ~HeadlessDriver();

  // Takes the road of the loaded level, starting at the car; false (with a log line) when there is none.
  bool Begin(engine::Vector3 carPosition, TrackType type);
  bool Driving() const { return route_.has_value(); }
  // Looks at the car and sets the keys for the next frame; lets go of every key when the car is gone.
  void Drive(const engine::Transform* car, const engine::Rigidbody* body, float steerInput);
  // Lets go of every key and forgets the road.
  void Stop();

  // Metres of road behind the car (on a loop, laps included).
  float Progress() const { return progress_; }
  const TrackRoute* Route() const { return route_ ? &*route_ : nullptr; }

 private:
  void keys(bool left, bool right, bool throttle, bool brake);

  engine::Keyboard& keyboard_;
  Style style_;
  std::optional<TrackRoute> route_;
  TrackType type_ = TrackType::Race;
  int nearest_ = 0;
  int laps_ = 0;
  float progress_ = 0;
};
