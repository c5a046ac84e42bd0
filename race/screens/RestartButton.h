#pragma once
// The HUD's restart button: a tap rewinds to the last checkpoint when released, a hold of `_pressTime`
// restarts the run from the start (on drift tracks any press does at once). After every handled press
// the button rests for 0.5 s of game time.
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class RestartButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  static constexpr float kBlockSeconds = 0.5f;      // scaled time
  static constexpr float kIndicatorDelay = 0.2f;    // s of hold before the indicator shows

  static engine::Ptr<RestartButton> Instance;

  // Scene fields.
  float _pressTime = 3.0f;  // s of hold that restart from the start
  engine::Ptr<engine::Image> _pressFill;
  engine::Ptr<engine::Text> _pressLabel;  // "hold_for_restart" with the seconds left
  engine::Ptr<engine::GameObject> _pressGO;  // the hold indicator

  // While false the button does nothing (nothing in the game clears it; a scene may).
  bool RestartAvaliable = true;

  float GetPressTime() const { return _pressTime; }
  float GetFill() const;
  bool Blocked() const { return _block; }

  void onPointerDown(engine::PointerEventData&) override { _isPressing = true; }
  void onPointerUp(engine::PointerEventData&) override { _isPressing = false; }
  // The pointer as the scene's button would hold it.
  void SetPressing(bool pressing) { _isPressing = pressing; }

  // Indicator hidden, fill full, no press in progress; then the 0.5 s rest.
  void ResetButton();

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  static engine::Routine Block(RestartButton* self);
  bool Held() const;
  bool _isPressing = false;
  bool _block = false;
  float _pressingTime = 0;  // s of hold left; _pressTime while no press is in progress
  engine::RoutineHandle _blockRoutine;
};
