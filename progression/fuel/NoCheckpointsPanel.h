#pragma once
// The fast race's panel for a rewind asked for with no rewind booster left: the run freezes behind it,
// and it offers a restart from the start for one unit of fuel, or leaving the track.
#include <functional>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class BackgroundBlur;
class Button;
}  // namespace engine

class NoCheckpointsPanel : public engine::Component {
 public:
  // Scene objects: the panel is this component's object.
  engine::Ptr<engine::Button> _restartBtn;
  engine::Ptr<engine::Button> _toMenuBtn;
  engine::Ptr<engine::BackgroundBlur> _tis;  // on while the panel is open

  // Freezes the run and shows the panel; `restartLaunch` restarts the run from the start.
  void Open(std::function<void()> restartLaunch);
  // Without fuel: the not-enough-fuel dialog, and the panel stays open. Otherwise one unit is spent, the
  // run restarts and the panel closes.
  void Restart();
  // Leaves the track through the pause menu's exit.
  void ToMainMenu();
  void Close();

  bool IsOpen() const { return _open; }

  // A fast-race restart's fuel (this panel's and the pause menu's): one unit spent, or, with the tank
  // empty, the not-enough-fuel dialog and false.
  static bool SpendRestartFuel();

 private:
  std::function<void()> _restartLaunch;
  bool _open = false;
};
