#include "race/run/TrackMeshes.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"

namespace TrackMeshes {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;
constexpr float kSegmentLength = 2.0f;  // m: curves and slopes are swept in steps this long
constexpr float kBankSegmentLength = 1.0f;  // m: a bank twists the top, so it takes finer steps
constexpr int kBankColumns = 6;             // across a banked top, so its twist stays within a centimetre

const std::vector<RoadMesh>& table() {
  static const std::vector<RoadMesh> meshes = [] {
    const float small = 25, large = 60, banked = 40;  // m
    auto arc = [](float r, float deg) { return r * deg * kPi / 180.0f; };
    return std::vector<RoadMesh>{
        {"meshes/track/Straight20", {20, 0, 0, 0}},
        {"meshes/track/Straight10", {10, 0, 0, 0}},
        {"meshes/track/CurveR25Left", {arc(small, 45), -small, 0, 0}},
        {"meshes/track/CurveR25Right", {arc(small, 45), small, 0, 0}},
        {"meshes/track/CurveR60Left", {arc(large, 45), -large, 0, 0}},
        {"meshes/track/CurveR60Right", {arc(large, 45), large, 0, 0}},
        {"meshes/track/BankedR40Left", {arc(banked, 45), -banked, 0, 12}},
        {"meshes/track/BankedR40Right", {arc(banked, 45), banked, 0, 12}},
        {"meshes/track/SlopeUp", {20, 0, 3, 0}},
        {"meshes/track/SlopeDown", {20, 0, -3, 0}},
    };
  }();
  return meshes;
}

// Faces wind so that the cross product of their first two edges points outward, as the engine's own
// primitives do (mesh colliders take that side as the front).
struct Builder {
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uvs;
  std::vector<int> triangles;

