#pragma once
// The editor camera's on-screen flight: hold buttons ("W", "A", "S", "D", "Q", "E"), each asking for its
// move every frame, and the two speed sliders, whose values are stored ("mov_speed", "rot_speed") and
// written into the camera settings.
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine
class EditorControlsSettings;

class ClickAndHoldButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  std::string eventName;  // the direction letter
  bool isHeldDown = false;
  bool IsHeldDown() const { return isHeldDown; }
  void OnPointerDown() { isHeldDown = true; }
  void OnPointerUp() { isHeldDown = false; }
  void onPointerDown(engine::PointerEventData&) override { OnPointerDown(); }
  void onPointerUp(engine::PointerEventData&) override { OnPointerUp(); }
  // Asks for this button's move of the frame (a zero one when not held).
  void update() override;
  void onDisable() override { isHeldDown = false; }
};

class InputUIButtons : public engine::Component {
 public:
  static inline engine::Ptr<InputUIButtons> Instance;
  static constexpr const char* kMovSpeedKey = "mov_speed";
  static constexpr const char* kRotSpeedKey = "rot_speed";

  engine::Ptr<engine::Text> _movSpeedValueLabel;
  engine::Ptr<engine::Text> _rotSpeedValueLabel;
  engine::Ptr<engine::Slider> _slider;
  engine::Ptr<engine::Slider> _rotSlider;
  EditorControlsSettings* _settings = nullptr;
  float _startSpeed = 0;
  float _startRotSpeed = 0;

  // The unit move of a direction letter in camera axes; zero for any other text.
  static engine::Vector3 Direction(const std::string& dir);
  void Move(const std::string& dir);
  void ChangeMovementSpeed(float value);
  void ChangeRotationSpeed(float value);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  int m_movListener = 0, m_rotListener = 0;
};
