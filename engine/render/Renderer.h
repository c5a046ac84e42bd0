#pragma once
// Components that draw: the mesh filter (which mesh), renderers with material slots, shadow and
// light-probe flags and world bounds. Headless: the data only.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return shared_; }
  void setSharedMesh(std::shared_ptr<Mesh> mesh) {
    shared_ = std::move(mesh);
    ownsCopy_ = false;
  }
  // This object's own mesh: the first call replaces the shared mesh by a copy of it (a new empty mesh
  // when there is none), so writes never reach other users of the shared one.
  Mesh& mesh();
  void setMesh(std::shared_ptr<Mesh> mesh) {
    shared_ = std::move(mesh);
    ownsCopy_ = true;
  }

 private:
  std::shared_ptr<Mesh> shared_;
  bool ownsCopy_ = false;
};

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class LightProbeUsage { Off, BlendProbes, UseProxyVolume, CustomProvided };

class Renderer : public Component {
 public:
  ~Renderer() override;
  void onEnable() override;
  void onDisable() override;

  // The slots as assets (shared with every other user).
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void setSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own materials: on first call each shared slot is replaced by a copy named
  // "<name> (Instance)", once; later calls return those copies.
  const std::vector<std::shared_ptr<Material>>& materials();
  std::shared_ptr<Material> material();  // slot 0 of materials(); nullptr without slots
  // Takes the list as this renderer's own: materials() returns these very materials, uncopied.
  void setMaterials(std::vector<std::shared_ptr<Material>> m);
  void setMaterial(std::shared_ptr<Material> m);
  // The slot or nullptr outside the range.
  std::shared_ptr<Material> sharedMaterialAt(int slot) const;

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
  int sortingOrder = 0;

  // World-space bounds; a renderer without geometry has zero-size bounds at its position.
  virtual Bounds bounds() const;
  // Whether it would be drawn: enabled, on an active object.
  bool isVisible() const { return isActiveAndEnabled(); }

 protected:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> instanced_;
};

// Draws the mesh of the mesh filter on its object.
class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
};

// A mesh deformed by bones. Headless: bounds come from localBounds (or the mesh) around the root bone.
class SkinnedMeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void setSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  std::vector<Transform*> bones;
  Transform* rootBone = nullptr;
  // When size is zero, the mesh's own bounds are used.
  Bounds localBounds;
  bool updateWhenOffscreen = false;
  // A snapshot of the mesh as drawn now; headless there is no skinning, so it is a copy of the mesh.
  void bakeMesh(Mesh& out) const;
  Bounds bounds() const override;

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
