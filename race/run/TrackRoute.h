#pragma once
// The road as one centre line: the road pieces chained exit to entry, sampled every metre or two. The
// track tool lays a track out along it; a driver reads it off the road pieces of a loaded level (each
// piece is its template's road mesh from its origin to its "Exit" child).
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "race/run/TrackMeshes.h"

namespace engine {
class GameObject;
}

class TrackRoute {
 public:
  struct Sample {
    engine::Vector3 position;
    engine::Vector3 forward;  // along the road (with its slope)
    engine::Vector3 right;    // across the road (with its bank)
    engine::Vector3 up;
    float distance = 0;   // m from the first sample
    float curvature = 0;  // 1/m, > 0 turning right
  };

  static constexpr float kStep = 2.0f;  // m between samples

  // Appends a piece of that shape whose origin lies at `entry`.
  void Append(const TrackMeshes::RoadShape& shape, const TrackMeshes::Pose& entry);
  // Marks the route as a loop once its end meets its start.
  void SetClosed(bool closed) { closed_ = closed; }

  // The road pieces of the current scene (objects with a road mesh and an "Exit" child), chained from the
  // piece whose entry lies nearest `start`; nothing when no piece lies within 30 m of it. The chain ends
  // where no piece starts within 5 cm of the last exit, or is closed when that is the first piece.
  static std::optional<TrackRoute> FromScene(engine::Vector3 start);

  const std::vector<Sample>& samples() const { return samples_; }
  bool closed() const { return closed_; }
  float length() const { return samples_.empty() ? 0.0f : samples_.back().distance; }
  int pieces() const { return pieces_; }

  // The index of the sample nearest `p` within `window` samples after `hint` (and a few before it);
  // the whole route when hint < 0.
  int Nearest(engine::Vector3 p, int hint = -1, int window = 40) const;
  // The centre line `distance` metres along (wrapping on a loop, held at the ends otherwise).
  Sample At(float distance) const;

 private:
  std::vector<Sample> samples_;
  bool closed_ = false;
  int pieces_ = 0;
};
