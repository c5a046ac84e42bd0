/*
 * Draws one frame of the world into an off-screen image with OpenGL, then copies that image,
 * blurred on request, to the window. For each enabled camera in depth order it first fills the
 * shadow map, then runs the passes in a fixed order: terrains, opaque meshes, decals, blended
 * meshes, particles, highlights. The passes share the scene image, the shadow fields and the GL
 * state, so each relies on what the one before it left bound or enabled. Mesh and texture copies
 * come from the shared GPU resources, while terrain copies are kept here until their data is gone.
 * The GL context must be current from construction to destruction.
 */
#include "engine/window/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/render/Effects.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/window/GpuResources.h"
#include "engine/window/ParticleSimulator.h"
#include "engine/window/Shaders.h"

namespace engine {

namespace {

constexpr int kTransparentQueue = 3000;  // and above: blended, back to front
constexpr int kMaxTerrainGrid = 257;     // vertices per side drawn, whatever the height map's size

// A linked program with its uniform locations remembered by name, so GL is asked once per name.
struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  // A name the linked program doesn't use gives -1, which is cached like any other result. GL
  // ignores writes to location -1, so callers can set a uniform without checking that it exists.
  GLint at(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
};

// Throws when the program fails to build, with the build log in the message, so a Program returned
// from here has a non-zero id.
Program makeProgram(const char* vs, const char* fs, const char* what) {
  std::string error;
  Program p;
  p.id = gl::buildProgram(vs, fs, &error);
  if (!p.id) throw std::runtime_error(std::string("the ") + what + " program does not build: " + error);
  return p;
}

// The 3x3 normal matrix (inverse transpose of the upper left), column-major.
std::array<float, 9> normalMatrix(const Matrix4x4& model) {
  // Normals need the inverse transpose to stay perpendicular to a surface under uneven scale: a
  // model scaled by (2, 1, 1) scales its normals by (0.5, 1, 1). The model must be invertible.
  const Matrix4x4 it = model.inverse().transpose();
  return {it.m[0][0], it.m[0][1], it.m[0][2], it.m[1][0], it.m[1][1], it.m[1][2], it.m[2][0], it.m[2][1], it.m[2][2]};
}

// The points where n.p + d is zero; the positive side is the inside of the frustum.
struct Plane {
  Vector3 n;
  float d;
};

// The six planes of a view-projection (points inside have n.p + d >= 0).
std::array<Plane, 6> frustumPlanes(const Matrix4x4& vp) {
  // A point is inside the clip volume when -w <= x, y, z <= w. With clip x = r0.p and w = r3.p,
  // the left limit becomes (r3 + r0).p >= 0 and the right one (r3 - r0).p >= 0; y and z follow in
  // the same way.
  auto row = [&](int r) { return Vector4{vp.get(r, 0), vp.get(r, 1), vp.get(r, 2), vp.get(r, 3)}; };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto make = [](Vector4 v) {
    // Dividing by the normal's length makes d a distance in world units. The floor keeps a
    // zero-length normal from dividing by zero.
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Plane{Vector3{v.x, v.y, v.z} / std::max(len, 1e-12f), v.w / std::max(len, 1e-12f)};
  };
  auto add = [](Vector4 a, Vector4 b) { return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; };
  auto sub = [](Vector4 a, Vector4 b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; };
  return {make(add(r3, r0)), make(sub(r3, r0)), make(add(r3, r1)), make(sub(r3, r1)), make(add(r3, r2)), make(sub(r3, r2))};
}

// Tests a box against the planes one at a time and rejects it only when it lies wholly behind one
// of them. A box near a frustum corner can therefore pass while being out of view, which costs a
// draw but never drops something visible.
bool boundsVisible(const std::array<Plane, 6>& planes, const Bounds& b) {
  for (const Plane& p : planes) {
    // The box's reach along the normal. With n = (1, 0, 0), d = 1, a centre at x = -1.5 and an
    // extent of 0.6, the signed distance is -0.5 and r is 0.6, so the box still pokes through and
    // is kept.
    const float r = std::abs(p.n.x) * b.extents.x + std::abs(p.n.y) * b.extents.y + std::abs(p.n.z) * b.extents.z;
    if (Vector3::dot(p.n, b.center) + p.d < -r) return false;
  }
  return true;
}

// Finds the mesh for either kind of mesh renderer: a skinned one holds its own, a plain one takes
// it from the MeshFilter on the same object. Other renderers, a missing filter and an unset mesh
// give null, and callers skip those. The pointer is borrowed.
const Mesh* meshOf(const Renderer& r) {
  if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&r)) return skinned->sharedMesh().get();
  if (!dynamic_cast<const MeshRenderer*>(&r)) return nullptr;
  const MeshFilter* f = r.gameObject().getComponent<MeshFilter>();
  return f ? f->sharedMesh().get() : nullptr;
}

// One submesh with one material, queued by drawCamera. Its pointers are borrowed and are used only
// within that call.
struct Draw {
  const Renderer* renderer;
  const Mesh* mesh;
  const GpuResources::MeshCopy* copy;
  int subMesh;
  const Material* material;
  Matrix4x4 model;
  float distance;  // from the camera, for the blended queue
};

// The unit box (-0.5..0.5), 36 vertices, for decals.
std::vector<GpuResources::Vertex> unitBox() {
  // The corner orders below give the six faces the same winding. drawDecals depends on it, since
  // it culls one side of the box. Six faces of two triangles make the 36 vertices that it draws.
  const Vector3 c[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                        {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {0, 1, 5, 4}, {3, 7, 6, 2}};
  std::vector<GpuResources::Vertex> out;
  for (auto& f : faces)
    for (int k : {0, 1, 2, 0, 2, 3}) {
      // Zero-initialised, so the attributes other than position hold zeros.
      GpuResources::Vertex v{};
      const Vector3 p = c[f[k]];
      v.position[0] = p.x;
      v.position[1] = p.y;
      v.position[2] = p.z;
      out.push_back(v);
    }
  return out;
}

}  // namespace

// Owns the GL objects of the scene passes and holds the state they pass to one another.
struct SceneRenderer::Impl {
  // Borrowed: the resources must outlive this object.
  GpuResources& gpu;
  ParticleSimulator particles;
  Program lit, depth, decal, flat, blit;
  // scene takes the drawing of every camera. decalTarget is a second framebuffer over the colour
  // texture of scene, and blurA and blurB are the two ends of the blur in composite.
  gl::Target scene, decalTarget, blurA, blurB;
  GLuint shadowFbo = 0, shadowMap = 0;
  // Has no attributes: composite draws three vertices that carry no data, but a core profile still
  // wants a vertex array bound.
  GLuint emptyVao = 0;
  GLuint boxVao = 0, boxVbo = 0;
  GLuint quadVao = 0, quadVbo = 0;  // particles and other dynamic vertices

