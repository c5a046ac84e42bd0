#pragma once
// The home section's season-pass button: the player's level, the medals toward the next level and a
// mark while a cell is ready to gather. Hidden for the menu's life when fewer than three career tracks
// had a run when it was made.
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class SeasonPassManager;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class SeasonPassButton : public engine::Component {
 public:
  static constexpr int kFinishedTracksNeeded = 3;

  engine::Ptr<engine::Text> _lvlText;
  engine::Ptr<SeasonPassManager> _passManager;
  engine::Ptr<engine::GameObject> _notification;
  engine::Ptr<engine::Image> _fill;
  engine::Ptr<engine::Text> _percentText;

  void awake() override;
  void onEnable() override;

  void UpdateNotification();

 private:
  static engine::Routine DrawWhenReady(engine::Ptr<SeasonPassButton> self);
  bool _hidden = false;
};
