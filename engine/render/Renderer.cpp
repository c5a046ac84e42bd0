#include "engine/render/Renderer.h"

#include "engine/base/Error.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

Mesh& MeshFilter::mesh() {
  if (!ownsCopy_) {
    shared_ = shared_ ? shared_->copy() : Mesh::create();
    if (shared_->name().find(" (Instance)") == std::string::npos) shared_->setName(shared_->name() + " (Instance)");
    ownsCopy_ = true;
  }
  return *shared_;
}

Renderer::~Renderer() { RenderWorld::leaveIfAny(*this); }
void Renderer::onEnable() { RenderWorld::current().join(*this); }
void Renderer::onDisable() { RenderWorld::leaveIfAny(*this); }

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  instanced_.assign(materials_.size(), false);
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    instanced_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    instanced_[0] = false;
  }
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  instanced_.assign(materials_.size(), true);
}

void Renderer::setMaterial(std::shared_ptr<Material> m) {
  setSharedMaterial(std::move(m));
  instanced_[0] = true;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (instanced_[i] || !materials_[i]) continue;
    auto copy = materials_[i]->copy();
    copy->setName(materials_[i]->name() + " (Instance)");
    materials_[i] = std::move(copy);
    instanced_[i] = true;
  }
  return materials_;
}

std::shared_ptr<Material> Renderer::material() {
  auto& m = materials();
  return m.empty() ? nullptr : m[0];
}

std::shared_ptr<Material> Renderer::sharedMaterialAt(int slot) const {
  auto* m = checkedAt(materials_, slot);
  return m ? *m : nullptr;
}

Bounds Renderer::bounds() const { return Bounds(transform().position(), Vector3::zero()); }

Bounds MeshRenderer::bounds() const {
  auto* filter = getComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) return Renderer::bounds();
  return transformBounds(filter->sharedMesh()->bounds(), transform().localToWorldMatrix());
}

void SkinnedMeshRenderer::bakeMesh(Mesh& out) const {
  if (!mesh_) {
    out.clear();
    return;
  }
  auto c = mesh_->copy();
  out.clear();
  out.setVertices(c->vertices());
  out.setNormals(c->normals());
  out.setTangents(c->tangents());
  out.setColors(c->colors());
  for (int ch = 0; ch < Mesh::kUvChannels; ++ch) out.setUv(c->uv(ch), ch);
  out.setSubMeshCount(c->subMeshCount());
  for (int s = 0; s < c->subMeshCount(); ++s) out.setIndices(c->indices(s), c->topology(s), s);
}

Bounds SkinnedMeshRenderer::bounds() const {
  Bounds local = localBounds;
  if (local.extents == Vector3::zero() && mesh_) local = mesh_->bounds();
  const Transform& t = rootBone ? *rootBone : transform();
  return transformBounds(local, t.localToWorldMatrix());
}

}  // namespace engine
