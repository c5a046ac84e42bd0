#include "engine/render/Spline.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

Spline Spline::through(const std::vector<Vector3>& points, bool closed) {
  // A repeated point (a recorded car standing still) would make the curve loop back on itself.
  std::vector<SplineKnot> k;
  k.reserve(points.size());
  for (const Vector3& p : points)
    if (k.empty() || (p - k.back().position).sqrMagnitude() > kMinKnotGap * kMinKnotGap) k.emplace_back(p);
  return Spline(std::move(k), closed);
}

int Spline::segmentCount() const {
  const int n = static_cast<int>(knots_.size());
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

void Spline::segmentPoints(int seg, Vector3& p0, Vector3& m0, Vector3& p1, Vector3& m1) const {
  const int n = static_cast<int>(knots_.size());
  auto idx = [&](int i) { return closed_ ? ((i % n) + n) % n : math::clamp(i, 0, n - 1); };
  const SplineKnot& a = knots_[idx(seg)];
  const SplineKnot& b = knots_[idx(seg + 1)];
  p0 = a.position;
  p1 = b.position;
  // Catmull-Rom tangents; an open end mirrors its neighbour.
  auto autoTangent = [&](int i) {
    const int prev = i - 1, next = i + 1;
    if (!closed_ && prev < 0) return knots_[idx(next)].position - knots_[idx(i)].position;
    if (!closed_ && next > n - 1) return knots_[idx(i)].position - knots_[idx(prev)].position;
    return (knots_[idx(next)].position - knots_[idx(prev)].position) * 0.5f;
  };
  m0 = a.hasTangents ? a.tangentOut : autoTangent(seg);
  m1 = b.hasTangents ? b.tangentIn : autoTangent(seg + 1);
}

Vector3 Spline::segmentPosition(int seg, float u) const {
  Vector3 p0, m0, p1, m1;
  segmentPoints(seg, p0, m0, p1, m1);
  const float u2 = u * u, u3 = u2 * u;
  return p0 * (2 * u3 - 3 * u2 + 1) + m0 * (u3 - 2 * u2 + u) + p1 * (-2 * u3 + 3 * u2) + m1 * (u3 - u2);
}

Vector3 Spline::segmentDerivative(int seg, float u) const {
  Vector3 p0, m0, p1, m1;
  segmentPoints(seg, p0, m0, p1, m1);
  const float u2 = u * u;
  return p0 * (6 * u2 - 6 * u) + m0 * (3 * u2 - 4 * u + 1) + p1 * (-6 * u2 + 6 * u) + m1 * (3 * u2 - 2 * u);
}

void Spline::locate(float t, int& seg, float& u) const {
  const int s = segmentCount();
  const float x = math::clamp01(t) * s;
  seg = std::min(static_cast<int>(x), s - 1);
  u = x - seg;
}

Vector3 Spline::evaluate(float t) const {
  if (knots_.empty()) return Vector3::zero();
  if (segmentCount() == 0) return knots_[0].position;
  int seg;
  float u;
  locate(t, seg, u);
  return segmentPosition(seg, u);
}

Vector3 Spline::tangent(float t) const {
  if (segmentCount() == 0) return Vector3::zero();
  int seg;
  float u;
  locate(t, seg, u);
  Vector3 d = segmentDerivative(seg, u);
  if (d.sqrMagnitude() < 1e-12f) {
    // A knot with a zero tangent: take the chord instead.
    Vector3 p0, m0, p1, m1;
    segmentPoints(seg, p0, m0, p1, m1);
    d = p1 - p0;
  }
  return d.normalized();
}

void Spline::rebuildLengths() {
  lengths_.clear();
  const int s = segmentCount();
  if (s == 0) return;
  const int samples = s * kSamplesPerSegment;
  lengths_.reserve(samples + 1);
  lengths_.push_back(0.0f);
  Vector3 prev = evaluate(0.0f);
  for (int i = 1; i <= samples; ++i) {
    const Vector3 p = evaluate(static_cast<float>(i) / samples);
    lengths_.push_back(lengths_.back() + Vector3::distance(prev, p));
    prev = p;
  }
}

float Spline::tAtDistance(float d) const {
  if (lengths_.size() < 2) return 0.0f;
  d = math::clamp(d, 0.0f, lengths_.back());
  auto it = std::lower_bound(lengths_.begin(), lengths_.end(), d);
  if (it == lengths_.begin()) return 0.0f;
  const std::size_t i = static_cast<std::size_t>(it - lengths_.begin());
  const float a = lengths_[i - 1], b = lengths_[i];
  const float f = b > a ? (d - a) / (b - a) : 0.0f;
  return (static_cast<float>(i - 1) + f) / static_cast<float>(lengths_.size() - 1);
}

Vector3 Spline::positionAtDistance(float d) const { return evaluate(tAtDistance(d)); }
Vector3 Spline::tangentAtDistance(float d) const { return tangent(tAtDistance(d)); }

void buildTube(const Spline& spline, const TubeSettings& settings, Mesh& mesh) {
  mesh.clear();
  const float length = spline.length();
  if (spline.segmentCount() == 0 || !(length > 1e-6f)) return;
  const int sides = std::max(3, settings.sides);
  const int segments = std::max(1, static_cast<int>(std::ceil(length * std::max(0.0f, settings.segmentsPerUnit))));
  const int ring = sides + 1;

  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uvs;
  std::vector<Vector4> tangents;
  vertices.reserve(static_cast<std::size_t>(segments + 1) * ring);

  // Parallel transport: each ring's normal is the last one turned by the change of direction.
  Vector3 dir = spline.tangentAtDistance(0.0f);
  Vector3 normal = Vector3::cross(dir, Vector3::up());
  if (normal.sqrMagnitude() < 1e-6f) normal = Vector3::cross(dir, Vector3::right());
  normal = normal.normalized();
  for (int s = 0; s <= segments; ++s) {
    const float d = length * static_cast<float>(s) / segments;
    const Vector3 centre = spline.positionAtDistance(d);
    const Vector3 nextDir = spline.tangentAtDistance(d);
    if (s > 0 && nextDir.sqrMagnitude() > 0) {
      normal = Quaternion::fromToRotation(dir, nextDir) * normal;
      normal = Vector3::projectOnPlane(normal, nextDir).normalized();
      dir = nextDir;
    }
    const Vector3 binormal = Vector3::cross(dir, normal);
    for (int k = 0; k <= sides; ++k) {
      const float a = 2.0f * math::kPi * static_cast<float>(k) / sides;
      const Vector3 n = normal * std::cos(a) + binormal * std::sin(a);
      vertices.push_back(centre + n * settings.radius);
      normals.push_back(n);
      tangents.emplace_back(dir, 1.0f);
      uvs.emplace_back(static_cast<float>(k) / sides, d);
    }
  }
  std::vector<int> tris;
  tris.reserve(static_cast<std::size_t>(segments) * sides * 6);
  for (int s = 0; s < segments; ++s)
    for (int k = 0; k < sides; ++k) {
      const int a = s * ring + k, b = a + 1, c = a + ring, e = c + 1;
      tris.insert(tris.end(), {a, c, b, b, c, e});
    }
  if (settings.capEnds) {
    for (int end = 0; end < 2; ++end) {
      const int base = end == 0 ? 0 : segments * ring;
      const Vector3 centre = end == 0 ? spline.positionAtDistance(0) : spline.positionAtDistance(length);
      const Vector3 n = end == 0 ? -spline.tangentAtDistance(0) : spline.tangentAtDistance(length);
      const int c = static_cast<int>(vertices.size());
      vertices.push_back(centre);
      normals.push_back(n);
      tangents.emplace_back(Vector3::right(), 1.0f);
      uvs.emplace_back(0.5f, 0.5f);
      for (int k = 0; k < sides; ++k) {
        if (end == 0) tris.insert(tris.end(), {c, base + k, base + k + 1});
        else tris.insert(tris.end(), {c, base + k + 1, base + k});
      }
    }
  }
  mesh.setVertices(std::move(vertices));
  mesh.setNormals(std::move(normals));
  mesh.setTangents(std::move(tangents));
  mesh.setUv(std::move(uvs));
  mesh.setTriangles(std::move(tris));
}

void TubeGenerator::rebuild() {
  auto* sc = getComponent<SplineComponent>();
  if (!sc) return;
  auto* filter = getComponent<MeshFilter>();
  if (!filter) filter = &gameObject().addComponent<MeshFilter>();
  auto* renderer = getComponent<MeshRenderer>();
  if (!renderer) renderer = &gameObject().addComponent<MeshRenderer>();
  if (!mesh_) {
    mesh_ = Mesh::create(meshName);
    mesh_->markDynamic();
  }
  buildTube(sc->spline, settings, *mesh_);
  filter->setSharedMesh(mesh_);
  if (material) renderer->setSharedMaterial(material);
  renderer->shadowCastingMode = castShadows ? ShadowCastingMode::On : ShadowCastingMode::Off;
}

}  // namespace engine
