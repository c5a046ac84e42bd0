#include "editor/kit/S_SnapToObject.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

bool S_SnapToObject::OnEntryClicked(std::size_t index) {
  if (index >= m_prefabs.size()) return false;
  S_SnapToObjectBeforePlacementEventArgs args;
  args.Source = this;
  args.SnapPrefab = &m_prefabs[index];
  OnGlobalBeforeObjectSnapped(*this, args);
  OnBeforeObjectSnapped(*this, args);
  if (!args.IsDelayedPlacePrefab) PlacePrefab(m_prefabs[index]);
  return true;
}

engine::GameObject* S_SnapToObject::PlacePrefab(const S_SnapToObjectPrefab& prefab) {
  const std::string& path = prefab.m_prefabResourcePath;
  if (path.empty() || !engine::Templates::has(path)) {
    engine::Log::error("S_SnapToObject: PlacePrefab: could not load the resource '" + path + "'!");
    return nullptr;
  }
  engine::GameObject* go = engine::Templates::instantiate(path);
  if (!go) return nullptr;
  if (m_isSetNameToResourcePath) go->setName(path);
  engine::Transform& point = transform();
  engine::Transform& piece = go->transform();
  const engine::Vector3 templatePosition = piece.position();
  const engine::Quaternion rotation = point.rotation() * engine::Quaternion::euler(prefab.m_localEulerRotation);
  const engine::Vector3 ps = point.lossyScale();
  const engine::Vector3 scale{prefab.m_localScale.x * ps.x, prefab.m_localScale.y * ps.y, prefab.m_localScale.z * ps.z};
  piece.setLocalRotation(rotation);
  piece.setLocalScale(scale);
  const engine::Vector3 offset{prefab.m_localPosition.x * scale.x, prefab.m_localPosition.y * scale.y,
                               prefab.m_localPosition.z * scale.z};
  piece.setPosition(point.position() + templatePosition + rotation * offset);
  IncSnapCounter();
  S_SnapToObjectEventArgs args{this, go};
  OnGlobalAfterObjectSnapped(*this, args);
  OnAfterObjectSnapped(*this, args);
  return go;
}

void S_SnapToObject::IncSnapCounter() {
  if (m_isDeactivatedAfterSnap)
    gameObject().setActive(false);
  else if (m_isDestroyedAfterSnap)
    engine::GameObject::destroy(gameObject());
  ++m_snapCounter;
}

void S_SnapToObject::DecSnapCounter() {
  if (m_snapCounter <= 0) return;
  --m_snapCounter;
  if (m_snapCounter == 0 && m_isDeactivatedAfterSnap) gameObject().setActive(true);
}
