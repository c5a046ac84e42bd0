/*
 * Keeps GL copies of the engine's meshes and textures, made on first use and found again by
 * instance id. Each copy records the version it was filled from, so mesh() and texture() upload
 * only when the source has changed. It also holds the source's life token, by which endFrame()
 * finds and deletes copies whose source is gone. Construction, use and destruction all need the GL
 * context to be current.
 */
#include "engine/window/GpuResources.h"

#include <algorithm>
#include <cstddef>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Rounds to the nearest step after clamping: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(math::clamp01(v) * 255.0f + 0.5f); }

GLenum glMode(MeshTopology t) {
  switch (t) {
    case MeshTopology::Lines: return GL_LINES;
    case MeshTopology::LineStrip: return GL_LINE_STRIP;
    case MeshTopology::Points: return GL_POINTS;
    // Quads also land here, because fill() has turned them into triangles.
    default: return GL_TRIANGLES;
  }
}
}  // namespace

GpuResources::GpuResources() {
  // One white pixel stands in where there is no 2D texture, so a shader that multiplies by its
  // texture leaves the colour unchanged.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuResources::~GpuResources() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
  glDeleteTextures(1, &white_);
}

// Records the layout in the bound vertex array, together with the buffer bound to GL_ARRAY_BUFFER,
// so both must be bound before the call. Locations 0 to 3 are position, normal, uv and colour, and
// shaders must use the same numbers. Colour bytes are normalised, so 255 reads as 1.0.
void GpuResources::bindVertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// Replaces the buffer's whole store, so the size may differ from the last upload. The buffer stays
// bound to GL_ARRAY_BUFFER.
void GpuResources::upload(GLuint vbo, const void* data, std::size_t bytes, GLenum usage) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
  stats_.bytesUploaded += bytes;
}

// Returns null for a mesh that fails validation. The pointer refers to an entry that endFrame()
// may erase, so fetch it again each frame.
const GpuResources::MeshCopy* GpuResources::mesh(const Mesh& mesh) {
  const int id = mesh.instanceId();
  // A refused version is remembered so that an invalid mesh is not validated again on every draw;
  // a new version gets another try.
  if (auto r = refused_.find(id); r != refused_.end()) {
    if (r->second == mesh.version()) return nullptr;
    refused_.erase(r);
  }
  auto it = meshes_.find(id);
  if (it != meshes_.end() && it->second.version == mesh.version()) return &it->second;
  std::string reason;
  if (!mesh.validate(&reason)) {
    // Warns once per mesh id, even if later versions are refused too.
    if (warned_.insert(id).second) Log::warning("Mesh \"" + mesh.name() + "\" is not drawn: " + reason);
    refused_[id] = mesh.version();
    return nullptr;
  }
  // The GL objects are made once per mesh, and later versions refill the same buffers. The index
  // buffer is bound while the vertex array is, which makes it part of that array's state.
  if (it == meshes_.end()) {
    MeshCopy fresh;
    glGenVertexArrays(1, &fresh.vao);
    glGenBuffers(1, &fresh.vbo);
    glGenBuffers(1, &fresh.ibo);
    glBindVertexArray(fresh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, fresh.vbo);
    bindVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh.ibo);
    glBindVertexArray(0);
    it = meshes_.emplace(id, std::move(fresh)).first;
  }
  fill(it->second, mesh);
  return &it->second;
}