  // The GPU side of one TerrainData, rebuilt by terrainCopy when the version or the size differs.
  struct TerrainCopy {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::vector<GLuint> splats;  // one RGBA weight texture per four layers
    // Starts at the largest value so that a new entry doesn't match its data's version and gets
    // built on first use.
    std::uint64_t version = ~std::uint64_t{0};
    Vector3 size;
    // Expires with the terrain data; draw then frees the GL objects.
    std::weak_ptr<const void> life;
  };
  // Keyed by the instance id of the terrain data, so terrains that share data share one copy.
  std::unordered_map<int, TerrainCopy> terrains;

  Matrix4x4 shadowMatrix;
  // True only after renderShadowMap has filled the map for the current camera. lightsFor checks it
  // before it marks a light as shadowed.
  bool shadowReady = false;
  // Borrowed from the world's lights and chosen again for each camera.
  const Light* shadowLight = nullptr;

  // Builds the five programs first, so a shader that fails throws before the buffers and the
  // shadow map are made.
  explicit Impl(GpuResources& g) : gpu(g) {
    lit = makeProgram(shaders::kLitVertex, shaders::kLitFragment, "lit");
    depth = makeProgram(shaders::kPositionVertex, shaders::kDepthFragment, "depth");
    decal = makeProgram(shaders::kPositionVertex, shaders::kDecalFragment, "decal");
    flat = makeProgram(shaders::kFlatVertex, shaders::kFlatFragment, "flat");
    blit = makeProgram(shaders::kBlitVertex, shaders::kBlitFragment, "blit");
    glGenVertexArrays(1, &emptyVao);
    auto box = unitBox();
    glGenVertexArrays(1, &boxVao);
    glGenBuffers(1, &boxVbo);
    glBindVertexArray(boxVao);
    glBindBuffer(GL_ARRAY_BUFFER, boxVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(box.size() * sizeof(GpuResources::Vertex)), box.data(),
                 GL_STATIC_DRAW);
    // The vertex array records the buffer bound at this moment, so the box's buffer must be bound
    // before the layout is set. The same holds for the quad buffer below.
    GpuResources::bindVertexLayout();
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    GpuResources::bindVertexLayout();
    glBindVertexArray(0);
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Turns a lookup into a depth comparison, as a shadow sampler expects: the result says how far
    // the reference depth is less than or equal to the stored one. Linear filtering then blends
    // comparison results instead of raw depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // The framebuffer has depth alone. Without a colour attachment, drawing and reading of colour
    // are switched off so that it counts as complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Needs the GL context to be current. GL ignores object name 0, so targets that were never
  // created can be released as well.
  ~Impl() {
    for (Program* p : {&lit, &depth, &decal, &flat, &blit}) glDeleteProgram(p->id);
    for (gl::Target* t : {&scene, &decalTarget, &blurA, &blurB}) t->release();
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowMap);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &boxVao);
    glDeleteBuffers(1, &boxVbo);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadVbo);
    for (auto& [id, t] : terrains) releaseTerrain(t);
  }

  // Frees the GL objects but leaves the names in the struct, so the entry must be erased or
  // destroyed right after.
  static void releaseTerrain(TerrainCopy& t) {
    glDeleteVertexArrays(1, &t.vao);
    glDeleteBuffers(1, &t.vbo);
    glDeleteBuffers(1, &t.ibo);
    if (!t.splats.empty()) glDeleteTextures(static_cast<GLsizei>(t.splats.size()), t.splats.data());
  }

  // Adds to the frame statistics. The count is of indices, or of vertices for unindexed draws: 36
  // gives 12 triangles. Other modes raise only the number of draw calls.
  void countDraw(GLsizei indices, GLenum mode) {
    ++gpu.stats().drawCalls;
    if (mode == GL_TRIANGLES) gpu.stats().triangles += indices / 3;
  }

  // ---- lights ----
  struct LightSet {
    // The lights chosen for one object, laid out for upload as vec4 arrays. The fourth components
    // carry the type in position (0 directional, 1 point, 2 for the rest), the cosine of half the
    // spot angle in direction, and the range in color. shadowIndex is the slot of the light that
    // owns the shadow map, or -1. The arrays hold eight entries, so shaders::kMaxLights must not
    // exceed eight.
    int count = 0;
    float position[8][4];
    float direction[8][4];
    float color[8][4];
    int shadowIndex = -1;
  };

  // Picks the lights that can reach a box, nearest first, and keeps as many as the shader takes.
  // The box stands in as the sphere around it, and a spot light is tested by range alone, not by
  // its cone. renderShadowMap must have run for this camera before, because the shadow slot comes
  // from its result.
  LightSet lightsFor(const Bounds& bounds, int layer, const std::vector<Light*>& lights, bool receives) {
    struct Pick {
      const Light* light;
      float distance;
    };
    std::vector<Pick> picks;
    for (const Light* l : lights) {
      if (!(l->cullingMask & Layers::bit(layer)) || l->intensity <= 0) continue;
      if (l->type == LightType::Directional) {
        // Distance zero puts directional lights at the front, so distant point and spot lights are
        // the first to be dropped when there are too many.
        picks.push_back({l, 0});
        continue;
      }
      const Vector3 d = l->transform().position() - bounds.center;
      // Distance from the light to the sphere around the box; negative when the light is inside
      // it. A light 10 away from a box whose extents have length 3 has a reach of 7, so a range of
      // 8 counts and a range of 6 doesn't.
      const float reach = d.magnitude() - bounds.extents.magnitude();
      if (reach < l->range) picks.push_back({l, std::max(0.0f, reach)});
    }
    // Stable, so lights at equal distance keep the order of the list and the choice doesn't
    // flicker between frames.
    std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) { return a.distance < b.distance; });
    LightSet set;
    for (const Pick& p : picks) {
      if (set.count == shaders::kMaxLights) break;
      const Light& l = *p.light;
      const int i = set.count++;
      const Vector3 pos = l.transform().position(), fwd = l.transform().forward();
      const int type = l.type == LightType::Directional ? 0 : (l.type == LightType::Point ? 1 : 2);
      set.position[i][0] = pos.x;
      set.position[i][1] = pos.y;
      set.position[i][2] = pos.z;
      set.position[i][3] = static_cast<float>(type);
      set.direction[i][0] = fwd.x;
      set.direction[i][1] = fwd.y;
      set.direction[i][2] = fwd.z;
      // Half the angle, because spotAngle spans the whole cone: 60 degrees gives cos 30, about
      // 0.866.
      set.direction[i][3] = std::cos(l.spotAngle * 0.5f * math::kDeg2Rad);
      set.color[i][0] = l.color.r * l.intensity;
      set.color[i][1] = l.color.g * l.intensity;
      set.color[i][2] = l.color.b * l.intensity;
      // Kept above zero, also for directional lights, whose range plays no part in picking them.
      set.color[i][3] = std::max(l.range, 1e-3f);
      if (receives && shadowReady && &l == shadowLight) set.shadowIndex = i;
    }
    return set;
  }

  // Writes to the program in use, so lit must be bound. With no lights the arrays keep old values
  // and the count of 0 tells the shader so.
  void applyLights(const LightSet& s) {
    glUniform1i(lit.at("uLightCount"), s.count);
    if (s.count > 0) {
      glUniform4fv(lit.at("uLightPosition"), s.count, &s.position[0][0]);
      glUniform4fv(lit.at("uLightDirection"), s.count, &s.direction[0][0]);
      glUniform4fv(lit.at("uLightColor"), s.count, &s.color[0][0]);
    }
    glUniform1i(lit.at("uShadowLight"), s.shadowIndex);
  }

  // ---- materials ----
  void bindTexture(int unit, const char* uniform, const std::shared_ptr<Texture>& t) {
    // Texture units of the lit program: 0 main texture, 1 and 2 material layers, 3 splat weights,
    // 4 to 7 terrain layers, 8 shadow map. This leaves the given unit active, so code that binds a
    // texture afterwards must select its own unit.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, gpu.texture(t.get()));
    glUniform1i(lit.at(uniform), unit);
  }

  // Sets the lit program's material uniforms. Values persist from one draw to the next, so
  // anything that a material may lack needs a default here or a flag that switches it off.
  void applyMaterial(const Material& m) {
    gl::setColor(lit.at("uColor"), m.hasColor(Material::kColor) ? m.getColor(Material::kColor) : Color::white());
    bindTexture(0, "uMainTex", m.getTexture(Material::kMainTex));
    auto st = [&](const char* uniform, const char* property) {
      const Vector2 s = m.getTextureScale(property), o = m.getTextureOffset(property);
      gl::setVec4(lit.at(uniform), s.x, s.y, o.x, o.y);
    };
    st("uMainST", Material::kMainTex);
    // Bit 1 stands for the first layer and bit 2 for the second, so 3 means both. A missing layer
    // leaves the previous texture and scale in place, and only the cleared bit keeps them out of
    // this draw.
    int layers = 0;
    if (auto t = m.getTexture("_Layer1Tex")) {
      layers |= 1;
      bindTexture(1, "uLayer1Tex", t);
      st("uLayer1ST", "_Layer1Tex");
    }
    if (auto t = m.getTexture("_Layer2Tex")) {
      layers |= 2;
      bindTexture(2, "uLayer2Tex", t);
      st("uLayer2ST", "_Layer2Tex");
    }
    glUniform1i(lit.at("uLayerMask"), layers);
    gl::setColor(lit.at("uSpecularColor"), m.getColor("_SpecularColor"));
    gl::setColor(lit.at("uRimColor"), m.getColor("_RimColor"));
    const float gloss = m.hasFloat("_Glossiness") ? m.getFloat("_Glossiness") : 0.5f;
    // Maps 0..1 to an exponent from 4 to 128; the default of 0.5 gives 66.
    glUniform1f(lit.at("uGlossiness"), 4.0f + 124.0f * math::clamp01(gloss));
  }

  // ---- shadows ----
  void renderShadowMap(const Camera& camera, const std::vector<Light*>& lights, const std::vector<Renderer*>& renderers,
                       float distance) {
    // Reset first, because the values of the previous camera would otherwise survive the early
    // return below. The first directional light with shadows on and a positive intensity gets the
    // single map. Terrains are not drawn into it: they receive shadows but cast none.
    shadowReady = false;
    shadowLight = nullptr;
    for (const Light* l : lights)
      if (l->type == LightType::Directional && l->shadows != LightShadows::None && l->intensity > 0) {
        shadowLight = l;
        break;
      }
    if (!shadowLight) return;
    // A sphere around the part of the view that shadows reach, seen along the light.
    const float reach = std::min(distance, camera.farClipPlane);
    Vector3 corners[8];
    int k = 0;
    for (float z : {camera.nearClipPlane, reach})
      for (float x : {0.0f, 1.0f})
        for (float y : {0.0f, 1.0f}) corners[k++] = camera.viewportToWorldPoint({x, y, z});
    // The centre is the mean of the eight corners and the radius reaches the farthest of them. The
    // radius depends on the shape of the view and not on its direction, so turning the camera
    // leaves the scale of the map as it is.
    Vector3 centre;
    for (const Vector3& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, (c - centre).magnitude());
    const Vector3 dir = shadowLight->transform().forward();
    // An up vector parallel to the direction leaves the rotation undefined, so a light that points
    // almost straight up or down uses forward instead.
    const Quaternion rot = Quaternion::lookRotation(dir, std::abs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    constexpr float kBack = 200.0f;  // casters behind the sphere, towards the light
    const Matrix4x4 view = Matrix4x4::trs(centre - dir * kBack, rot, Vector3::one()).inverse();
    // The depth range starts 200 units before the centre and ends at the far side of the sphere.
    // With a radius of 50 it is 250 deep and the sphere fills the part from 150 to 250, which
    // leaves the first 150 for casters outside the view.
    const Matrix4x4 proj = Matrix4x4::ortho(-radius, radius, -radius, radius, 0.0f, kBack + radius);
    const Matrix4x4 vp = proj * view;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin and open meshes cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more on steep slopes, so that a lit surface
    // doesn't shadow itself through rounding.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth.id);
    gl::setMatrix(depth.at("uViewProjection"), vp);
    const auto planes = frustumPlanes(vp);
    for (const Renderer* r : renderers) {
      // Renderers set to ShadowsOnly pass here, while drawCamera skips them. The camera's own
      // layer mask isn't consulted, only that of the light, so an object hidden from the camera
      // can still cast.
      if (!r->alive() || !r->isActiveAndEnabled() || r->shadowCastingMode == ShadowCastingMode::Off) continue;
      const Mesh* mesh = meshOf(*r);
      if (!mesh || !(shadowLight->cullingMask & Layers::bit(r->gameObject().layer()))) continue;
      if (!boundsVisible(planes, r->bounds())) continue;
      const auto* copy = gpu.mesh(*mesh);
      if (!copy) continue;
      gl::setMatrix(depth.at("uModel"), r->transform().localToWorldMatrix());
      glBindVertexArray(copy->vao);
      // Submesh s goes with material s. Submeshes without a material are skipped, as are the
      // blended ones, which cast no shadow.
      for (std::size_t s = 0; s < copy->subMeshes.size() && s < r->sharedMaterials().size(); ++s) {
        const auto& range = copy->subMeshes[s];
        if (range.mode != GL_TRIANGLES || !r->sharedMaterials()[s]) continue;
        if (r->sharedMaterials()[s]->renderQueue >= kTransparentQueue) continue;
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.first) * sizeof(std::uint32_t)));
        countDraw(range.count, GL_TRIANGLES);
      }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowMatrix = vp;  // the lit program maps clip space to the map's texture space
    // Set last, once the map and its matrix belong together.
    shadowReady = true;
  }

  // ---- terrains ----
  TerrainCopy* terrainCopy(const Terrain& t) {
    // Returns the GPU copy of the terrain's data, rebuilding it when needed. terrainData must be
    // set. The pointer stays valid while further terrains are added, since unordered_map doesn't
    // move its elements, and ends when draw erases the entry.
    const TerrainData& data = *t.terrainData;
    TerrainCopy& c = terrains[data.instanceId()];
    if (c.version == data.version() && c.size == data.size) return &c;
    if (!c.vao) {
      glGenVertexArrays(1, &c.vao);
      glGenBuffers(1, &c.vbo);
      glGenBuffers(1, &c.ibo);
      glBindVertexArray(c.vao);
      glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
      GpuResources::bindVertexLayout();
      // The index buffer binding is part of the vertex array, so it is made while c.vao is bound,
      // and the array is unbound before other code can change it.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ibo);
      glBindVertexArray(0);
    }
    c.version = data.version();
    c.size = data.size;
    c.life = data.lifeToken();
    // A map larger than the limit is sampled more coarsely: 513 samples drawn with 257 vertices
    // put vertex 1 at 1/256 = 2/512 of the side, which is every second sample. At least two
    // vertices per side are needed, since n - 1 is a divisor below.
    const int n = std::min(data.heightmapResolution(), kMaxTerrainGrid);
    std::vector<GpuResources::Vertex> vertices(static_cast<std::size_t>(n) * n);
    auto heightAt = [&](int i, int j) {
      return data.getInterpolatedHeight(static_cast<float>(i) / (n - 1), static_cast<float>(j) / (n - 1));
    };
    const float dx = data.size.x / (n - 1), dz = data.size.z / (n - 1);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        auto& v = vertices[static_cast<std::size_t>(j) * n + i];
        v.position[0] = i * dx;
        v.position[1] = heightAt(i, j);
        v.position[2] = j * dz;
        // The slope comes from the neighbours on both sides; the clamps keep the lookups inside
        // the grid at the border. With hl = 0, hr = 2 and dx = 1 the normal before scaling is (-1,
        // 1, 0), leaning away from the uphill side.
        const float hl = heightAt(std::max(i - 1, 0), j), hr = heightAt(std::min(i + 1, n - 1), j);
        const float hd = heightAt(i, std::max(j - 1, 0)), hu = heightAt(i, std::min(j + 1, n - 1));
        const Vector3 normal = Vector3{(hl - hr) / (2 * dx), 1.0f, (hd - hu) / (2 * dz)}.normalized();
        v.normal[0] = normal.x;
        v.normal[1] = normal.y;
        v.normal[2] = normal.z;
        v.uv[0] = static_cast<float>(i) / (n - 1);
        v.uv[1] = static_cast<float>(j) / (n - 1);
        v.color[0] = v.color[1] = v.color[2] = v.color[3] = 255;
      }
    // Indices are 32 bits wide because the largest grid has 257 * 257 = 66049 vertices, more than
    // 16 bits can address.
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(n - 1) * (n - 1) * 6);
    for (int j = 0; j + 1 < n; ++j)
      for (int i = 0; i + 1 < n; ++i) {
        // a and b are neighbours in one row, cc and d lie above them in the next. For n = 3, j =
        // 1, i = 0 they are 3, 4, 6 and 7, and the cell's triangles are 3, 6, 7 and 3, 7, 4.
        const auto a = static_cast<std::uint32_t>(j * n + i), b = a + 1, cc = a + n, d = cc + 1;
        for (std::uint32_t x : {a, cc, d, a, d, b}) indices.push_back(x);
      }
    // GL_ELEMENT_ARRAY_BUFFER refers to the buffer of the bound vertex array, so without this the
    // index upload would not go to c.ibo.
    glBindVertexArray(c.vao);
    gpu.upload(c.vbo, vertices.data(), vertices.size() * sizeof(GpuResources::Vertex), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    gpu.stats().bytesUploaded += indices.size() * sizeof(std::uint32_t);
    glBindVertexArray(0);
    c.indexCount = static_cast<GLsizei>(indices.size());
    // Splat weights, four layers to a texture.
    const int w = data.alphamapWidth(), h = data.alphamapHeight(), layers = data.alphamapLayers();
    const auto weights = data.getAlphamaps(0, 0, w, h);
    // Rounds up: five layers need two textures, the second with three unused channels. Zero layers
    // give no textures, and drawTerrain then draws nothing.
    const int groups = (layers + 3) / 4;
    // The textures are made anew only when their number changes; otherwise the loop below refills
    // them.
    if (static_cast<int>(c.splats.size()) != groups) {
      if (!c.splats.empty()) glDeleteTextures(static_cast<GLsizei>(c.splats.size()), c.splats.data());
      c.splats.assign(static_cast<std::size_t>(groups), 0);
      glGenTextures(groups, c.splats.data());
    }
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int g = 0; g < groups; ++g) {
      for (int cell = 0; cell < w * h; ++cell)
        for (int k = 0; k < 4; ++k) {
          const int layer = g * 4 + k;
          // The weights of one cell lie side by side, so cell 2 of a map with five layers starts
          // at entry 10. Channels past the last layer are written as zero, which also clears what
          // the previous group left in px.
          const float v = layer < layers ? weights[static_cast<std::size_t>(cell) * layers + layer] : 0.0f;
          // Adding a half rounds to the nearest byte: 0.5 becomes 128.
          px[static_cast<std::size_t>(cell) * 4 + k] = static_cast<std::uint8_t>(math::clamp01(v) * 255.0f + 0.5f);
        }
      glBindTexture(GL_TEXTURE_2D, c.splats[static_cast<std::size_t>(g)]);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      gpu.stats().bytesUploaded += px.size();
    }
    return &c;
  }

  // Draws a terrain once for each group of four layers and adds the results up. The lit program
  // must be bound with the camera's uniforms set. Only the position of the transform is used, so a
  // terrain is neither rotated nor scaled. On return, blending is off, depth writes and culling
  // are on, but uAmbient may be zero; drawCamera sets it again.
  void drawTerrain(const Terrain& t, const std::vector<Light*>& lights) {
    if (!t.terrainData) return;
    TerrainCopy* c = terrainCopy(t);
    const TerrainData& data = *t.terrainData;
    const Vector3 origin = t.transform().position();
    const Matrix4x4 model = Matrix4x4::translate(origin);
    gl::setMatrix(lit.at("uModel"), model);
    const auto nm = normalMatrix(model);
    glUniformMatrix3fv(lit.at("uNormalMatrix"), 1, GL_FALSE, nm.data());
    // The box spans the whole terrain, so one choice of lights serves all of it.
    Bounds b;
    b.setMinMax(origin, origin + data.size);
    applyLights(lightsFor(b, t.gameObject().layer(), lights, true));
    glUniform1i(lit.at("uTerrain"), 1);
    glUniform3f(lit.at("uTerrainOrigin"), origin.x, origin.y, origin.z);
    glUniform2f(lit.at("uTerrainSize"), std::max(data.size.x, 1e-3f), std::max(data.size.z, 1e-3f));
    glDisable(GL_CULL_FACE);
    glBindVertexArray(c->vao);
    const int layers = data.alphamapLayers();
    for (std::size_t g = 0; g < c->splats.size(); ++g) {
      // Later groups of four layers add their share on top of the first.
      if (g > 0) {
        // The same triangles give the same depths, which GL_LESS would reject, hence GL_LEQUAL.
        // Ambient light is zeroed because the first group has already added it.
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glUniform3f(lit.at("uAmbient"), 0, 0, 0);
      }
      glActiveTexture(GL_TEXTURE3);
      glBindTexture(GL_TEXTURE_2D, c->splats[g]);
      glUniform1i(lit.at("uSplat"), 3);
      int inGroup = 0;
      for (int k = 0; k < 4; ++k) {
        const int layer = static_cast<int>(g) * 4 + k;
        if (layer >= layers) break;
        // The shader is told how many of the four samplers count in this pass: with five layers, 4
        // and then 1.
        ++inGroup;
        // The weights may name more layers than the list describes. Such a layer is drawn with no
        // texture of its own and a default tile size.
        const TerrainLayer* tl = layer < static_cast<int>(data.terrainLayers.size()) ? &data.terrainLayers[layer] : nullptr;
        glActiveTexture(GL_TEXTURE4 + k);
        glBindTexture(GL_TEXTURE_2D, gpu.texture(tl ? tl->texture.get() : nullptr));
        const std::string name = "uTerrainLayer" + std::to_string(k);
        glUniform1i(lit.at(name.c_str()), 4 + k);
        const Vector2 size = tl ? tl->tileSize : Vector2{15, 15};
        const Vector2 sx{std::max(size.x, 1e-3f), std::max(size.y, 1e-3f)};
        const Vector2 off = tl ? tl->tileOffset : Vector2{};
        const std::string st = "uTerrainST[" + std::to_string(k) + "]";
        // The offset is passed in tiles rather than world units: 3 units with a tile size of 15
        // become 0.2. The floor on the size keeps the division valid.
        gl::setVec4(lit.at(st.c_str()), sx.x, sx.y, off.x / sx.x, off.y / sx.y);
      }
      glUniform1i(lit.at("uTerrainLayers"), inGroup);
      glDrawElements(GL_TRIANGLES, c->indexCount, GL_UNSIGNED_INT, nullptr);
      countDraw(c->indexCount, GL_TRIANGLES);
    }
    // Later passes expect these defaults, and the next terrain needs them for its first group.
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glUniform1i(lit.at("uTerrain"), 0);
    glEnable(GL_CULL_FACE);
  }

  // ---- the passes of one camera ----
  void drawCamera(const Camera& camera, const RenderWorld& world, float scale, bool first, Color ambientColor) {
    // Draws the whole view of one camera into the scene image. Its viewport is scaled by the
    // render scale, as the image is, and rounded to at least one pixel a side.
    const Rect px = camera.pixelRect();
    const int vx = static_cast<int>(std::lround(px.x * scale)), vy = static_cast<int>(std::lround(px.y * scale));
    const int vw = std::max(1, static_cast<int>(std::lround(px.width * scale)));
    const int vh = std::max(1, static_cast<int>(std::lround(px.height * scale)));
    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor box, so this confines the clear to the
    // camera's own rectangle. It also obeys the depth and stencil masks, which are therefore
    // opened first.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const bool fullScreen = vx == 0 && vy == 0 && vw == scene.width && vh == scene.height;
    // The first camera paints the background; one over it keeps what is under it, unless it has a
    // viewport of its own.
    glClear((first || !fullScreen ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const Matrix4x4 view = camera.worldToCameraMatrix(), proj = camera.projectionMatrix();
    const Matrix4x4 vp = proj * view;
    const auto planes = frustumPlanes(vp);
    const Vector3 eye = camera.transform().position();

    std::vector<Light*> lights;
    for (Light* l : world.lights())
      if (l->alive() && l->isActiveAndEnabled()) lights.push_back(l);

    // Split by queue: opaque draws write depth, and blended ones come later and only test against
    // it.
    std::vector<Draw> opaque, blended;
    for (const Renderer* r : world.renderers()) {
      if (!r->alive() || !r->isActiveAndEnabled() || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
      const int layer = r->gameObject().layer();
      const Bounds b = r->bounds();
      if (camera.culls(layer, b.center) || !boundsVisible(planes, b)) continue;
      const Mesh* mesh = meshOf(*r);
      if (!mesh) continue;
      const auto* copy = gpu.mesh(*mesh);
      if (!copy) continue;
      const Matrix4x4 model = r->transform().localToWorldMatrix();
      const auto& mats = r->sharedMaterials();
      // Stops at the shorter of the two lists, so submeshes without a material slot aren't drawn.
      for (std::size_t s = 0; s < copy->subMeshes.size() && s < mats.size(); ++s) {
        if (!mats[s] || copy->subMeshes[s].count == 0) continue;
        Draw d{r, mesh, copy, static_cast<int>(s), mats[s].get(), model, (b.center - eye).magnitude()};
        (mats[s]->renderQueue >= kTransparentQueue ? blended : opaque).push_back(d);
      }
    }
    // By queue alone; within a queue the order of the world is kept.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Draw& a, const Draw& b) { return a.material->renderQueue < b.material->renderQueue; });
    // The queue comes first and distance decides within it: at queue 3000 something 50 away is
    // drawn before something 2 away, and both come before queue 3100. The distance is to the
    // centre of the bounds, so submeshes of one renderer tie and keep their order.
    std::stable_sort(blended.begin(), blended.end(), [](const Draw& a, const Draw& b) {
      if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
      return a.distance > b.distance;
    });

    // Set in full because earlier passes leave other values: the shadow pass turns culling off,
    // and composite of the last frame turns off depth testing and culling.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // front faces are clockwise, seen from outside
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glUseProgram(lit.id);
    gl::setMatrix(lit.at("uViewProjection"), vp);
    glUniform3f(lit.at("uCameraPosition"), eye.x, eye.y, eye.z);
    glUniform3f(lit.at("uAmbient"), ambientColor.r, ambientColor.g, ambientColor.b);
    glUniform1i(lit.at("uTerrain"), 0);
    glActiveTexture(GL_TEXTURE8);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glUniform1i(lit.at("uShadowMap"), 8);
    glUniform1f(lit.at("uShadowTexel"), 1.0f / kShadowMapSize);
    // May be left over from an earlier camera when no light casts shadows; lightsFor then reports
    // no shadow slot.
    gl::setMatrix(lit.at("uShadowMatrix"), shadowMatrix);
    // Unused samplers still need units of their own type.
    for (auto [name, unit] : {std::pair{"uSplat", 3}, {"uLayer1Tex", 1}, {"uLayer2Tex", 2}}) glUniform1i(lit.at(name), unit);
    for (int k = 0; k < 4; ++k) {
      const std::string name = "uTerrainLayer" + std::to_string(k);
      glUniform1i(lit.at(name.c_str()), 4 + k);
    }

    for (const Terrain* t : world.terrains()) {
      if (!t->alive() || !t->isActiveAndEnabled() || !t->terrainData) continue;
      if (!(camera.cullingMask & Layers::bit(t->gameObject().layer()))) continue;
      glUniform3f(lit.at("uAmbient"), ambientColor.r, ambientColor.g, ambientColor.b);
      drawTerrain(*t, lights);
    }
    // drawTerrain zeroes the ambient light for its extra groups, so it is restored before the
    // meshes.
    glUniform3f(lit.at("uAmbient"), ambientColor.r, ambientColor.g, ambientColor.b);

    auto drawOne = [&](const Draw& d) {
      applyMaterial(*d.material);
      gl::setMatrix(lit.at("uModel"), d.model);
      const auto nm = normalMatrix(d.model);
      glUniformMatrix3fv(lit.at("uNormalMatrix"), 1, GL_FALSE, nm.data());
      // Lights are chosen anew for each submesh draw, from the bounds of its whole renderer.
      applyLights(lightsFor(d.renderer->bounds(), d.renderer->gameObject().layer(), lights, d.renderer->receiveShadows));
      const auto& range = d.copy->subMeshes[static_cast<std::size_t>(d.subMesh)];
      glBindVertexArray(d.copy->vao);
      // range.first counts indices while GL wants a byte offset: 12 becomes 48.
      glDrawElements(range.mode, range.count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.first) * sizeof(std::uint32_t)));
      countDraw(range.count, range.mode);
    };
    for (const Draw& d : opaque) drawOne(d);

    // Decals read the depth of what is drawn so far, so they come after terrains and opaque
    // meshes. Blended meshes follow and get no decals.
    drawDecals(world, camera, vp, vx, vy, vw, vh);

    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    glViewport(vx, vy, vw, vh);
    // drawDecals may have changed the framebuffer and the program, so both are bound again.
    glUseProgram(lit.id);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are hidden by opaque ones but must not hide one another. drawParticles also
    // relies on this and on the blend mode set above.
    glDepthMask(GL_FALSE);
    for (const Draw& d : blended) drawOne(d);

    drawParticles(world, camera, vp);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    drawHighlights(world, camera, vp, vw, vh);
    glBindVertexArray(0);
  }

  // Projects each decal onto the surfaces that lie inside its box. For each one it draws the box
  // and hands the shader the scene depth with the matrices that lead from the screen back to the
  // world and on into the box.
  void drawDecals(const RenderWorld& world, const Camera& camera, const Matrix4x4& vp, int vx, int vy, int vw, int vh) {
    bool any = false;
    for (const DecalProjector* d : world.decals()) any = any || (d->alive() && d->isActiveAndEnabled() && d->material);
    // Leaves before any GL state is touched when there is nothing to draw.
    if (!any) return;
    // Painted into the colour alone, while the depth is read.
    glBindFramebuffer(GL_FRAMEBUFFER, decalTarget.fbo);
    glViewport(vx, vy, vw, vh);
    glUseProgram(decal.id);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);  // the far side of the box, so a camera inside it still sees the decal
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::setMatrix(decal.at("uViewProjection"), vp);
    gl::setMatrix(decal.at("uInverseViewProjection"), vp.inverse());
    gl::setVec4(decal.at("uViewport"), static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                static_cast<float>(vh));
    glUniform2f(decal.at("uTargetSize"), static_cast<float>(scene.width), static_cast<float>(scene.height));
    glActiveTexture(GL_TEXTURE1);
    // GL leaves the result undefined when a shader reads a texture attached to the framebuffer
    // being drawn to. decalTarget has only the colour attached, so the depth can be read here.
    glBindTexture(GL_TEXTURE_2D, scene.depth);
    glUniform1i(decal.at("uDepth"), 1);
    glUniform1i(decal.at("uMainTex"), 0);
    glBindVertexArray(boxVao);
    const Vector3 eye = camera.transform().position();
    for (const DecalProjector* d : world.decals()) {
      if (!d->alive() || !d->isActiveAndEnabled() || !d->material) continue;
      const Vector3 at = d->transform().position();
      if ((at - eye).magnitude() > d->drawDistance || camera.culls(d->gameObject().layer(), at)) continue;
      // Read from right to left: the unit box is scaled to the decal's size, moved by the pivot,
      // then placed by the object's transform. The floor on the size keeps the matrix invertible,
      // which uWorldToDecal needs; under that inverse, points inside the box have coordinates from
      // -0.5 to 0.5.
      const Matrix4x4 model = d->transform().localToWorldMatrix() * Matrix4x4::translate(d->pivot) *
                              Matrix4x4::scale({std::max(d->size.x, 1e-4f), std::max(d->size.y, 1e-4f),
                                                std::max(d->size.z, 1e-4f)});
      gl::setMatrix(decal.at("uModel"), model);
      gl::setMatrix(decal.at("uWorldToDecal"), model.inverse());
      const Material& m = *d->material;
      gl::setColor(decal.at("uColor"), m.hasColor(Material::kColor) ? m.getColor(Material::kColor) : Color::white());
      const Vector2 s = m.getTextureScale(Material::kMainTex), o = m.getTextureOffset(Material::kMainTex);
      gl::setVec4(decal.at("uMainST"), s.x, s.y, o.x, o.y);
      glUniform1f(decal.at("uFade"), math::clamp01(d->fadeFactor));
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, gpu.texture(m.mainTexture().get()));
      glDrawArrays(GL_TRIANGLES, 0, 36);
      countDraw(36, GL_TRIANGLES);
    }
    // The reverse of the state set above, as the blended pass expects back faces to be culled and
    // depth to be tested.
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // Builds a camera-facing quad for each particle and draws each system with one call. Blending
  // and the closed depth mask come from drawCamera. Particles are not sorted by distance.
  void drawParticles(const RenderWorld& world, const Camera& camera, const Matrix4x4& vp) {
    std::vector<GpuResources::Vertex> vertices;
    // Quads spanned by the camera's own axes face it from any angle, and their corners are already
    // in world space, so the model matrix is the identity.
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    glUseProgram(flat.id);
    gl::setMatrix(flat.at("uViewProjection"), vp);
    gl::setMatrix(flat.at("uModel"), Matrix4x4::identity());
    glUniform1f(flat.at("uExtrude"), 0);
    glUniform1i(flat.at("uMainTex"), 0);
    glDisable(GL_CULL_FACE);
    for (const ParticleSystem* ps : world.particleSystems()) {
      if (!ps->alive() || !ps->isActiveAndEnabled()) continue;
      if (!(camera.cullingMask & Layers::bit(ps->gameObject().layer()))) continue;
      const auto& list = particles.particles(*ps);
      if (list.empty()) continue;
      // A renderer on the same object lends its material's texture and colour.
      const Renderer* r = ps->gameObject().getComponent<Renderer>();
      const Material* m = r ? r->sharedMaterial().get() : nullptr;
      vertices.clear();
      for (const Particle& p : list) {
        // Fades the alpha evenly over the particle's life: at age 1 of 4 it is 0.75. The lifetime
        // must not be zero.
        const float fade = 1.0f - p.age / p.lifetime;
        const Vector3 dr = right * (p.size * 0.5f), du = up * (p.size * 0.5f);
        const Vector3 corner[4] = {p.position - dr - du, p.position - dr + du, p.position + dr + du, p.position + dr - du};
        const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
          GpuResources::Vertex v{};
          v.position[0] = corner[k].x;
          v.position[1] = corner[k].y;
          v.position[2] = corner[k].z;
          v.uv[0] = uv[k][0];
          v.uv[1] = uv[k][1];
          v.color[0] = static_cast<std::uint8_t>(math::clamp01(p.color.r) * 255);
          v.color[1] = static_cast<std::uint8_t>(math::clamp01(p.color.g) * 255);
          v.color[2] = static_cast<std::uint8_t>(math::clamp01(p.color.b) * 255);
          v.color[3] = static_cast<std::uint8_t>(math::clamp01(p.color.a * fade) * 255);
          vertices.push_back(v);
        }
      }
      gl::setColor(flat.at("uColor"), m && m->hasColor(Material::kColor) ? m->getColor(Material::kColor) : Color::white());
      const bool textured = m && m->mainTexture();
      // Without a texture the shader is told to draw the particle round instead of as a full
      // square.
      glUniform1i(flat.at("uRound"), textured ? 0 : 1);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, gpu.texture(textured ? m->mainTexture().get() : nullptr));
      glBindVertexArray(quadVao);
      // The one buffer is filled again for each system, so its draw must follow before the next
      // upload.
      gpu.upload(quadVbo, vertices.data(), vertices.size() * sizeof(GpuResources::Vertex), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
      countDraw(static_cast<GLsizei>(vertices.size()), GL_TRIANGLES);
    }
    glUniform1i(flat.at("uRound"), 0);
    glEnable(GL_CULL_FACE);
  }

  // Draws an outline around highlighted objects in two passes: the object's pixels are marked in
  // the stencil, then an enlarged copy is coloured where no mark is. The depth test is off in
  // both, so the outline also shows through things in front. The scene framebuffer and the
  // viewport must still be bound.
  void drawHighlights(const RenderWorld& world, const Camera& camera, const Matrix4x4& vp, int vw, int vh) {
    glUseProgram(flat.id);
    gl::setMatrix(flat.at("uViewProjection"), vp);
    // The size of one pixel in normalised device coordinates, which run from -1 to 1: a view 1000
    // pixels wide gives 0.002.
    glUniform2f(flat.at("uPixel"), 2.0f / vw, 2.0f / vh);
    glUniform1i(flat.at("uRound"), 0);
    glUniform1i(flat.at("uMainTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu.white());
    for (const HighlightEffect* h : world.highlights()) {
      if (!h->alive() || !h->isActiveAndEnabled() || !h->highlighted || !h->profile) continue;
      std::vector<std::pair<const GpuResources::MeshCopy*, Matrix4x4>> parts;
      Bounds all;
      for (const Renderer* r : h->gameObject().getComponentsInChildren<Renderer>()) {
        if (!r->isActiveAndEnabled() || camera.culls(r->gameObject().layer(), r->bounds().center)) continue;
        const Mesh* mesh = meshOf(*r);
        const auto* copy = mesh ? gpu.mesh(*mesh) : nullptr;
        if (!copy) continue;
        // The first part sets the bounds and the rest enlarge them, so the value that all starts
        // with never counts.
        if (parts.empty()) all = r->bounds();
        else {
          all.encapsulate(r->bounds().min());
          all.encapsulate(r->bounds().max());
        }
        parts.emplace_back(copy, r->transform().localToWorldMatrix());
      }
      if (parts.empty()) continue;
      glUniform3f(flat.at("uCentre"), all.center.x, all.center.y, all.center.z);
      // The object's own pixels are marked, then a wider copy is drawn around them.
      glEnable(GL_STENCIL_TEST);
      // Marks of the previous object must go, or they would cut holes into this outline.
      glClear(GL_STENCIL_BUFFER_BIT);
      glStencilFunc(GL_ALWAYS, 1, 0xFF);
      // Writes the reference value 1 wherever a fragment passes. The colour and depth masks are
      // closed, so this pass leaves only the marks.
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthMask(GL_FALSE);
      glDisable(GL_DEPTH_TEST);
      glUniform1f(flat.at("uExtrude"), 0);
      // Run twice with the same parts, once for the marks and once for the outline; only the state
      // around it differs.
      auto drawParts = [&]() {
        for (auto& [copy, model] : parts) {
          gl::setMatrix(flat.at("uModel"), model);
          glBindVertexArray(copy->vao);
          for (const auto& range : copy->subMeshes) {
            if (range.mode != GL_TRIANGLES) continue;
            glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.first) * sizeof(std::uint32_t)));
            countDraw(range.count, GL_TRIANGLES);
          }
        }
      };
      drawParts();
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      // Draws only where the first pass left no mark and keeps the marks as they are, so the
      // object itself isn't covered.
      glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_CULL_FACE);
      gl::setColor(flat.at("uColor"), h->profile->outlineColor);
      // An outline is at least 1 wide, whatever the profile says.
      glUniform1f(flat.at("uExtrude"), std::max(1.0f, h->profile->outlineWidth));
      drawParts();
      glEnable(GL_CULL_FACE);
      glDisable(GL_BLEND);
      glDisable(GL_STENCIL_TEST);
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
    }
    glUniform1f(flat.at("uExtrude"), 0);
  }

  // ---- onto the screen ----
  void composite(int width, int height, bool blur) {
    // Brings the finished scene image to the window. The image is stretched to the window's size,
    // so a render scale below 1 is enlarged here.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(blit.id);
    glUniform1i(blit.at("uImage"), 0);
    glBindVertexArray(emptyVao);
    glActiveTexture(GL_TEXTURE0);
    GLuint image = scene.color;
    if (blur) {
      float strength = 0;
      int downsample = 2;
      // When several blurs are active, the highest strength and the largest downsample win. Since
      // downsample starts at 2, values below that have no effect.
      for (const BackgroundBlur* b : BackgroundBlur::active()) {
        strength = std::max(strength, math::clamp01(b->strength));
        downsample = std::max(downsample, b->downsample);
      }
      downsample = math::clamp(downsample, 1, 8);
      const int bw = std::max(1, scene.width / downsample), bh = std::max(1, scene.height / downsample);
      // If either target can't be made, the blur is skipped and the sharp image is shown.
      if (strength > 0 && blurA.ensure(bw, bh, false) && blurB.ensure(bw, bh, false)) {
        GLuint source = scene.color;
        // Strength 0.2 gives one pass, 0.5 gives two and 1 gives four.
        const int passes = 1 + static_cast<int>(strength * 3);
        glViewport(0, 0, bw, bh);
        // Each pass blurs sideways into blurA and then up and down into blurB. Later passes start
        // from blurB, and no step reads the target it writes to.
        for (int i = 0; i < passes; ++i) {
          glBindFramebuffer(GL_FRAMEBUFFER, blurA.fbo);
          glBindTexture(GL_TEXTURE_2D, source);
          glUniform2f(blit.at("uStep"), 1.0f / bw, 0);
          glDrawArrays(GL_TRIANGLES, 0, 3);
          glBindFramebuffer(GL_FRAMEBUFFER, blurB.fbo);
          glBindTexture(GL_TEXTURE_2D, blurA.color);
          glUniform2f(blit.at("uStep"), 0, 1.0f / bh);
          glDrawArrays(GL_TRIANGLES, 0, 3);
          source = blurB.color;
        }
        image = blurB.color;
      }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glBindTexture(GL_TEXTURE_2D, image);
    // A zero step makes all samples of the blur fall on one point, so this is a plain copy.
    glUniform2f(blit.at("uStep"), 0, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }

  // Renders a frame of the given window size in pixels. The shadow map is made again for each
  // camera just before its passes, because it is fitted to that camera's view.
  void draw(int width, int height, const SceneRenderer& owner) {
    const float scale = math::clamp(QualitySettings::renderScale(), QualitySettings::kMinRenderScale,
                                    QualitySettings::kMaxRenderScale);
    const int sw = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(height * scale)));
    // Without a scene image nothing can be drawn, so the frame ends here and the window isn't
    // touched.
    if (!scene.ensure(sw, sh, true)) {
      Log::error("Window: the scene image of " + std::to_string(sw) + "x" + std::to_string(sh) + " cannot be made");
      return;
    }
    // decalTarget borrows the colour texture of scene, so its framebuffer is made again whenever
    // the size changes. The size is stored by hand because only the framebuffer is created here,
    // not a texture.
    if (decalTarget.width != sw || decalTarget.height != sh) {
      decalTarget.release();
      decalTarget.width = sw;
      decalTarget.height = sh;
      glGenFramebuffers(1, &decalTarget.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, decalTarget.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene.color, 0);
    }
    RenderWorld* world = RenderWorld::find();
    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    glViewport(0, 0, sw, sh);
    // Areas that no camera covers stay black, as does the whole frame when there is no world.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (world) {
      // Once per frame and not per camera, or particles would age faster with each extra camera.
      particles.step(world->particleSystems(), Time::deltaTime());
      std::vector<const Camera*> cameras;
      for (const Camera* c : world->cameras())
        if (c->alive() && c->isActiveAndEnabled()) cameras.push_back(c);
      // Lower depth first, so higher ones paint over them; cameras of equal depth keep the order
      // of the world.
      std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
      std::vector<Light*> lights;
      for (Light* l : world->lights())
        if (l->alive() && l->isActiveAndEnabled()) lights.push_back(l);
      bool first = true;
      for (const Camera* c : cameras) {
        renderShadowMap(*c, lights, world->renderers(), owner.shadowDistance);
        drawCamera(*c, *world, scale, first, owner.ambient);
        first = false;
      }
    }
    composite(width, height, BackgroundBlur::anyActive());
    // Frees the copies of terrains whose data is gone. It runs after the cameras are done, when no
    // pointer from terrainCopy is in use any more. erase returns the next iterator, so the loop
    // advances by hand only when it keeps an entry.
    for (auto it = terrains.begin(); it != terrains.end();) {
      if (it->second.life.expired()) {
        releaseTerrain(it->second);
        it = terrains.erase(it);
      } else {
        ++it;
      }
    }
  }
};

// Builds all programs at once, so the GL context must be current, and a shader that fails to build
// throws from here.
SceneRenderer::SceneRenderer(GpuResources& gpu) : impl_(std::make_unique<Impl>(gpu)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::draw(int width, int height) { impl_->draw(width, height, *this); }

}  // namespace engine
