#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Selectable::isInteractable() const { return interactable_ && ui::groupsAllowInteraction(*this); }
bool Selectable::acceptsPointer() const { return isInteractable() && ui::pointerCanReach(*this); }

bool Button::click() {
  if (!acceptsPointer()) return false;
  onClick_.invoke();
  return true;
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  changed_.invoke(on);
}

bool Toggle::click() {
  if (!acceptsPointer()) return false;
  setIsOn(!isOn_);
  return true;
}

float Slider::clampValue(float v) const {
  if (std::isnan(v)) v = min_;
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = math::clamp(v, lo, hi);
  if (whole_) v = math::roundHalfEven(v);
  return v;
}

void Slider::setRange(float min, float max) {
  min_ = min;
  max_ = max;
  setValue(value_);
}

void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  setValue(value_);
}

void Slider::setValue(float v) {
  float c = clampValue(v);
  if (c == value_) return;
  value_ = c;
  changed_.invoke(c);
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

float Slider::normalizedValue() const { return min_ == max_ ? 0.0f : math::inverseLerp(min_, max_, value_); }
void Slider::setNormalizedValue(float t) { setValue(math::lerp(min_, max_, t)); }

void Slider::followPointer(Vector2 pos) {
  Rect r = ui::screenRect(gameObject());
  if (r.width > 0) dragTo((pos.x - r.x) / r.width);
}

bool Slider::dragTo(float normalized) {
  if (!acceptsPointer()) return false;
  setNormalizedValue(normalized);
  return true;
}

}  // namespace engine
