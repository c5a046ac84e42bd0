#include "core/diagnostics/ZUI.h"

#include <algorithm>

#include "engine/base/Math.h"
#include "engine/ui/Gui.h"

int Pox2UI::activeWidth = 0;
int Pox2UI::activeHeight = 0;
float ZUI::_scale = 1;

void Pox2UI::Compute() {
  int sw = engine::Gui::screenWidth();
  int sh = engine::Gui::screenHeight();
  if (sw <= 0 || sh <= 0) return;
  float aspect = static_cast<float>(sw) / static_cast<float>(sh);
  int r = engine::math::roundToInt(1000.0f / aspect);
  int v = std::max(r, 600);
  float k = static_cast<float>(v) / static_cast<float>(sh);
  activeWidth = engine::math::roundToInt(k * static_cast<float>(sw));
  activeHeight = engine::math::roundToInt(k * static_cast<float>(sh));
}

void ZUI::DownScale() {
  if (Pox2UI::activeWidth <= 0) Pox2UI::Compute();
  if (Pox2UI::activeWidth > 0) _scale = static_cast<float>(engine::Gui::screenWidth()) / static_cast<float>(Pox2UI::activeWidth);
  engine::Gui::current().matrix = engine::Matrix4x4::scale({_scale, _scale, 1});
}
