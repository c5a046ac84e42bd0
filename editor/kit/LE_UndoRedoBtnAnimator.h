#pragma once
// Small editor widgets: the undo and redo buttons' look (dimmed while there is nothing to undo or redo)
// and the help window's choice of input (the touchscreen's help at start).
#include <optional>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Graphic;
class Text;
class Toggle;
}  // namespace engine

class LE_UndoRedoBtnAnimator : public engine::Component {
 public:
  static constexpr float kUnavailableAlpha = 0.7f;
  int m_type = 0;  // undo 0, redo 1
  std::vector<engine::Ptr<engine::Graphic>> _images;
  engine::Ptr<engine::Text> _text;
  std::optional<bool> m_lastAvailable;  // what is shown

  void update() override;
};

class LE_HelpSelector : public engine::Component {
 public:
  engine::Ptr<engine::Toggle> MOUSE_AND_KEYBOARD_TOGGLE;
  engine::Ptr<engine::Toggle> TOUCHSCREEN_TOGGLE;
  void start() override;
};
