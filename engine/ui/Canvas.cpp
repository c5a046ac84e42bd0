#include "engine/ui/Canvas.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Gui.h"

namespace engine {
Canvas::~Canvas() { RenderWorld::leaveIfAny(*this); }
void Canvas::onEnable() { RenderWorld::current().join(*this); }
void Canvas::onDisable() { RenderWorld::leaveIfAny(*this); }
}  // namespace engine

namespace engine::ui {

namespace {
template <class F>
void walkGroups(const Component& c, F&& f) {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!f(*g)) return;
      if (g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float groupAlpha(const Component& c) {
  float a = 1;
  walkGroups(c, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool groupsAllowInteraction(const Component& c) {
  bool ok = true;
  walkGroups(c, [&](const CanvasGroup& g) {
    ok = ok && g.interactable;
    return ok;
  });
  return ok;
}

bool pointerCanReach(const Component& c) {
  if (!c.isActiveAndEnabled()) return false;
  bool blocked = false;
  walkGroups(c, [&](const CanvasGroup& g) {
    blocked = blocked || !g.blocksRaycasts;
    return !blocked;
  });
  if (blocked) return false;
  // Widgets built without a canvas (bare tests) are reachable.
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (Canvas* canvas = o.getComponent<Canvas>()) {
      if (!canvas->enabled()) return false;
      if (GraphicRaycaster* r = o.getComponent<GraphicRaycaster>(); r && !r->enabled()) return false;
    }
  }
  return true;
}

}  // namespace engine::ui

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// The canvas-unit rectangle of a rect transform, walking up to its canvas; false without a canvas.
bool canvasRect(const Transform& t, Rect& out, const Canvas*& canvas) {
  const GameObject& o = t.gameObject();
  const RectTransform* rt = o.getComponent<RectTransform>();
  const Canvas* c = o.getComponent<Canvas>();
  // A root canvas covers the screen; a nested one is laid out like any rect transform.
  if (c && (!rt || !t.parent() || !t.parent()->gameObject().getComponentInParent<Canvas>())) {
    canvas = c;
    float k = c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
    out = {0, 0, static_cast<float>(Gui::screenWidth()) / k, static_cast<float>(Gui::screenHeight()) / k};
    return true;
  }
  if (!rt || !t.parent()) return false;
  Rect p;
  if (!canvasRect(*t.parent(), p, canvas)) return false;
  Vector2 aMin{p.x + p.width * rt->anchorMin.x, p.y + p.height * rt->anchorMin.y};
  Vector2 aMax{p.x + p.width * rt->anchorMax.x, p.y + p.height * rt->anchorMax.y};
  Vector2 size{aMax.x - aMin.x + rt->sizeDelta.x, aMax.y - aMin.y + rt->sizeDelta.y};
  Vector3 s = t.localScale();
  size = {size.x * s.x, size.y * s.y};
  Vector2 ref{aMin.x + (aMax.x - aMin.x) * rt->pivot.x, aMin.y + (aMax.y - aMin.y) * rt->pivot.y};
  Vector2 pivotAt = ref + rt->anchoredPosition;
  out = {pivotAt.x - rt->pivot.x * size.x, pivotAt.y - rt->pivot.y * size.y, size.x, size.y};
  return true;
}

void collect(const Transform& t, const Canvas& canvas, Vector2 pos, std::vector<UiHit>& out) {
  const GameObject& o = t.gameObject();
  if (!o.activeInHierarchy()) return;
  for (Graphic* g : o.getComponents<Graphic>()) {
    if (!g->raycastTarget || !pointerCanReach(*g)) continue;
    Rect r = screenRect(o);
    // Edges count as inside, as the pointer's hit test does.
    if (pos.x >= r.x && pos.x <= r.x + r.width && pos.y >= r.y && pos.y <= r.y + r.height && r.width > 0 &&
        r.height > 0)
      out.push_back(UiHit{const_cast<GameObject*>(&o), g, o.layer(), canvas.sortingOrder});
  }
  for (Transform* c : t.children()) {
    // A nested canvas with its own raycaster answers for itself.
    const GameObject& co = c->gameObject();
    if (co.getComponent<Canvas>() && co.getComponent<GraphicRaycaster>()) continue;
    collect(*c, canvas, pos, out);
  }
}

std::vector<UiHit> canvasHits(const Canvas& canvas, Vector2 pos) {
  std::vector<UiHit> hits;
  if (!canvas.isActiveAndEnabled()) return hits;
  collect(canvas.transform(), canvas, pos, hits);
  std::reverse(hits.begin(), hits.end());  // drawn last is on top
  return hits;
}
}  // namespace

Rect screenRect(const GameObject& object) {
  Rect r;
  const Canvas* canvas = nullptr;
  if (!object.getComponent<RectTransform>() || !canvasRect(object.transform(), r, canvas)) return {};
  float k = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

std::vector<UiHit> raycastAll(Vector2 pos) {
  std::vector<UiHit> all;
  for (GraphicRaycaster* rc : findObjectsOfType<GraphicRaycaster>()) {
    auto hits = rc->raycast(pos);
    all.insert(all.end(), hits.begin(), hits.end());
  }
  std::stable_sort(all.begin(), all.end(), [](const UiHit& a, const UiHit& b) { return a.sortingOrder > b.sortingOrder; });
  return all;
}

}  // namespace engine::ui

namespace engine {

std::vector<UiHit> GraphicRaycaster::raycast(Vector2 pos) const {
  if (!isActiveAndEnabled()) return {};
  const Canvas* canvas = gameObject().getComponent<Canvas>();
  if (!canvas) return {};
  return ui::canvasHits(*canvas, pos);
}

}  // namespace engine
