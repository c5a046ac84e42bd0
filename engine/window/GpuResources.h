#pragma once
// GPU copies of meshes and textures, remade only when the asset's version grows; copies of assets that
// are gone are dropped at the end of the frame. Internal to engine/window.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/window/Gl.h"
#include "engine/window/SceneRenderer.h"

namespace engine {


class GpuResources {
 public:
  struct SubMeshRange {
    GLenum mode = GL_TRIANGLES;
    GLint first = 0;  // in indices
    GLsizei count = 0;
  };
  struct MeshCopy {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    std::vector<SubMeshRange> subMeshes;
    std::weak_ptr<const void> life;
  };
  // One vertex as the programs read it.
  struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
  };

  GpuResources();
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  // The mesh's copy; nullptr for a mesh that fails validate(), with one warning per mesh.
  const MeshCopy* mesh(const Mesh& mesh);
  // A texture name for sampling; a 1x1 white one without a texture.
  GLuint texture(const Texture* texture);
  GLuint white() const { return white_; }
  // Vertices of the caller's own (terrains, particles) uploaded into a buffer it keeps.
  void upload(GLuint vbo, const void* data, std::size_t bytes, GLenum usage);
  static void bindVertexLayout();

  FrameCost& stats() { return stats_; }
  void beginFrame() { stats_ = {}; }
  void endFrame();

 private:
  struct TextureCopy {
    GLuint name = 0;
    std::uint64_t version = 0;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Repeat;
    std::weak_ptr<const void> life;
  };
  void fill(MeshCopy& copy, const Mesh& mesh);
  static void applySampler(const TextureCopy& t);

  std::unordered_map<int, MeshCopy> meshes_;      // by instance id
  std::unordered_map<int, TextureCopy> textures_;  // by instance id
  std::unordered_map<int, std::uint64_t> refused_;  // invalid meshes, with the version refused
  std::unordered_set<int> warned_;
  GLuint white_ = 0;
  FrameCost stats_;
};

}  // namespace engine
