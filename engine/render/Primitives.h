#pragma once
// Meshes of simple solids, centred on the origin, with normals, tangents and UVs (0..1 over each face);
// front faces are clockwise seen from outside, as everywhere in the engine. Each call makes a new mesh.
#include <memory>

#include "engine/base/Math.h"
#include "engine/render/Mesh.h"

namespace engine::primitives {

inline constexpr int kMinSegments = 3;
inline constexpr int kMaxSegments = 256;

// Six faces of four vertices each.
std::shared_ptr<Mesh> box(Vector3 size = {1, 1, 1});
// Facing +Y, size along X and Z, split into segments × segments quads.
std::shared_ptr<Mesh> plane(Vector2 size = {1, 1}, int segments = 1);
// Along Y, with both caps.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Rings from pole to pole, segments around.
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A ramp: its slope rises along +Z from the bottom at -Z to the top at +Z, with a vertical back at +Z.
std::shared_ptr<Mesh> wedge(Vector3 size = {1, 1, 1});

}  // namespace engine::primitives
