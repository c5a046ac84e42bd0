#include "core/input/InputManager.h"

engine::Ptr<InputManager> InputManager::Instnace;

void InputManager::awake() {
  Instnace = this;
  _Input = std::make_unique<CarInput>();
}

void InputManager::onEnable() {
  if (_Input) _Input->Enable();
}

void InputManager::onDisable() {
  if (_Input) _Input->Disable();
}
