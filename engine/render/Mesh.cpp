#include "engine/render/Mesh.h"

#include "engine/base/Error.h"

namespace engine {

std::shared_ptr<Mesh> Mesh::copy() const {
  auto m = std::make_shared<Mesh>(name());
  m->vertices_ = vertices_;
  m->normals_ = normals_;
  m->tangents_ = tangents_;
  m->colors_ = colors_;
  for (int i = 0; i < kUvChannels; ++i) m->uv_[i] = uv_[i];
  m->subMeshes_ = subMeshes_;
  m->bounds_ = bounds_;
  m->dynamic_ = dynamic_;
  return m;
}

void Mesh::setVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  recalculateBounds();
  ++version_;
}

void Mesh::setColors32(const std::vector<Color32>& c) {
  colors_.resize(c.size());
  for (std::size_t i = 0; i < c.size(); ++i) colors_[i] = c[i].toColor();
}

const std::vector<Vector2>& Mesh::uv(int channel) const {
  static const std::vector<Vector2> empty;
  return channel >= 0 && channel < kUvChannels ? uv_[channel] : empty;
}

void Mesh::setUv(std::vector<Vector2> uv, int channel) {
  if (channel < 0 || channel >= kUvChannels) return;
  uv_[channel] = std::move(uv);
}

void Mesh::setSubMeshCount(int count) { subMeshes_.resize(static_cast<std::size_t>(std::max(1, count))); }

void Mesh::checkIndices(const std::vector<int>& idx) const {
  const int n = vertexCount();
  for (int i : idx)
    if (i < 0 || i >= n)
      throw GameError("mesh " + name() + ": index " + std::to_string(i) + " outside its " + std::to_string(n) +
                      " vertices");
}

void Mesh::setTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds) {
  if (triangles.size() % 3 != 0) throw GameError("mesh " + name() + ": triangle list not a multiple of 3");
  setIndices(std::move(triangles), MeshTopology::Triangles, subMesh, calculateBounds);
}

void Mesh::setIndices(std::vector<int> indices, MeshTopology topology, int subMesh, bool calculateBounds) {
  if (subMesh < 0) throw GameError("mesh " + name() + ": sub-mesh index below 0");
  checkIndices(indices);
  if (static_cast<std::size_t>(subMesh) >= subMeshes_.size()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  subMeshes_[subMesh].indices = std::move(indices);
  subMeshes_[subMesh].topology = topology;
  if (calculateBounds) recalculateBounds();
  ++version_;
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> out;
  for (auto& s : subMeshes_)
    if (s.topology == MeshTopology::Triangles) out.insert(out.end(), s.indices.begin(), s.indices.end());
  return out;
}

const std::vector<int>& Mesh::indices(int subMesh) const {
  static const std::vector<int> empty;
  auto* s = checkedAt(subMeshes_, subMesh);
  return s ? s->indices : empty;
}

MeshTopology Mesh::topology(int subMesh) const {
  auto* s = checkedAt(subMeshes_, subMesh);
  return s ? s->topology : MeshTopology::Triangles;
}

int Mesh::triangleCount() const {
  std::size_t n = 0;
  for (auto& s : subMeshes_)
    if (s.topology == MeshTopology::Triangles) n += s.indices.size() / 3;
  return static_cast<int>(n);
}

void Mesh::recalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (auto& v : vertices_) {
    lo = Vector3::min(lo, v);
    hi = Vector3::max(hi, v);
  }
  bounds_.setMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  for (auto& s : subMeshes_) {
    if (s.topology != MeshTopology::Triangles) continue;
    for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
      const int a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
      // Clockwise winding seen from the front, as the left-handed axes make it.
      const Vector3 f = Vector3::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      n[a] += f;
      n[b] += f;
      n[c] += f;
    }
  }
  for (auto& v : n) v = v.normalized();
  normals_ = std::move(n);
  ++version_;
}

void Mesh::recalculateTangents() {
  const auto& uv0 = uv_[0];
  if (uv0.size() != vertices_.size() || normals_.size() != vertices_.size()) {
    tangents_.assign(vertices_.size(), Vector4{1, 0, 0, 1});
    return;
  }
  std::vector<Vector3> t(vertices_.size()), b(vertices_.size());
  for (auto& s : subMeshes_) {
    if (s.topology != MeshTopology::Triangles) continue;
    for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
      const int i0 = s.indices[i], i1 = s.indices[i + 1], i2 = s.indices[i + 2];
      const Vector3 e1 = vertices_[i1] - vertices_[i0], e2 = vertices_[i2] - vertices_[i0];
      const Vector2 d1 = uv0[i1] - uv0[i0], d2 = uv0[i2] - uv0[i0];
      const float det = d1.x * d2.y - d2.x * d1.y;
      if (std::fabs(det) < 1e-12f) continue;
      const float r = 1.0f / det;
      const Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r, tdir = (e2 * d1.x - e1 * d2.x) * r;
      for (int k : {i0, i1, i2}) {
        t[k] += sdir;
        b[k] += tdir;
      }
    }
  }
  tangents_.resize(vertices_.size());
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const Vector3 n = normals_[i];
    Vector3 tt = (t[i] - n * Vector3::dot(n, t[i])).normalized();
    if (tt.sqrMagnitude() == 0) tt = Vector3::right();
    const float w = Vector3::dot(Vector3::cross(n, tt), b[i]) < 0 ? -1.0f : 1.0f;
    tangents_[i] = Vector4(tt, w);
  }
  ++version_;
}

void Mesh::clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  for (auto& u : uv_) u.clear();
  subMeshes_.assign(1, SubMesh{});
  bounds_ = Bounds{};
  ++version_;
}

bool Mesh::validate(std::string* reason) const {
  const std::size_t n = vertices_.size();
  auto bad = [&](const char* what, std::size_t got) {
    if (reason) *reason = std::string(what) + " has " + std::to_string(got) + " entries for " + std::to_string(n) + " vertices";
    return false;
  };
  if (!normals_.empty() && normals_.size() != n) return bad("normals", normals_.size());
  if (!tangents_.empty() && tangents_.size() != n) return bad("tangents", tangents_.size());
  if (!colors_.empty() && colors_.size() != n) return bad("colors", colors_.size());
  for (auto& u : uv_)
    if (!u.empty() && u.size() != n) return bad("uv", u.size());
  // Fewer vertices written after the indices leave indices pointing past the end.
  for (auto& s : subMeshes_)
    for (int i : s.indices)
      if (i < 0 || static_cast<std::size_t>(i) >= n) {
        if (reason) *reason = "index " + std::to_string(i) + " outside " + std::to_string(n) + " vertices";
        return false;
      }
  return true;
}

Bounds transformBounds(const Bounds& local, const Matrix4x4& m) {
  const Vector3 lo = local.min(), hi = local.max();
  Bounds out(m.multiplyPoint3x4(lo), Vector3::zero());
  for (int i = 1; i < 8; ++i) {
    const Vector3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    out.encapsulate(m.multiplyPoint3x4(c));
  }
  return out;
}

}  // namespace engine
