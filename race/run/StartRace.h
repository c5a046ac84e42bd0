#pragma once
// The start object's countdown label ("- : -", "3", "2", "1", "GO"), which the start timer writes.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class StartRace : public engine::Component {
 public:
  static engine::Ptr<StartRace> Instance;

  engine::Ptr<engine::Text> Timer;
  template <class V>
  void fields(V& v) {
    v("Timer", Timer);
  }

  void awake() override { Instance = this; }
};
