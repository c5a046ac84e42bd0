#pragma once
// The virtual GUI size every immediate-mode pass draws in: at least 600 units high, 1000 units over
// the screen's aspect otherwise (1920 x 1080 gives 1067 x 600; 1600 x 1200 gives 1000 x 750).
#include "engine/scene/Component.h"

class Pox2UI : public engine::Component {
 public:
  static int activeWidth;   // 0 until first computed
  static int activeHeight;

  void start() override { Compute(); }
  void update() override { Compute(); }
  // From the current screen size; a screen without pixels leaves the size as it was.
  static void Compute();
  // Both back to 0 (tests).
  static void Reset() { activeWidth = activeHeight = 0; }
};

class ZUI {
 public:
  static float _scale;  // screen pixels per virtual unit
  // Sets the GUI matrix to the virtual scale (computing the size first when it is not yet known).
  static void DownScale();
  static int width() { return Pox2UI::activeWidth; }
  static int height() { return Pox2UI::activeHeight; }
};