void GpuResources::fill(MeshCopy& copy, const Mesh& mesh) {
  copy.version = mesh.version();
  copy.life = mesh.lifeToken();
  const auto& positions = mesh.vertices();
  // A mesh without normals is lit with ones worked out here; the mesh itself is left as it is.
  std::vector<Vector3> computed;
  const std::vector<Vector3>* normals = &mesh.normals();
  // Taken when normals are absent or their count does not match. `computed` lives outside the
  // block because `normals` points to it until the vertices are built.
  if (normals->size() != positions.size()) {
    auto tmp = mesh.copy();
    tmp->recalculateNormals();
    computed = tmp->normals();
    normals = &computed;
  }
  const auto& uvs = mesh.uv(0);
  const auto& colors = mesh.colors();
  std::vector<Vertex> vertices(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    Vertex& v = vertices[i];
    v.position[0] = positions[i].x;
    v.position[1] = positions[i].y;
    v.position[2] = positions[i].z;
    // Attributes may be shorter than the positions: missing normals point up, missing uvs are zero
    // and missing colours are white.
    const Vector3 n = i < normals->size() ? (*normals)[i] : Vector3::up();
    v.normal[0] = n.x;
    v.normal[1] = n.y;
    v.normal[2] = n.z;
    const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2{};
    v.uv[0] = uv.x;
    v.uv[1] = uv.y;
    const Color c = i < colors.size() ? colors[i] : Color::white();
    v.color[0] = toByte(c.r);
    v.color[1] = toByte(c.g);
    v.color[2] = toByte(c.b);
    v.color[3] = toByte(c.a);
  }
  std::vector<std::uint32_t> indices;
  copy.subMeshes.clear();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& idx = mesh.indices(s);
    SubMeshRange range;
    // Sub-meshes share one index buffer, and first counts indices, not bytes. If the first
    // sub-mesh is a single quad it takes 6 indices, so the second starts at 6.
    range.first = static_cast<GLint>(indices.size());
    range.mode = glMode(mesh.topology(s));
    if (mesh.topology(s) == MeshTopology::Quads) {
      // Each quad becomes two triangles sharing the 0-2 diagonal: corners 4, 5, 6, 7 give 4, 5, 6
      // and 4, 6, 7. One to three leftover indices are dropped.
      for (std::size_t q = 0; q + 3 < idx.size(); q += 4)
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint32_t>(idx[q + k]));
    } else {
      for (int i : idx) indices.push_back(static_cast<std::uint32_t>(i));
    }
    range.count = static_cast<GLsizei>(indices.size()) - range.first;
    copy.subMeshes.push_back(range);
  }
  // Binding the vertex array also brings back its index buffer, which is the one the
  // GL_ELEMENT_ARRAY_BUFFER upload below fills.
  glBindVertexArray(copy.vao);
  upload(copy.vbo, vertices.data(), vertices.size() * sizeof(Vertex), mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  stats_.bytesUploaded += indices.size() * sizeof(std::uint32_t);
  glBindVertexArray(0);
}

// Acts on the texture currently bound to GL_TEXTURE_2D. Point filtering reads only the base level,
// while the other modes read mip levels and so need them to exist. Wrap modes other than Clamp
// repeat.
void GpuResources::applySampler(const TextureCopy& t) {
  const bool point = t.filter == FilterMode::Point;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST
                        : (t.filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST));
  const GLint wrap = t.wrap == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Null and textures that are not 2D give the white pixel, which is returned without being bound.
// Otherwise the copy is left bound on the active texture unit.
GLuint GpuResources::texture(const Texture* texture) {
  const auto* t2d = dynamic_cast<const Texture2D*>(texture);
  if (!t2d) return white_;
  auto [it, fresh] = textures_.try_emplace(t2d->instanceId());
  TextureCopy& copy = it->second;
  if (fresh) glGenTextures(1, &copy.name);
  glBindTexture(GL_TEXTURE_2D, copy.name);
  if (fresh || copy.version != t2d->version()) {
    copy.version = t2d->version();
    copy.life = t2d->lifeToken();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are kept from the bottom, as GL reads them: pixel (0, 0) lands at texture coordinate (0, 0).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2d->width(), t2d->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t2d->pixels32().data());
    // Without mip levels a texture with a mipmapped filter is incomplete and samples as black.
    if (t2d->filterMode != FilterMode::Point) glGenerateMipmap(GL_TEXTURE_2D);
    stats_.bytesUploaded += t2d->pixels32().size() * sizeof(Color32);
    copy.filter = t2d->filterMode;
    copy.wrap = t2d->wrapMode;
    // Filter and wrap are compared separately from the version, so changing only them sets the
    // sampler without sending the pixels again.
    applySampler(copy);
  } else if (copy.filter != t2d->filterMode || copy.wrap != t2d->wrapMode) {
    // Mip levels exist only for a filtered upload; a change from point filtering uploads again.
    if (copy.filter == FilterMode::Point && t2d->filterMode != FilterMode::Point) glGenerateMipmap(GL_TEXTURE_2D);
    copy.filter = t2d->filterMode;
    copy.wrap = t2d->wrapMode;
    applySampler(copy);
  }
  return copy.name;
}

// Call it after the frame's drawing, as it deletes copies whose source object no longer exists.
// erase() returns the next entry, so the loops advance only when nothing was removed.
void GpuResources::endFrame() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.life.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.life.expired()) {
      glDeleteTextures(1, &it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
