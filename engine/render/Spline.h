#pragma once
// Splines through points and tubes extruded along them (the racing line). A knot without tangents
// gets a smooth one from its neighbours (Catmull-Rom); the tube is sampled evenly by length and
// framed by parallel transport, so it never twists.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

struct SplineKnot {
  Vector3 position;
  bool hasTangents = false;
  Vector3 tangentIn, tangentOut;  // derivatives at the knot (metres per segment)
  SplineKnot() = default;
  SplineKnot(Vector3 p) : position(p) {}
};

class Spline {
 public:
  Spline() = default;
  explicit Spline(std::vector<SplineKnot> knots, bool closed = false) : knots_(std::move(knots)), closed_(closed) {
    rebuildLengths();
  }
  // Knots at the points, skipping any closer than kMinKnotGap to the one before.
  static Spline through(const std::vector<Vector3>& points, bool closed = false);
  static constexpr float kMinKnotGap = 1e-3f;  // metres

  const std::vector<SplineKnot>& knots() const { return knots_; }
  void setKnots(std::vector<SplineKnot> knots) {
    knots_ = std::move(knots);
    rebuildLengths();
  }
  bool closed() const { return closed_; }
  void setClosed(bool c) {
    closed_ = c;
    rebuildLengths();
  }
  int segmentCount() const;

  // t runs 0..1 over the whole spline by segment (each segment an equal share of t).
  Vector3 evaluate(float t) const;
  Vector3 tangent(float t) const;  // derivative direction, unit length (zero for fewer than 2 knots)
  // Position and direction at a distance along the curve (metres from the start, clamped).
  Vector3 positionAtDistance(float d) const;
  Vector3 tangentAtDistance(float d) const;
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

 private:
  // Segment index and local parameter for a global t.
  void locate(float t, int& seg, float& u) const;
  void segmentPoints(int seg, Vector3& p0, Vector3& m0, Vector3& p1, Vector3& m1) const;
  Vector3 segmentPosition(int seg, float u) const;
  Vector3 segmentDerivative(int seg, float u) const;
  float tAtDistance(float d) const;
  void rebuildLengths();

  std::vector<SplineKnot> knots_;
  bool closed_ = false;
  std::vector<float> lengths_;  // cumulative arc length at each table sample
  static constexpr int kSamplesPerSegment = 16;
};

struct TubeSettings {
  float radius = 0.5f;          // metres
  int sides = 3;                // at least 3
  float segmentsPerUnit = 1.0f; // rings per metre of curve
  bool capEnds = false;
};

// The tube around the spline written into the mesh (replacing its contents): (segments + 1) rings of
// (sides + 1) vertices (the seam doubled for the UVs), segments x sides x 2 triangles, where
// segments = max(1, ceil(length x segmentsPerUnit)); caps add 2 x sides triangles. Fewer than two
// knots, or a curve of no length, give an empty mesh.
void buildTube(const Spline& spline, const TubeSettings& settings, Mesh& mesh);

// A spline as a component, in its object's local space.
class SplineComponent : public Component {
 public:
  Spline spline;
};

// Extrudes a tube along the spline of its object into a mesh of its own, drawn by the object's mesh
// renderer (both added when missing).
class TubeGenerator : public Component {
 public:
  TubeSettings settings;
  std::shared_ptr<Material> material;
  bool castShadows = true;
  std::string meshName = "TubeMesh";
  // Rebuilds the mesh from the spline now; nothing without a spline component.
  void rebuild();
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
