#include "engine/ui/EventSystem.h"

#include "engine/input/Devices.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
class EventSystemModule : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Ui; }
  EventSystem system;
};

template <class H>
bool hasHandler(const GameObject& o) {
  for (auto& c : o.components())
    if (c && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The first object from `start` up its parents with a live handler of kind H.
template <class H>
GameObject* handlerTarget(GameObject* start) {
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
    if (hasHandler<H>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

template <class H, class F>
void deliver(GameObject* target, F&& call) {
  if (!target || !target->alive()) return;
  std::vector<Ptr<Component>> handlers;
  for (auto& c : target->components())
    if (c && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
  for (auto& p : handlers)
    if (Component* c = p.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
}

GameObject* topmost(Vector2 position) {
  auto hits = ui::raycastAll(position);
  return hits.empty() ? nullptr : hits.front().gameObject;
}
}  // namespace

EventSystem& EventSystem::current() { return Engine::current().module<EventSystemModule>().system; }

bool EventSystem::isPointerOverUi(Vector2 position) { return !ui::raycastAll(position).empty(); }

void EventSystem::pointerDown(int id, Vector2 position) {
  if (pointers_.count(id)) pointerUp(id, position);  // a lost release
  Pointer& p = pointers_[id];
  p.data = PointerEventData{};
  p.data.pointerId = id;
  p.data.position = p.data.pressPosition = position;
  GameObject* hit = topmost(position);
  GameObject* down = handlerTarget<PointerDownHandler>(hit);
  GameObject* click = handlerTarget<PointerClickHandler>(hit);
  GameObject* drag = handlerTarget<DragHandler>(hit);
  p.press = Ptr<GameObject>(down ? down : click);
  p.click = Ptr<GameObject>(click);
  p.drag = Ptr<GameObject>(drag);
  p.data.pointerPress = p.press.get();
  p.data.pointerDrag = drag;
  deliver<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.onPointerDown(p.data); });
}

void EventSystem::pointerMove(int id, Vector2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  p.data.delta = position - p.data.position;
  p.data.position = position;
  GameObject* drag = p.drag.get();
  if (!drag) return;
  if (!p.data.dragging && Vector2::distance(position, p.data.pressPosition) >= dragThreshold) {
    p.data.dragging = true;
    deliver<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(p.data); });
  }
  if (p.data.dragging) deliver<DragHandler>(drag, [&](DragHandler& h) { h.onDrag(p.data); });
}

void EventSystem::pointerUp(int id, Vector2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer p = it->second;
  pointers_.erase(it);
  p.data.delta = position - p.data.position;
  p.data.position = position;
  deliver<PointerUpHandler>(p.press.get(), [&](PointerUpHandler& h) { h.onPointerUp(p.data); });
  GameObject* click = p.click.get();
  if (click && !p.data.dragging && handlerTarget<PointerClickHandler>(topmost(position)) == click)
    deliver<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.onPointerClick(p.data); });
  if (p.data.dragging)
    deliver<EndDragHandler>(p.drag.get(), [&](EndDragHandler& h) { h.onEndDrag(p.data); });
}

void EventSystem::readTouches(const Touchscreen& ts) {
  for (int slot = 0; slot < ts.touchSlotCount(); ++slot) {
    const TouchControl& t = ts.touch(slot);
    SeenTouch& seen = touches_[slot];
    const int id = t.touchId();
    const TouchPhase phase = t.phase();
    // A new touch in a slot whose last one ended unseen: that one is released first.
    if (seen.down && id != seen.touchId) {
      seen.down = false;
      pointerUp(slot, seen.position);
    }
    if (!seen.down && id != seen.touchId && id != 0 && phase != TouchPhase::None) {
      seen.down = true;
      seen.position = t.startPosition();
      pointerDown(slot, seen.position);
    }
    seen.touchId = id;
    if (!seen.down) continue;
    if (t.position() != seen.position) {
      seen.position = t.position();
      pointerMove(slot, seen.position);
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
      seen.down = false;
      pointerUp(slot, seen.position);
    }
  }
}

}  // namespace engine
