#pragma once
// The game-mode tabs of the play side: each pair is a tab button and the container it shows. The pressed
// tab is chosen (child 0 shown, not interactable), every other one unchosen; the third pair is the
// shared tracks' mode, whose press is reported to analytics.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

struct GameModeTogglePair {
  engine::Ptr<engine::Button> Toggle;
  engine::Ptr<engine::GameObject> GameModeContainer;
};

class GameModesSwitcher : public engine::Component {
 public:
  static constexpr int kMultiplayerPair = 2;

  std::vector<GameModeTogglePair> _pairs;

  void awake() override;  // binds every pair's button
  void SwitchContainers(engine::Button* pressed);
};
