#pragma once
// The three steering tuning sliders of the settings window (accelerometer sensitivity and dead zone,
// slide-steering dead zone), stored as "accel_sens", "accel_deadzone" and "slider_deadzone", which the
// car controller reads at the start of a run. On the same object as the `SettingsMenu`.
#include <array>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

struct SliderParentPair {
  engine::Ptr<engine::GameObject> Parent;  // the row
  engine::Ptr<engine::Slider> Slider;
  engine::Ptr<engine::Text> Percent;
};

enum class VisibleSliders { None = 0, Slider = 1, Accelerometer = 2 };

class PlayerControlsSettings : public engine::Component {
 public:
  std::array<SliderParentPair, 2> _accelSliders;  // sensitivity, dead zone
  SliderParentPair _sliderSlider;                 // the slide steering's dead zone

  void Init();
  void ShowSliders(VisibleSliders which);
  void LoadSliderData();
  void ApplySliderData();
  void SaveSliderData();
  // The row's text: v x 100 to the nearest integer (ties to even), then the degree sign or "%".
  void SliderValueChanged(float v, engine::Text* text, bool isAngle);

  float AccelSens() const { return _accelSens; }
  float AccelDz() const { return _accelDz; }
  float SliderDz() const { return _sliderDz; }

 private:
  float _accelSens = 0, _accelDz = 0, _sliderDz = 0;
  bool _bound = false;  // the sliders' listeners, once: a page reset sets up again
};
