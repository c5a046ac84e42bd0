#pragma once
// Labels of the run clock: the HUD clock follows every tick; the arena clock shows the clock each frame
// until the run is finished.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class TimerDisplayer : public engine::Component {
 public:
  engine::Ptr<engine::Text> _timerText;
  void start() override;
};

class ArenaTimer : public engine::Component {
 public:
  engine::Ptr<engine::Text> _timer;
  void update() override;
};
