#pragma once
// The start screen of a run: opened by the start countdown once the records the mode needs are there; the
// countdown waits until the player presses play. So far the prompt and its play press: the press-to-start
// prompt on career and editor runs, the start panel with its play button on fast races and shared tracks;
// their pictures, badges and opponents come with the run screens.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class StartScreen : public engine::Component {
 public:
  static engine::Ptr<StartScreen> Instance;

  // Scene objects.
  engine::Ptr<engine::GameObject> _startMenu;    // fast races and shared tracks
  engine::Ptr<engine::Button> _playBtn;          // its play button
  engine::Ptr<engine::Button> _startRaceBtn;     // the press-to-start button
  engine::Ptr<engine::GameObject> _pressToStart;  // the press-to-start prompt

  bool NotPressedPlay = false;

  // Shows the screen of the run's launcher and waits for its play press.
  void Open();
  // The play press: the run-started event, and the screen hides.
  void Play();

  void awake() override;
};
