#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace engine {

Vector3 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::setLocalScale(Vector3 s) { transform().setLocalScale(s); }

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().getComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::size() const {
  RectTransform* parent = parentRect();
  if (!parent) return sizeDelta;
  Vector2 ps = parent->size();
  return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::setSizeWithCurrentAnchors(Vector2 want) {
  Vector2 now = size();
  sizeDelta += want - now;
}

}  // namespace engine
