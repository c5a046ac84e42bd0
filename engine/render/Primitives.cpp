/*
 * Each shape fills a local Builder with vertices and triangles, then turns it into a new Mesh at
 * the end. Vertices are shared where the surface runs on smoothly, as around the cylinder's side;
 * faces that meet at an edge get their own, so each keeps its own normal. Every triangle comes
 * with an outward direction that decides its winding, so the shapes need not order its corners
 * themselves.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine::primitives {

namespace {

// The per-vertex lists grow together in add(), which keeps them equal in length. finish() moves
// them out, so a builder serves for one mesh.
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
  // The winding follows from the outward normal, so no face can come out inside out.
  void triangle(int a, int b, int c, Vector3 outward) {
    Vector3 f = Vector3::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // Swapping two corners reverses the cross product, so mirrored faces such as the two caps can
    // pass their corners in the same order.
    if (Vector3::dot(f, outward) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }
  // Corners in order around the face.
  void quad(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 n) {
    int a = add(p0, n, {0, 0}), b = add(p1, n, {1, 0}), c = add(p2, n, {1, 1}), d = add(p3, n, {0, 1});
    triangle(a, b, c, n);
    triangle(a, c, d, n);
  }
  std::shared_ptr<Mesh> finish(const char* name) {
    auto m = Mesh::create(name);
    // Vertices go in before the triangles because setTriangles() refuses indices outside them.
    // Tangents come last, once normals, UVs and triangles are set.
    m->setVertices(std::move(vertices));
    m->setNormals(std::move(normals));
    m->setUv(std::move(uvs));
    m->setTriangles(std::move(triangles));
    m->recalculateTangents();
    return m;
  }
};

int clampSegments(int n, int lo) { return std::clamp(n, lo, kMaxSegments); }

}  // namespace

std::shared_ptr<Mesh> box(Vector3 size) {
  Builder b;
  Vector3 h = size * 0.5f;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      Vector3 n = axes[axis] * sign;
      // The other two axes span the face. For size {2, 1, 4}, axis 0 and sign 1, the centre is (1,
      // 0, 0) and the corners are (1, ±0.5, ±2).
      Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      Vector3 c = Vector3::scale(n, h);
      Vector3 du = Vector3::scale(u, h), dv = Vector3::scale(v, h);
      b.quad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
    }
  return b.finish("Box");
}

std::shared_ptr<Mesh> plane(Vector2 size, int segments) {
  Builder b;
  int n = clampSegments(segments, 1);
  const Vector3 up{0, 1, 0};
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      float u = static_cast<float>(x) / n, v = static_cast<float>(z) / n;
      b.add({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, up, {u, v});
    }
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // A row holds n + 1 vertices, so i + n + 1 is the next one along Z. With n = 3, the cell at
      // x = 1, z = 1 uses 5, 9, 10 and 6.
      int i = z * (n + 1) + x;
      b.triangle(i, i + n + 1, i + n + 2, up);
      b.triangle(i, i + n + 2, i + 1, up);
    }
  return b.finish("Plane");
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
  Builder b;
  int n = clampSegments(segments, kMinSegments);
  float h = height * 0.5f;
  auto around = [&](int i) {
    float a = 2.0f * math::kPi * static_cast<float>(i) / n;
    return Vector3{std::sin(a), 0, std::cos(a)};
  };
  // Side: the seam is doubled so the UVs wrap.
  for (int i = 0; i <= n; ++i) {
    Vector3 d = around(i);
    float u = static_cast<float>(i) / n;
    b.add(d * radius + Vector3{0, -h, 0}, d, {u, 0});
    b.add(d * radius + Vector3{0, h, 0}, d, {u, 1});
  }
  for (int i = 0; i < n; ++i) {
    int a = 2 * i;
    // The two radial directions add up to one through the middle of the strip. With two segments
    // they would cancel out; the minimum of three prevents that.
    Vector3 out = around(i) + around(i + 1);
    b.triangle(a, a + 1, a + 3, out);
    b.triangle(a, a + 3, a + 2, out);
  }
  for (float sign : {1.0f, -1.0f}) {
    Vector3 normal{0, sign, 0};
    int centre = b.add({0, sign * h, 0}, normal, {0.5f, 0.5f});
    int first = static_cast<int>(b.vertices.size());
    for (int i = 0; i < n; ++i) {
      Vector3 d = around(i);
      b.add(d * radius + Vector3{0, sign * h, 0}, normal, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
    }
    // The modulo joins the last rim vertex to the first. The caps need no doubled seam, as their
    // UVs follow from the position.
    for (int i = 0; i < n; ++i) b.triangle(centre, first + i, first + (i + 1) % n, normal);
  }
  return b.finish("Cylinder");
}

std::shared_ptr<Mesh> sphere(float radius, int segments, int rings) {
  Builder b;
  int n = clampSegments(segments, kMinSegments);
  int r = std::clamp(rings, 2, kMaxSegments);
  for (int j = 0; j <= r; ++j) {
    float polar = math::kPi * static_cast<float>(j) / r;  // 0 at the top
    for (int i = 0; i <= n; ++i) {
      float a = 2.0f * math::kPi * static_cast<float>(i) / n;
      Vector3 d{std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a)};
      b.add(d * radius, d, {static_cast<float>(i) / n, 1.0f - static_cast<float>(j) / r});
    }
  }
  for (int j = 0; j < r; ++j)
    for (int i = 0; i < n; ++i) {
      int a = j * (n + 1) + i, c = a + n + 1;
      Vector3 out = b.normals[a] + b.normals[a + 1] + b.normals[c] + b.normals[c + 1];
      if (j > 0) b.triangle(a, a + 1, c + 1, out);      // the top ring's first triangle would be a point
      if (j < r - 1) b.triangle(a, c + 1, c, out);      // as would the bottom ring's second
    }
  return b.finish("Sphere");
}

std::shared_ptr<Mesh> wedge(Vector3 size) {
  Builder b;
  Vector3 h = size * 0.5f;
  Vector3 lowL{-h.x, -h.y, -h.z}, lowR{h.x, -h.y, -h.z};
  Vector3 backL{-h.x, -h.y, h.z}, backR{h.x, -h.y, h.z};
  Vector3 topL{-h.x, h.y, h.z}, topR{h.x, h.y, h.z};
  b.quad(lowL, lowR, backR, backL, {0, -1, 0});
  b.quad(backL, backR, topR, topL, {0, 0, 1});
  // The slope runs along (0, size.y, size.z); this normal is perpendicular to it, since size.z *
  // size.y - size.y * size.z = 0, and points up and towards -Z.
  b.quad(lowL, lowR, topR, topL, Vector3{0, size.z, -size.y}.normalized());
  for (float sign : {1.0f, -1.0f}) {
    Vector3 n{sign, 0, 0};
    Vector3 x{sign * h.x, 0, 0};
    int a = b.add(x + Vector3{0, -h.y, -h.z}, n, {0, 0});
    int c = b.add(x + Vector3{0, -h.y, h.z}, n, {1, 0});
    int d = b.add(x + Vector3{0, h.y, h.z}, n, {1, 1});
    b.triangle(a, c, d, n);
  }
  return b.finish("Wedge");
}

}  // namespace engine::primitives
