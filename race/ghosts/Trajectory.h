#pragma once
// The racing line of a built-in track: a thin tube along a recorded route, read from the track's
// racing-line file (a JSON string of Base64 of 6-byte points, quantised as ghost positions). Built on
// career and fast-race runs while the setting "setTraj" is on; the settings screen switches it in a run.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
}

class Trajectory : public engine::Component {
 public:
  static engine::Ptr<Trajectory> Instance;
  static constexpr int kPointBytes = 6;
  static constexpr int kLayer = 21;
  // A recorder's whole buffer holds 5,000 points; a file beyond this is not a racing line.
  static constexpr std::size_t kMaxPoints = 20000;

  std::shared_ptr<engine::Material> _mat;  // the tube's material
  int _pointsPerSpline = 10;               // points per tube piece; neighbours share two

  // Loads and builds the line when "setTraj" (1 when absent) is 1.
  void CreateTrajectory();
  // Every tube piece goes.
  void DeleteTrajectory();
  // The racing-line text a file holds: its JSON string; the empty text for a blank file; nothing (with a
  // log line) for anything else.
  static std::optional<std::string> LineOfFile(std::string_view text, std::string_view what);
  // The points of a racing-line text; nothing (with a log line) when it is not Base64 or holds too many.
  static std::optional<std::vector<engine::Vector3>> GetMotionData(std::string_view shadowData);
  // The start index of each tube piece: P points each, the next starting two before the end of the one
  // before, until one holds the last point. None for fewer than 3 points per piece.
  static std::vector<int> PieceStarts(int points, int pointsPerSpline);
  void BuildTrajectory(std::string_view tjyRun);
  // The triangles of every tube piece, written to the log.
  int CheckTrianglesCount() const;

  void awake() override;

 private:
  static engine::Routine LoadTrajectory(Trajectory* self);
  engine::RoutineHandle _load;
};
