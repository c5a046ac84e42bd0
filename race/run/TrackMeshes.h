#pragma once
// The road meshes of the track pieces: slabs swept along a centre line (straights, curves, slopes,
// banked turns), made at boot and filed in the asset table by path, so that the piece templates name
// them as they name any mesh. Each piece starts at its origin heading +Z with its top at y = 0; where it
// ends is `ExitPose` (the pieces' "Exit" children hold the same pose).
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Mesh.h"

namespace TrackMeshes {

inline constexpr float kRoadWidth = 12.0f;     // m
inline constexpr float kRoadThickness = 0.4f;  // m, below the top

// A road piece's centre line: a straight (radius 0) or an arc, with a rise eased in and out along it and
// a bank that grows to its largest in the middle and is flat again at both ends, so pieces meet flat. A
// bank lifts the outer edge about the inner one, which stays at the height of the rise.
struct RoadShape {
  float length = 20;     // m along the centre line
  float radius = 0;      // m; > 0 turns right, < 0 turns left, 0 straight
  float rise = 0;        // m from entry to exit
  float bankDeg = 0;     // largest bank, the outer side raised
};

struct RoadMesh {
  std::string path;  // asset path, "meshes/track/..."
  RoadShape shape;
};

// Every road mesh the pieces use.
const std::vector<RoadMesh>& All();
// The shape of the mesh filed at `path`; nullptr for any other path.
const RoadShape* Find(const std::string& path);
// The shape of a mesh that Register() filed; nullptr for any other mesh.
const RoadShape* ShapeOf(const engine::Mesh* mesh);

// A point of the centre line at distance s: its position, heading (unit, horizontal part and slope) and
// the rolled right axis across the road.
struct Frame {
  engine::Vector3 position;
  engine::Vector3 forward;
  engine::Vector3 right;
  engine::Vector3 up;
};
Frame FrameAt(const RoadShape& shape, float s);

struct Pose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};
// Where the piece ends, in its own frame: the next piece starts there.
Pose ExitPose(const RoadShape& shape);

// The slab: top, bottom and both sides, with normals, tangents and UVs (u across the road, v along it in
// road widths); the ends stay open, as the next piece closes them.
std::shared_ptr<engine::Mesh> Build(const RoadShape& shape, const std::string& name);

// Files every mesh of All() in the asset table (again, when called again).
void Register();

}  // namespace TrackMeshes
