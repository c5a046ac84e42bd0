#pragma once
// A scroll view: a content rectangle moved inside a viewport. Position (0, 0) is the bottom left,
// (1, 1) the top right; a new view stands at the top (vertical 1).
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {



// A pointer drag scrolls by the distance dragged over the room the content has beyond the view.
class ScrollRect : public Component, public DragHandler {
 public:
  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* c) { content_ = Ptr<RectTransform>(c); }
  bool horizontal = true;
  bool vertical = true;
  Vector2 velocity;  // the content's glide after a drag, pixels per second; zero stops it

  Vector2 normalizedPosition() const { return pos_; }
  void setNormalizedPosition(Vector2 p) {
    p = {math::clamp01(p.x), math::clamp01(p.y)};
    if (p == pos_) return;
    pos_ = p;
    changed_.invoke(p);
  }
  float verticalNormalizedPosition() const { return pos_.y; }
  void setVerticalNormalizedPosition(float y) { setNormalizedPosition({pos_.x, y}); }
  float horizontalNormalizedPosition() const { return pos_.x; }
  void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, pos_.y}); }
  Event<Vector2>& onValueChanged() { return changed_; }
  void onDrag(PointerEventData& e) override;

 private:
  Ptr<RectTransform> content_;
  Vector2 pos_{0, 1};
  Event<Vector2> changed_;
};

}  // namespace engine
