#pragma once
// Pointer events at screen positions (touches, the mouse, or a test): the topmost UI element under
// the pointer (see ui::raycastAll) is found, and the first object from it up its parents that has a
// handler of the event's kind gets it, on every such enabled component of that object.
#include <map>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       // screen pixels, origin bottom left
  Vector2 delta;          // since the previous event of this pointer
  Vector2 pressPosition;
  GameObject* pointerPress = nullptr;  // took the press (down handler, else click handler)
  GameObject* pointerDrag = nullptr;   // takes the drag
  bool dragging = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(PointerEventData& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(PointerEventData& e) = 0;
};

class Touchscreen;

class EventSystem {
 public:
  // The current engine's.
  static EventSystem& current();

  float dragThreshold = 10;  // screen pixels before a press becomes a drag

  void pointerDown(int pointerId, Vector2 position);
  void pointerMove(int pointerId, Vector2 position);
  // A click goes to the press's click target when the pointer is released over it without dragging.
  void pointerUp(int pointerId, Vector2 position);
  bool isPressed(int pointerId) const { return pointers_.count(pointerId) != 0; }
  // Any UI element under the position takes pointer hits.
  static bool isPointerOverUi(Vector2 position);

  // The touchscreen's touches as pointers (pointer id = slot): a new touch presses, a moved one moves,
  // an ended one releases. The input update calls it, so a finger works the widgets as a test's tap does.
  void readTouches(const Touchscreen& touchscreen);

 private:
  struct Pointer {
    PointerEventData data;
    Ptr<GameObject> press, click, drag;
  };
  std::map<int, Pointer> pointers_;
  struct SeenTouch {
    int touchId = 0;
    bool down = false;
    Vector2 position;
  };
  std::map<int, SeenTouch> touches_;  // by slot
};

}  // namespace engine
