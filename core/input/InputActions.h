#pragma once
// The game's two action assets, built from the JSON texts "input/CarInput" and "input/NewPlayerInput"
// (assets/input/). Each holds its built asset and one handle per map and per action, looked up by name
// at construction: a missing name is a GameError.
#include <memory>
#include <string_view>

#include "engine/input/InputAction.h"

// The driving asset: the car controller builds its own, InputManager holds another.
class CarInput {
 public:
  CarInput();                                // from the text resource
  explicit CarInput(std::string_view json);  // from a given text
  CarInput(const CarInput&) = delete;
  CarInput& operator=(const CarInput&) = delete;

  std::unique_ptr<engine::InputActionAsset> asset;

  struct PlayerActions {
    engine::InputActionMap* map;
    engine::InputAction *Acceleration, *Brake, *Steering, *Accel;
  } Player;
  struct ClicksActions {
    engine::InputActionMap* map;
    engine::InputAction *Navigate, *Submit, *Cancel, *Point, *Click, *ScrollWheel, *MiddleClick, *RightClick,
        *TrackedDevicePosition, *TrackedDeviceOrientation;
  } Clicks;
  struct UIActions {
    engine::InputActionMap* map;
    engine::InputAction *Restart, *CameraY, *CameraX, *camtest, *Look;
  } UI;

  void Enable() { asset->enable(); }
  void Disable() { asset->disable(); }
};

// The general asset of CommonNewInput: console key, editor keys, the drift check's S key, pointers.
class NewPlayerInput {
 public:
  NewPlayerInput();
  explicit NewPlayerInput(std::string_view json);
  NewPlayerInput(const NewPlayerInput&) = delete;
  NewPlayerInput& operator=(const NewPlayerInput&) = delete;

  std::unique_ptr<engine::InputActionAsset> asset;

  struct PlayerActions {
    engine::InputActionMap* map;
    engine::InputAction *Move, *Look, *Fire, *OpenConsole, *Alt, *EditorUp, *EditorDown, *Shift, *Ctrl, *Z, *Y, *S,
        *Focus, *Accelerometer, *Space;
  } Player;
  struct UIActions {
    engine::InputActionMap* map;
    engine::InputAction *Navigate, *Submit, *Cancel, *Point, *Click, *ClickRight, *ScrollWheel, *MiddleClick,
        *RightClick, *TrackedDevicePosition, *TrackedDeviceOrientation;
  } UI;

  void Enable() { asset->enable(); }
  void Disable() { asset->disable(); }
};

// The text of a shipped action asset ("CarInput", "NewPlayerInput"); GameError when it is missing.
std::string LoadInputActionsText(std::string_view assetName);
