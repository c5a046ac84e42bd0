#pragma once
// The run scene's holder of a driving asset, for the restart button and the engine-sound bridge.
#include <memory>

#include "core/input/InputActions.h"
#include "engine/scene/Component.h"

class InputManager : public engine::Component {
 public:
  // A later manager replaces an earlier one.
  static engine::Ptr<InputManager> Instnace;

  CarInput& GetInput() const { return *_Input; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  std::unique_ptr<CarInput> _Input;
};
