/*
 * Turns held screen buttons into camera moves and slider values into speeds in the shared camera
 * settings. awake notes the configured speeds before start applies the stored slider values, and
 * that order matters because the movement speed is scaled from the noted one. Each slider change
 * updates the settings, the label and the key-value store together.
 */
#include "editor/game/InputUIButtons.h"

#include <cmath>

#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "editor/kit/LE_InputDevices.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

void ClickAndHoldButton::update() {
  // A button that is not held still sends a request, since "Empty" maps to the zero vector.
  if (InputUIButtons* buttons = InputUIButtons::Instance.get()) buttons->Move(isHeldDown ? eventName : "Empty");
}

engine::Vector3 InputUIButtons::Direction(const std::string& dir) {
  if (dir == "A") return {-1, 0, 0};
  if (dir == "D") return {1, 0, 0};
  if (dir == "S") return {0, 0, -1};
  if (dir == "W") return {0, 0, 1};
  if (dir == "Q") return {0, -1, 0};
  if (dir == "E") return {0, 1, 0};
  return {};
}

void InputUIButtons::Move(const std::string& dir) {
  if (LE_InputDeviceKeyboard* keyboard = LE_InputDeviceKeyboard::Instance()) keyboard->MoveCam(Direction(dir));
}

void InputUIButtons::awake() {
  Instance = this;
  _settings = ConfigContainer::GetConfigFile<EditorControlsSettings>();
  if (_settings) {
    _startSpeed = _settings->MovementSpeed;
    _startRotSpeed = _settings->RotationSpeed;
  }
}

void InputUIButtons::start() {
  engine::KeyValueStore& store = engine::KeyValueStore::global();
  const float mov = store.getFloat(kMovSpeedKey, 0.5f), rot = store.getFloat(kRotSpeedKey, 0.5f);
  if (engine::Slider* s = _slider.get()) {
    m_movListener = s->onValueChanged().subscribe(*this, [this](float v) { ChangeMovementSpeed(v); });
    // Set without notifying, so the stored value is applied once, by the explicit calls below, and
    // also when a slider is absent.
    s->setValueWithoutNotify(mov);
  }
  if (engine::Slider* s = _rotSlider.get()) {
    m_rotListener = s->onValueChanged().subscribe(*this, [this](float v) { ChangeRotationSpeed(v); });
    s->setValueWithoutNotify(rot);
  }
  // What the sliders show is what applies, whatever the scene placed in them.
  ChangeMovementSpeed(_slider ? _slider->value() : mov);
  ChangeRotationSpeed(_rotSlider ? _rotSlider->value() : rot);
}

void InputUIButtons::ChangeMovementSpeed(float value) {
  // The slider's middle keeps the configured speed: from 20, a value of 0.5 gives 20 and 0.75
  // gives 30. The label shows twice the speed, cut to a whole number, so 30 reads "60".
  if (_settings) _settings->MovementSpeed = 2 * value * _startSpeed;
  if (engine::Text* label = _movSpeedValueLabel.get())
    label->text = std::to_string(static_cast<long long>(std::trunc(2 * (_settings ? _settings->MovementSpeed : 0))));
  engine::KeyValueStore::global().setFloat(kMovSpeedKey, value);
}

void InputUIButtons::ChangeRotationSpeed(float value) {
  if (_settings) _settings->RotationSpeed = value;
  if (engine::Text* label = _rotSpeedValueLabel.get())
    label->text = std::to_string(static_cast<long long>(std::trunc(value * 100)));
  engine::KeyValueStore::global().setFloat(kRotSpeedKey, value);
}

// Without the restore the next awake would take the scaled speed as its base: at 0.75, 20 would
// become 30 and then 45.
void InputUIButtons::onDestroy() {
  // The asset lives as long as the configuration holder; at shutdown that may have gone first.
  if (_settings && ConfigContainer::_instance)
    if (auto* settings = ConfigContainer::GetConfigFile<EditorControlsSettings>())
      settings->MovementSpeed = _startSpeed;  // the rotation speed stays as last set
  if (Instance.raw() == this) Instance.reset();
}
