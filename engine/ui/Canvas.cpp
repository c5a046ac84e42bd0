#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"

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
