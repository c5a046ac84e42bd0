#pragma once
// The persistent touch and pointer singleton: holds the general action asset (always enabled while
// it lives) and answers touch queries from the current touchscreen. Without a touchscreen every
// query gives its neutral value.
#include <memory>

#include "core/input/InputActions.h"
#include "engine/input/Devices.h"
#include "engine/scene/Component.h"

class CommonNewInput : public engine::Component {
 public:
  static engine::Ptr<CommonNewInput> Instance;

  std::unique_ptr<NewPlayerInput> PlayerInput;

  // Touch slots in progress; 0 without a touchscreen.
  int TouchCount() const;
  // The slot's phase; None without a touchscreen. An index not below the slot count is a GameError.
  engine::TouchPhase GetTouchPhase(int touchIndex) const;
  // Pixels, while the slot's touch is in progress; the zero vector otherwise.
  engine::Vector2 GetTouchPosition(int touchIndex) const;
  // The slot itself; nullptr without a touchscreen.
  engine::TouchControl* GetTouch(int touchIndex) const;
  engine::Vector2 GetLastTouchPosition() const { return {_lastTouchPosition.x, _lastTouchPosition.y}; }
  // The "Click" action of map "UI" reads exactly 1.
  bool IsPressing() const;
  // The "Point" action of map "UI": the pointer's screen position.
  engine::Vector2 Pointer() const;

  void onEnable() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::Vector3 _lastTouchPosition;  // z always 0
};
