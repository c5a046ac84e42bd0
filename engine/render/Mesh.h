#pragma once
// Meshes: vertices with normals, tangents, colours and UVs, index lists split into sub-meshes with
// their topology, and bounds. A mesh is a shared asset (std::shared_ptr); copy() gives an independent
// one, as a mesh filter does the first time an object asks for its own mesh.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine {

enum class MeshTopology { Triangles, Quads, Lines, LineStrip, Points };

struct SubMesh {
  std::vector<int> indices;
  MeshTopology topology = MeshTopology::Triangles;
};

class Mesh : public Object {
 public:
  static constexpr int kUvChannels = 4;

  explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) { subMeshes_.resize(1); }
  static std::shared_ptr<Mesh> create(std::string name = "Mesh") { return std::make_shared<Mesh>(std::move(name)); }
  std::shared_ptr<Mesh> copy() const;

  // Writing the vertices recomputes the bounds. The other per-vertex lists may be empty or must match
  // the vertex count when the mesh is used; a mismatch is kept and reported by validate().
  const std::vector<Vector3>& vertices() const { return vertices_; }
  void setVertices(std::vector<Vector3> v);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& normals() const { return normals_; }
  void setNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++version_;
  }
  const std::vector<Vector4>& tangents() const { return tangents_; }
  void setTangents(std::vector<Vector4> t) {
    tangents_ = std::move(t);
    ++version_;
  }
  const std::vector<Color>& colors() const { return colors_; }
  void setColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version_;
  }
  void setColors32(const std::vector<Color32>& c);
  // Channel 0..3; others read empty and write nothing.
  const std::vector<Vector2>& uv(int channel = 0) const;
  void setUv(std::vector<Vector2> uv, int channel = 0);

  // Sub-meshes. Indices outside the vertices are refused (GameError), as is a sub-mesh index below 0;
  // setting sub-mesh n grows the list to n + 1.
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void setSubMeshCount(int count);
  void setTriangles(std::vector<int> triangles, int subMesh = 0, bool calculateBounds = true);
  void setIndices(std::vector<int> indices, MeshTopology topology, int subMesh = 0, bool calculateBounds = true);
  // All triangle sub-meshes joined (the mesh's whole triangle list) / one sub-mesh's indices.
  std::vector<int> triangles() const;
  const std::vector<int>& indices(int subMesh) const;  // empty outside the range
  MeshTopology topology(int subMesh) const;
  int triangleCount() const;  // over the triangle sub-meshes

  Bounds bounds() const { return bounds_; }
  void setBounds(Bounds b) { bounds_ = b; }  // holds until the next vertex or index write
  void recalculateBounds();
  void recalculateNormals();
  void recalculateTangents();

  // Drops vertices and indices (sub-mesh count back to 1).
  void clear();
  void markDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }
  // Grows at every write; lets a renderer notice changes.
  std::uint64_t version() const { return version_; }
  // False, with the reason, when a per-vertex list does not match the vertex count or an index lies
  // outside the vertices.
  bool validate(std::string* reason = nullptr) const;

 private:
  void checkIndices(const std::vector<int>& idx) const;
  std::vector<Vector3> vertices_, normals_;
  std::vector<Vector4> tangents_;
  std::vector<Color> colors_;
  std::vector<Vector2> uv_[kUvChannels];
  std::vector<SubMesh> subMeshes_;
  Bounds bounds_;
  bool dynamic_ = false;
  std::uint64_t version_ = 0;
};

// Bounds of a local box after a transform: the box around its eight transformed corners.
Bounds transformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace engine
