/*
 * Tells in story lines which clip plays and where the game is, and how the mix sounds around a
 * pause. AfterFrame moves its subscription when a different music player appears, and the
 * callback, clipStarted, writes the clip lines. Pause and resume are timed by two timestamps that
 * hold -1 while idle. SwitchToOwnMusic is a separate step machine, to be called once a frame until
 * it returns true.
 */
#include "app/HeadlessMusicListener.h"

#include <cmath>

#include "app/Scenes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiDriver.h"
#include "progression/Tutorial.h"
#include "progression/audio/LowpassController.h"
#include "progression/audio/PlayRandomClip.h"
#include "progression/audio/PlayersMusic.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/PauseMenu.h"

namespace {
std::string heard(const PlayRandomClip& p) {
  if (!p.HasActiveClip()) return "nothing";
  return "\"" + p.GetMusicClipName() + "\" by " + p.GetMusicClipArtistName();
}

std::string muffle() {
  float effects = 0;
  engine::AudioMixer::main()->getFloat("Effects", effects);
  return "the cut-off at " + std::to_string(static_cast<int>(std::lround(LowpassController::Instance().GetCuttoff()))) +
         " Hz, the effects at " + std::to_string(static_cast<int>(std::lround(effects))) + " dB";
}
}  // namespace

std::string HeadlessMusicListener::where() const {
  // The tutorial is asked first, so its run is told as the tutorial and not by its track name.
  if (Tutorial* t = Tutorial::Instance.get(); t && t->TutorialActive) return "in the tutorial";
  engine::SceneManager& scenes = engine::Engine::current().scenes();
  if (scenes.sceneByName(Scenes::kManagerScene)) return "on " + TrackDataBus::Instance().Data.TrackName;
  if (scenes.sceneByName(Scenes::kMenuScene)) return "in the menu";
  if (scenes.sceneByName(Scenes::kLevelEditorScene)) return "in the editor";
  return "in the start-up";
}

void HeadlessMusicListener::clipStarted() {
  const PlayRandomClip* p = player_.get();
  if (!p || !p->HasActiveClip()) return;
  // The first two clips of each stay somewhere tell what plays there; the rest only repeat it. The
  // start-up's are told with the tutorial's start.
  const std::string place = where();
  if (place == "in the start-up") return;
  if (place != place_) place_ = place, clipsHere_ = 0;
  // A third clip in the menu stays untold; the first one after a change to a track is told again,
  // because the count went back to 0.
  if (++clipsHere_ > 2) return;
  note_(std::string("music: ") + (p->PlayersRadio ? "own music" : "the radio") + " plays " + heard(*p) + ", " + where());
}

HeadlessMusicListener::~HeadlessMusicListener() {
  if (PlayRandomClip* p = player_.get()) p->OnNewClipPlayed.unsubscribe(subscription_);
}

void HeadlessMusicListener::AfterFrame() {
  PlayRandomClip* p = PlayRandomClip::S.get();
  if (p && p != player_.get()) {
    // subscription_ holds a single id, so the old player must lose the callback before the new id
    // overwrites it.
    if (PlayRandomClip* old = player_.get()) old->OnNewClipPlayed.unsubscribe(subscription_);
    player_ = p;
    subscription_ = p->OnNewClipPlayed.subscribe([this] { clipStarted(); });
    if (p->HasActiveClip()) clipStarted();
  }
  if (!p) return;

  Tutorial* tutorial = Tutorial::Instance.get();
  if (!tutorialNoted_ && tutorial && tutorial->TutorialActive) {
    tutorialNoted_ = true;
    note_("music: the tutorial run begins to " + heard(*p));
  }

  const float now = engine::Time::unscaledTime();
  if (PauseMenu::IsPaused) {
    // Measured in unscaled time, which runs on while the game's clock stands. A pause begun at
    // 10.0 is told from 10.9 on, a shorter one not at all.
    if (pausedAt_ < 0) pausedAt_ = now, pauseNoted_ = false;
    if (!pauseNoted_ && now - pausedAt_ >= 0.9f) {
      pauseNoted_ = true;
      note_("music: paused " + where() + ": " + muffle() + " (fading to -80), " + heard(*p) + " plays on");
    }
  } else if (pausedAt_ >= 0) {
    pausedAt_ = -1;
    resumedAt_ = now;
  }
  if (resumedAt_ >= 0 && now - resumedAt_ >= 1.7f) {
    resumedAt_ = -1;
    note_("music: the run went on: " + muffle());
  }
}

bool HeadlessMusicListener::SwitchToOwnMusic() {
  PlayRandomClip* p = PlayRandomClip::S.get();
  const PlayersMusic* own = p ? p->pm.get() : nullptr;
  if (switchStep_ == 0) {
    // With no own-music object there is nothing to switch to, so the answer is true; while its
    // files load it is false and the caller asks again.
    if (!own || own->IsLoading()) return !own;
    if (own->PlayerClips.empty() || p->PlayersRadio) return true;
  }
  const std::string window = Scenes::kMenuSettingsWindow;
  switch (switchStep_) {
    case 0:
      note_("music: " + std::to_string(own->PlayerClips.size()) + " own files loaded; the settings switch to them");
      engine::ui::click(Scenes::kMenuSettingsButton);
      break;
    case 1: engine::ui::click(window + "/Tabs/SoundTab"); break;
    case 2: engine::ui::click(window + "/Pages/Sound/OwnMusic"); break;
    case 3: engine::ui::click(Scenes::kMenuSettingsBack); break;
    default: return true;
  }
  // Checked in the same call as the last click; the next call falls to the default case and
  // returns true.
  if (++switchStep_ == 4 && !(p && p->PlayersRadio)) note_("music: the own-music switch did not take");
  return false;
}
