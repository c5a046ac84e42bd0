// The music: one player for the whole game on the start-up scene, and the widget that shows it in the
// menu's home section.
#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Selectable.h"
#include "progression/audio/MusicPlayerWidget.h"
#include "progression/audio/PlayRandomClip.h"
#include "progression/audio/PlayersMusic.h"

namespace Scenes {

using engine::GameObject;
using widgets::child;
using widgets::label;

// Sets up the two halves of the game's music separately. BuildMusicPlayer makes a root object
// whose clip picker is handed the audio source beside it, and BuildMusicWidget makes the display
// under the home section. Neither holds a pointer to the other here, so either can be built
// without the other.
void BuildMusicPlayer() {
  auto& go = GameObject::create(kMusicPlayer);
  auto& source = go.addComponent<engine::AudioSource>();
  source.playOnAwake = false;
  go.addComponent<PlayersMusic>();
  go.addComponent<PlayRandomClip>()._audio = &source;
}

MusicPlayerWidget& BuildMusicWidget(GameObject& home) {
  auto& go = child(home, "MusicPlayer");
  auto& widget = go.addComponent<MusicPlayerWidget>();
  widget._musicNameText = &label(go, "Name");
  widget._artistNameText = &label(go, "Artist");
  widget._currTimeText = &label(go, "CurrentTime", "00:00");
  widget._playTimeText = &label(go, "PlayTime", "00:00");
  auto& fill = child(go, "Fill").addComponent<engine::Image>();
  fill.type = engine::ImageType::Filled;
  fill.setFillAmount(0);
  widget._timeFill = &fill;
  // Makes a button child of the widget and returns its address. It captures `go` by reference, so
  // it must not outlive this call.
  auto button = [&](const char* name) {
    auto& b = child(go, name);
    b.addComponent<engine::Image>();
    return &b.addComponent<engine::Button>();
  };
  widget._nextButton = button("Next");
  widget._previousButton = button("Previous");
  widget._pauseButton = button("Pause");
  widget._unpauseButton = button("Unpause");
  // Pause and Unpause are separate objects; hiding this one makes Pause the one on show at first.
  widget._unpauseButton->gameObject().setActive(false);
  return widget;
}

}  // namespace Scenes