  int add(Vector3 p, Vector3 n, Vector2 uv) {
    vertices.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<int>(vertices.size()) - 1;
  }
  void triangle(int a, int b, int c, Vector3 outward) {
    Vector3 f = Vector3::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (Vector3::dot(f, outward) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }
  // A grid of quads between two rails of points, `columns` wide, one normal per station.
  void strip(const std::vector<Vector3>& railA, const std::vector<Vector3>& railB, const std::vector<Vector3>& n,
             const std::vector<float>& v, float uA, float uB, int columns = 1) {
    const int first = static_cast<int>(vertices.size()), across = columns + 1;
    for (std::size_t i = 0; i < railA.size(); ++i)
      for (int k = 0; k <= columns; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(columns);
        add(Vector3::lerpUnclamped(railA[i], railB[i], t), n[i], {uA + (uB - uA) * t, v[i]});
      }
    for (std::size_t i = 0; i + 1 < railA.size(); ++i)
      for (int k = 0; k < columns; ++k) {
        int a = first + static_cast<int>(i) * across + k, b = a + 1, c = a + across + 1, d = a + across;
        Vector3 outward = (n[i] + n[i + 1]) * 0.5f;
        triangle(a, b, c, outward);
        triangle(a, c, d, outward);
      }
  }
};

}  // namespace

const std::vector<RoadMesh>& All() { return table(); }

const RoadShape* Find(const std::string& path) {
  for (const RoadMesh& m : table())
    if (m.path == path) return &m.shape;
  return nullptr;
}

const RoadShape* ShapeOf(const engine::Mesh* mesh) {
  if (!mesh) return nullptr;
  for (const RoadMesh& m : table())
    if (engine::AssetTable::findByPath(m.path).get() == mesh) return &m.shape;
  return nullptr;
}

Frame FrameAt(const RoadShape& shape, float s) {
  const float L = shape.length;
  const float t = L > 0 ? std::clamp(s / L, 0.0f, 1.0f) : 0.0f;
  Frame f;
  float yaw = 0;  // radians, + to the right
  if (shape.radius == 0) {
    f.position = {0, 0, t * L};
  } else {
    const float r = std::fabs(shape.radius), turn = shape.radius > 0 ? 1.0f : -1.0f;
    const float phi = t * L / r;
    f.position = {turn * r * (1 - std::cos(phi)), 0, r * std::sin(phi)};
    yaw = turn * phi;
  }
  // Eased rise: flat where the piece meets its neighbours. The bank grows the same way, to its largest in
  // the middle; it turns the road about its inner edge, which stays at the rise's height, so the grass
  // never covers the road.
  const float bankMax = shape.bankDeg * kPi / 180.0f;
  const float bank = bankMax * std::sin(kPi * t);
  const float half = kRoadWidth * 0.5f;
  f.position.y = shape.rise * (1 - std::cos(kPi * t)) * 0.5f + half * std::sin(bank);
  const float slope = L > 0 ? (shape.rise * std::sin(kPi * t) / 2 + half * std::cos(bank) * bankMax * std::cos(kPi * t)) * kPi / L
                            : 0.0f;
  const Vector3 heading{std::sin(yaw), 0, std::cos(yaw)};
  const Vector3 across{std::cos(yaw), 0, -std::sin(yaw)};
  f.forward = (heading + Vector3::up() * slope).normalized();
  // The outer side goes up: the left edge on a right turn.
  const float turn = shape.radius > 0 ? 1.0f : -1.0f;
  Vector3 right = across * std::cos(bank) - Vector3::up() * (turn * std::sin(bank));
  f.right = (right - f.forward * Vector3::dot(right, f.forward)).normalized();
  f.up = Vector3::cross(f.forward, f.right);
  return f;
}

Pose ExitPose(const RoadShape& shape) {
  Frame f = FrameAt(shape, shape.length);
  float yawDeg = 0;
  if (shape.radius != 0) yawDeg = shape.length / shape.radius * 180.0f / kPi;
  return {f.position, engine::Quaternion::euler(0, yawDeg, 0)};
}

std::shared_ptr<engine::Mesh> Build(const RoadShape& shape, const std::string& name) {
  const bool swept = shape.radius != 0 || shape.rise != 0 || shape.bankDeg != 0;
  const float step = shape.bankDeg != 0 ? kBankSegmentLength : kSegmentLength;
  const int segments = swept ? std::max(1, static_cast<int>(std::ceil(shape.length / step))) : 1;
  const int columns = shape.bankDeg != 0 ? kBankColumns : 1;
  const float half = kRoadWidth * 0.5f;
  std::vector<Vector3> topL, topR, botL, botR, up, down, left, right;
  std::vector<float> v;
  for (int i = 0; i <= segments; ++i) {
    const float s = shape.length * static_cast<float>(i) / static_cast<float>(segments);
    Frame f = FrameAt(shape, s);
    Vector3 tl = f.position - f.right * half, tr = f.position + f.right * half;
    topL.push_back(tl);
    topR.push_back(tr);
    botL.push_back(tl - f.up * kRoadThickness);
    botR.push_back(tr - f.up * kRoadThickness);
    up.push_back(f.up);
    down.push_back(-f.up);
    left.push_back(-f.right);
    right.push_back(f.right);
    v.push_back(s / kRoadWidth);
  }
  Builder b;
  b.strip(topL, topR, up, v, 0, 1, columns);
  b.strip(botL, botR, down, v, 0, 1, columns);
  b.strip(topL, botL, left, v, 0, kRoadThickness / kRoadWidth);
  b.strip(topR, botR, right, v, 0, kRoadThickness / kRoadWidth);
  auto mesh = engine::Mesh::create(name);
  mesh->setVertices(std::move(b.vertices));
  mesh->setNormals(std::move(b.normals));
  mesh->setUv(std::move(b.uvs));
  mesh->setTriangles(std::move(b.triangles));
  mesh->recalculateTangents();
  return mesh;
}

void Register() {
  for (const RoadMesh& m : table()) {
    auto slash = m.path.find_last_of('/');
    engine::AssetTable::add(m.path, "", Build(m.shape, m.path.substr(slash + 1)));
  }
}

}  // namespace TrackMeshes
