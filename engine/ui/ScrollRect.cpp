#include "engine/ui/ScrollRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void ScrollRect::onDrag(PointerEventData& e) {
  if (!content() || !ui::pointerCanReach(*this)) return;
  Rect view = ui::screenRect(gameObject());
  Rect inner = ui::screenRect(content()->gameObject());
  Vector2 p = pos_;
  // Dragging up shows what lies further down: the vertical position falls toward 0.
  if (vertical && inner.height > view.height) p.y -= e.delta.y / (inner.height - view.height);
  if (horizontal && inner.width > view.width) p.x -= e.delta.x / (inner.width - view.width);
  setNormalizedPosition(p);
}

}  // namespace engine
