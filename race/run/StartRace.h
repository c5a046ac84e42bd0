#pragma once
// The track's start object: holds the countdown's large label, which the start timer writes.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class StartRace : public engine::Component {
 public:
  static engine::Ptr<StartRace> Instance;
  engine::Ptr<engine::Text> Timer;  // the countdown label

  template <class V> void fields(V& v) { v("Timer", Timer); }
  void awake() override { Instance = this; }
};
