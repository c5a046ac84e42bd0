#pragma once
// The music player: so far what the settings call, the switch between the built-in radio and the
// player's own music. The player itself (clips, volumes at start, the music widget) comes with the music.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

class PlayRandomClip : public engine::Component {
 public:
  static engine::Ptr<PlayRandomClip> S;

  engine::Ptr<engine::AudioSource> _audio;
  bool PlayersRadio = false;  // true: the player's own music
  float _exTime = 0;          // seconds: the length of the clip the automatic advance started last

  void awake() override;
  void onDestroy() override;

  // A new source stops the music, so the next frame starts a clip from it; the same one changes nothing.
  void RestartMusic(bool isRadio);
};
