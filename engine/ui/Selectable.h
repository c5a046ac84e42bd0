#pragma once
// Widgets that take input: buttons, toggles and sliders. A click or drag reaches them only while they
// are interactable, active, and no canvas or canvas group above shuts input off.
#include <functional>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Interactable here and allowed by every canvas group above.
  bool isInteractable() const;
  // The pointer can reach it and it is interactable.
  bool acceptsPointer() const;

 private:
  bool interactable_ = true;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  // Listeners: subscribe (keep the id to remove one), unsubscribe, clear to remove all.
  Event<>& onClick() { return onClick_; }
  // A press by the pointer: runs the listeners when the button accepts the pointer; false otherwise.
  bool click();
  void onPointerClick(PointerEventData&) override { click(); }

 private:
  Event<> onClick_;
};

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  void setIsOn(bool on);  // raises onValueChanged when the value changes
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }
  Event<bool>& onValueChanged() { return changed_; }
  bool click();  // flips the value when it accepts the pointer
  void onPointerClick(PointerEventData&) override { click(); }

 private:
  bool isOn_ = false;
  Event<bool> changed_;
};

// Pointer presses and drags set the value from the position along its screen rectangle, left to right.
class Slider : public Selectable, public PointerDownHandler, public DragHandler {
 public:
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setRange(float min, float max);  // the value is kept inside
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool on);
  float value() const { return value_; }
  void setValue(float v);  // clamped (and rounded, halves to even, with whole numbers); raises on change
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);
  Event<float>& onValueChanged() { return changed_; }
  // A drag of the handle to a fraction of the track; false when it does not accept the pointer.
  bool dragTo(float normalized);
  void onPointerDown(PointerEventData& e) override { followPointer(e.position); }
  void onDrag(PointerEventData& e) override { followPointer(e.position); }

 private:
  void followPointer(Vector2 screenPosition);
  float clampValue(float v) const;
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  Event<float> changed_;
};

}  // namespace engine
