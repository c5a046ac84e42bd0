#include "core/input/InputActions.h"

#include <string>

#include "engine/base/Error.h"
#include "engine/storage/Files.h"

using engine::GameError;
using engine::InputActionAsset;

std::string LoadInputActionsText(std::string_view assetName) {
  auto text = engine::TextResources::load("input/" + std::string(assetName));
  if (!text) throw GameError("input actions \"" + std::string(assetName) + "\" are missing");
  return *text;
}

namespace {
std::unique_ptr<InputActionAsset> build(std::string_view json, std::string_view expectedName) {
  auto asset = InputActionAsset::fromJson(json);
  if (asset->name() != expectedName)
    throw GameError("input actions \"" + asset->name() + "\" given where \"" + std::string(expectedName) + "\" belong");
  return asset;
}
}  // namespace

CarInput::CarInput() : CarInput(LoadInputActionsText("CarInput")) {}

CarInput::CarInput(std::string_view json) : asset(build(json, "CarInput")) {
  auto& p = asset->actionMap("Player");
  Player = {&p, &p.action("Acceleration"), &p.action("Brake"), &p.action("Steering"), &p.action("Accel")};
  auto& c = asset->actionMap("Clicks");
  Clicks = {&c,
            &c.action("Navigate"),
            &c.action("Submit"),
            &c.action("Cancel"),
            &c.action("Point"),
            &c.action("Click"),
            &c.action("ScrollWheel"),
            &c.action("MiddleClick"),
            &c.action("RightClick"),
            &c.action("TrackedDevicePosition"),
            &c.action("TrackedDeviceOrientation")};
  auto& u = asset->actionMap("UI");
  UI = {&u, &u.action("Restart"), &u.action("CameraY"), &u.action("CameraX"), &u.action("camtest"), &u.action("Look")};
}

NewPlayerInput::NewPlayerInput() : NewPlayerInput(LoadInputActionsText("NewPlayerInput")) {}

NewPlayerInput::NewPlayerInput(std::string_view json) : asset(build(json, "NewPlayerInput")) {
  auto& p = asset->actionMap("Player");
  Player = {&p,
            &p.action("Move"),
            &p.action("Look"),
            &p.action("Fire"),
            &p.action("OpenConsole"),
            &p.action("Alt"),
            &p.action("Editor Up"),
            &p.action("Editor Down"),
            &p.action("Shift"),
            &p.action("Ctrl"),
            &p.action("Z"),
            &p.action("Y"),
            &p.action("S"),
            &p.action("Focus"),
            &p.action("Accelerometer"),
            &p.action("Space")};
  auto& u = asset->actionMap("UI");
  UI = {&u,
        &u.action("Navigate"),
        &u.action("Submit"),
        &u.action("Cancel"),
        &u.action("Point"),
        &u.action("Click"),
        &u.action("ClickRight"),
        &u.action("ScrollWheel"),
        &u.action("MiddleClick"),
        &u.action("RightClick"),
        &u.action("TrackedDevicePosition"),
        &u.action("TrackedDeviceOrientation")};
}
