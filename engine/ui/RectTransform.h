#pragma once
// The layout record of a UI object: anchors, pivot, size and anchored position, in canvas units.
// Scale is the object's transform scale.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};       // fractions of this rectangle
  Vector2 sizeDelta{100, 100};     // size beyond the anchors' span
  Vector2 anchoredPosition;        // pivot relative to the anchors' reference point

  Vector3 localScale() const;
  void setLocalScale(Vector3 s);
  // Size: the parent's size times the anchors' span, plus sizeDelta (a root uses sizeDelta alone).
  Vector2 size() const;
  // This rectangle in its own space (the pivot at the origin).
  Rect rect() const;
  void setSizeWithCurrentAnchors(Vector2 size);
  RectTransform* parentRect() const;
};

}  // namespace engine
