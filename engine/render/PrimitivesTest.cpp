/*
 * Checks the generated solids by geometry rather than by stored vertex lists: bounds, surface
 * area, unit normals, and the direction each triangle faces. The facing test takes the vector from
 * a point inside the solid to the triangle's centre, which works because the solids are convex.
 * The plane has no inside, so its own test checks that its triangles face +Y.
 */
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace engine {
namespace {

struct Shape {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  Vector3 size;    // of the bounds
  Vector3 inside;  // a point inside the solid
};

TEST(PrimitivesTest, SolidsAreClosedOutwardFacingAndSized) {
  // The wedge's centre lies on its slope, where the facing test would give 0. Its inside point is
  // therefore lower and further back: at z = 1.5 the slope is at y = 0.25, the point at -0.25.
  const Shape shapes[] = {
      {"box", [] { return primitives::box({2, 1, 4}); }, {2, 1, 4}, {}},
      {"cylinder", [] { return primitives::cylinder(0.5f, 2, 16); }, {1, 2, 1}, {}},
      {"sphere", [] { return primitives::sphere(1, 16, 8); }, {2, 2, 2}, {}},
      {"wedge", [] { return primitives::wedge({4, 1, 6}); }, {4, 1, 6}, {0, -0.25f, 1.5f}},
  };
  for (const Shape& s : shapes) {
    auto m = s.make();
    std::string why;
    EXPECT_TRUE(m->validate(&why)) << s.name << ": " << why;
    // validate() accepts empty per-vertex lists, so the sizes are compared here as well.
    EXPECT_EQ(m->normals().size(), m->vertices().size()) << s.name;
    EXPECT_EQ(m->uv().size(), m->vertices().size()) << s.name;
    EXPECT_EQ(m->tangents().size(), m->vertices().size()) << s.name;
    Vector3 size = m->bounds().size();
    EXPECT_NEAR(size.x, s.size.x, 1e-4f) << s.name;
    EXPECT_NEAR(size.y, s.size.y, 1e-4f) << s.name;
    EXPECT_NEAR(size.z, s.size.z, 1e-4f) << s.name;
    auto tris = m->triangles();
    ASSERT_GT(tris.size(), 0u) << s.name;
    float area = 0;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
      Vector3 a = m->vertices()[tris[i]], b = m->vertices()[tris[i + 1]], c = m->vertices()[tris[i + 2]];
      Vector3 f = Vector3::cross(b - a, c - a);  // the front side, clockwise seen from it
      area += f.magnitude() * 0.5f;
      // Convex solids: every face looks away from the inside, and its vertex normals agree.
      EXPECT_GT(Vector3::dot(f, (a + b + c) * (1.0f / 3) - s.inside), 0) << s.name << " triangle " << i / 3;
      EXPECT_GT(Vector3::dot(f, m->normals()[tris[i]]), 0) << s.name << " triangle " << i / 3;
    }
    for (const Vector3& n : m->normals()) EXPECT_NEAR(n.magnitude(), 1, 1e-4f) << s.name;
    if (std::string(s.name) == "box") EXPECT_NEAR(area, 2 * (2 * 1 + 2 * 4 + 1 * 4), 1e-3f);
    // Bottom, back, slope and the two side triangles together; the slope is 4 wide and sqrt(1 * 1
    // + 6 * 6) long.
    if (std::string(s.name) == "wedge") EXPECT_NEAR(area, 4 * 6 + 4 * 1 + 4 * std::sqrt(37.0f) + 6 * 1, 1e-3f);
  }
}

TEST(PrimitivesTest, PlaneFacesUpAndSplitsIntoSegments) {
  auto m = primitives::plane({10, 4}, 3);
  // Three segments give 4 * 4 shared vertices and 3 * 3 * 2 triangles.
  EXPECT_EQ(m->vertexCount(), 16);
  EXPECT_EQ(m->triangleCount(), 18);
  auto tris = m->triangles();
  for (std::size_t i = 0; i < tris.size(); i += 3) {
    Vector3 a = m->vertices()[tris[i]], b = m->vertices()[tris[i + 1]], c = m->vertices()[tris[i + 2]];
    EXPECT_GT(Vector3::cross(b - a, c - a).y, 0);
  }
  EXPECT_EQ(m->bounds().size(), Vector3(10, 0, 4));
  // Out-of-range detail is clamped rather than refused.
  EXPECT_EQ(primitives::cylinder(1, 1, 1)->vertexCount(), primitives::cylinder(1, 1, 3)->vertexCount());
}

}  // namespace
}  // namespace engine
