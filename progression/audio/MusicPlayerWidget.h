#pragma once
// The menu's music widget: what plays (name, artist, length and position as "mm:ss", a fill that eases
// a tenth of the way each frame), next, previous, pause and resume. The player outlives the menu, so the
// widget drops its clip subscription when it goes.
#include <string>

#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class MusicPlayerWidget : public engine::Component {
 public:
  engine::Ptr<engine::Text> _musicNameText, _artistNameText, _currTimeText, _playTimeText;
  engine::Ptr<engine::Image> _timeFill;
  engine::Ptr<engine::Button> _nextButton, _previousButton, _pauseButton, _unpauseButton;

  void start() override;
  void update() override;
  void onDestroy() override;

  void UpdateClipInfo();
  void NextClip();
  void PreviousClip();
  void PauseClip();
  void UnpauseClip();

  // "mm:ss" of a play position or length.
  static std::string FormatTime(float seconds);

 private:
  static engine::Routine Subscribe(engine::Ptr<MusicPlayerWidget> self);
  int _subscription = 0;
};
