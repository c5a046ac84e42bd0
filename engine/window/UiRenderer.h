#pragma once
// Draws the UI widget models (images, raw images, texts) over the scene with Dear ImGui's draw lists, in
// the order and traversal of the UI hit test, so what shows on top is what a tap reaches. No ImGui
// widgets: the widgets stay the engine's, with their handlers in the EventSystem. Internal.
#include <vector>

#include "engine/base/Math.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class Canvas;
class GpuResources;
class Graphic;

class UiRenderer {
 public:
  UiRenderer(GpuResources& gpu, ImFont* regular, ImFont* bold) : gpu_(gpu), regular_(regular), bold_(bold) {}

  // Every enabled canvas of the current engine's render world into the draw list, for a screen of
  // `screenHeight` pixels (UI rects count from the lower left, ImGui's from the top).
  void draw(ImDrawList& list, int screenHeight);

  // The canvases in drawing order (first drawn first), as the hit test would reach them reversed.
  static std::vector<Canvas*> drawingOrder();

 private:
  void drawGraphic(ImDrawList& list, const Graphic& g, float scaleFactor, int screenHeight);

  GpuResources& gpu_;
  ImFont* regular_;
  ImFont* bold_;
};

}  // namespace engine
