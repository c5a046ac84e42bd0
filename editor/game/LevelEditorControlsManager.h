#pragma once
// The editor's look-inversion window: two toggles whose states are stored ("inv_y", "inv_x") and kept in
// process-wide flags that the touch device reads.
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Toggle;
class GameObject;
}  // namespace engine

class LevelEditorControlsManager : public engine::Component {
 public:
  static constexpr const char* kInvYKey = "inv_y";
  static constexpr const char* kInvXKey = "inv_x";
  static inline bool InversedY = false;
  static inline bool InversedX = false;

  engine::Ptr<engine::GameObject> _settingsWindow;
  engine::Ptr<engine::Button> _openBtn;
  engine::Ptr<engine::Button> _closeBtn;
  engine::Ptr<engine::Toggle> _Y;
  engine::Ptr<engine::Toggle> _X;

  void Load();
  void InverseY();
  void InverseX();
  void Open();
  void Close();

  void start() override { Load(); }
};
