#include "editor/game/EditorObjectFinder.h"

#include <unordered_set>

#include "editor/kit/LE_ObjectMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void EditorObjectFinder::InitChildrenData() {
  ChildrenNames.clear();
  ChildrenCmdIDS.clear();
  for (const auto& child : _instancedChildren) {
    const LE_Object* c = child.get();
    ChildrenNames.push_back(c ? c->gameObject().name() : std::string());
    ChildrenCmdIDS.push_back(c ? c->cmdID : 0);
  }
}

void EditorObjectFinder::FindMissingChildren(std::vector<engine::Ptr<LE_Object>>& children) const {
  for (std::size_t i = 0; i < children.size() && i < ChildrenNames.size(); ++i) {
    LE_Object* c = children[i].get();
    if (c && !c->gameObject().destroyPending()) continue;
    children[i] = FindEqualToMissing(ChildrenNames[i], ChildrenCmdIDS[i]);
  }
}

LE_Object* EditorObjectFinder::FindEqualToMissing(const std::string& name, std::int32_t cmdID) {
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>())
    if (!o->gameObject().destroyPending() && o->cmdID == cmdID && o->gameObject().name() == name) return o;
  return nullptr;
}

void EditorObjectFinder::FindNewChildren(const LE_Object& obj, const std::vector<engine::Ptr<LE_Object>>& writtenChildren) {
  NewChildren.clear();
  NewChildren.shrink_to_fit();
  std::unordered_set<const LE_Object*> written;
  for (const auto& w : writtenChildren)
    if (w) written.insert(w.get());
  std::unordered_set<const LE_Object*> seen;
  for (LE_Object* c : obj.gameObject().getComponentsInChildren<LE_Object>()) {
    if (c == &obj || written.count(c) || !seen.insert(c).second) continue;
    NewChildData d;
    d.obj = LE_ObjectMap::Prefab(c->gameObject().name());
    d.ChildrenPose = c->transform().position();
    d.ChildrenRot = c->transform().rotation();
    d.ChildrenColor = c->m_color;
    d.ChildrenVariant = c->m_variationsDefaultIndex;
    d.ChildrenID = c->cmdID;
    NewChildren.push_back(std::move(d));
  }
}
