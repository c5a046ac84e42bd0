/*
 * Keeps three steering sliders, their texts and the key-value store in step. Init subscribes to
 * the sliders once, then reads the stored values into the fields and pushes them onto the sliders.
 * From then on a moved slider rewrites its own text and saves all three values together. Because
 * of that joint save, the whole load has to finish before the first slider is touched.
 */
#include "progression/menu/PlayerControlsSettings.h"

#include <cmath>
#include <string>

#include "core/server/DefaultValues.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {
// The settings menu's page reset deletes these keys by their literal text, so a rename has to be
// made there too.
constexpr const char* kAccelSens = "accel_sens";
constexpr const char* kAccelDz = "accel_deadzone";
constexpr const char* kSliderDz = "slider_deadzone";

engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

void show(const SliderParentPair& row, bool on) {
  if (engine::GameObject* parent = row.Parent.get()) parent->setActive(on);
}

float stored(const char* key, float fallback) {
  const float v = store().getFloat(key, fallback);
  // Infinity is turned down as well as NaN.
  if (std::isfinite(v)) return v;
  engine::Log::warning(std::string("Stored \"") + key + "\" is no number: " + engine::text::toString(fallback));
  return fallback;
}

// A row without a slider gives the fallback; the save passes the loaded field, so that key keeps
// its value.
float valueOf(const SliderParentPair& row, float fallback) {
  engine::Slider* slider = row.Slider.get();
  return slider ? slider->value() : fallback;
}
}  // namespace

void PlayerControlsSettings::Init() {
  if (!_bound) {
    _bound = true;
    auto bind = [this](const SliderParentPair& row, bool isAngle) {
      engine::Slider* slider = row.Slider.get();
      if (!slider) return;
      // The listener goes through self and checks it on each notice, so it does nothing once the
      // component is gone.
      engine::Ptr<PlayerControlsSettings> self = this;
      engine::Ptr<engine::Text> text = row.Percent;
      slider->onValueChanged().subscribe(*this, [self, text, isAngle](float v) {
        if (PlayerControlsSettings* s = self.get()) s->SliderValueChanged(v, text.get(), isAngle);
      });
    };
    bind(_accelSliders[0], true);
    bind(_accelSliders[1], true);
    bind(_sliderSlider, false);
  }
  LoadSliderData();
  ApplySliderData();
}

void PlayerControlsSettings::LoadSliderData() {
  _accelSens = stored(kAccelSens, DefaultValues::DEFAULT_ACCEL_SENS);
  _accelDz = stored(kAccelDz, DefaultValues::DEFAULT_ACCEL_DEAD_ZONE);
  _sliderDz = stored(kSliderDz, DefaultValues::DEFAULT_SLIDER_DEAD_ZONE);
}

void PlayerControlsSettings::ApplySliderData() {
  // Each row shows its value even when the slider already held it (a slider tells only of changes).
  auto apply = [this](const SliderParentPair& row, float v, bool isAngle) {
    engine::Slider* slider = row.Slider.get();
    if (!slider) return;
    slider->setValueWithoutNotify(v);
    SliderValueChanged(slider->value(), row.Percent.get(), isAngle);
  };
  // Showing the first row already saves all three sliders, the other two still with their old
  // values. The fields hold the loaded values, so the save after the last row leaves the store
  // right.
  apply(_accelSliders[0], _accelSens, true);
  apply(_accelSliders[1], _accelDz, true);
  apply(_sliderSlider, _sliderDz, false);
}

void PlayerControlsSettings::SaveSliderData() {
  store().setFloat(kAccelSens, valueOf(_accelSliders[0], _accelSens));
  store().setFloat(kAccelDz, valueOf(_accelSliders[1], _accelDz));
  store().setFloat(kSliderDz, valueOf(_sliderSlider, _sliderDz));
}

void PlayerControlsSettings::SliderValueChanged(float v, engine::Text* text, bool isAngle) {
  // As an angle 0.25 gives "25" and the degree sign; otherwise 0.1 gives "10%".
  if (text) text->text = engine::text::toString(engine::math::roundToInt(v * 100)) + (isAngle ? "\u00B0" : "%");
  SaveSliderData();
}

void PlayerControlsSettings::ShowSliders(VisibleSliders which) {
  show(_accelSliders[0], which == VisibleSliders::Accelerometer);
  show(_accelSliders[1], which == VisibleSliders::Accelerometer);
  show(_sliderSlider, which == VisibleSliders::Slider);
}
