/*
 * Each frame compares the play position with the length of the clip started last and, once that
 * clip has run out, draws another from the list in use. The draw goes through NextClip() to
 * Play(), which also serves manual steps and stores the length and clip that later frames test
 * against. PlayersRadio selects the list for drawing, stepping and naming alike. awake() has to
 * supply the source and mixer before start() applies the volumes, and S decides which instance
 * acts.
 */
#include "progression/audio/PlayRandomClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/config/ConfigContainer.h"
#include "core/config/SoundsContainer.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/Tutorial.h"
#include "progression/audio/MixerLevels.h"
#include "progression/audio/PlayersMusic.h"

engine::Ptr<PlayRandomClip> PlayRandomClip::S;

namespace {
// NextClip(), ChangeClip() and GetCurrentMusicClip() compare the pointers returned here, so an
// entry must resolve to the same clip object each time.
std::shared_ptr<engine::AudioClip> resolve(const AudioClipRef& ref) {
  return engine::AssetTable::resolveAs<engine::AudioClip>(ref.path, ref.guid);
}
}  // namespace

void PlayRandomClip::awake() {
  // Claimed here and not in start(), so a player created later already finds S taken when its own
  // start() runs.
  if (!S.get()) S = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
  if (!_mixer) _mixer = engine::AudioMixer::main();
  if (!_audio.get()) _audio = getComponent<engine::AudioSource>();
  if (engine::AudioSource* audio = _audio.get()) {
    // update() picks the first clip, so the source must not begin by itself.
    audio->playOnAwake = false;
    if (!audio->outputGroup) audio->outputGroup = _mixer->findGroup("Music");
  }
}

void PlayRandomClip::start() {
  if (!_soundsContainer) _soundsContainer = ConfigContainer::GetConfigFile<SoundsContainer>();
  if (PlayRandomClip* other = S.get(); other && other != this) {
    // One player for the game: a start-up scene loaded again keeps the first.
    engine::GameObject::destroy(gameObject());
    return;
  }
  // Needed when the player that held S during this one's awake() has gone since then.
  S = this;
  LoadSoundSettings();
  // The listener holds this weak pointer and not `this`, so a call after the component's end finds
  // null and returns.
  engine::Ptr<PlayRandomClip> self = this;
  _sceneListener = engine::Engine::current().scenes().addSceneLoadedListener(
      [self](engine::Scene&, engine::LoadSceneMode mode) {
        PlayRandomClip* p = self.get();
        if (!p || mode != engine::LoadSceneMode::Single) return;
        if (engine::AudioSource* audio = p->_audio.get()) {
          audio->play();
          // _curTime still holds the position from the last update(), so the clip resumes there
          // and not at its beginning.
          audio->setTime(p->_curTime);
        }
      });
  if (!pm.get()) pm = getComponent<PlayersMusic>();
  PlayersRadio = engine::KeyValueStore::global().getInt("setRadio", 0) != 0;
}

// A second player that left start() early has no listener and is not S, so its removal leaves the
// first one's state alone.
void PlayRandomClip::onDestroy() {
  if (_sceneListener) engine::Engine::current().scenes().removeSceneLoadedListener(_sceneListener);
  _sceneListener = 0;
  if (S.raw() == this) S.reset();
}

// Dereferences _mixer, so awake() must have run. Without a container the music default comes from
// a default-constructed SoundsContainer.
void PlayRandomClip::LoadSoundSettings() {
  const float musicDefault = _soundsContainer ? _soundsContainer->DefaultMusicSound : SoundsContainer().DefaultMusicSound;
  engine::AudioMixer& mixer = *_mixer;
  MixerLevels::Set(mixer, "Master", MixerLevels::VolumeDb(MixerLevels::StoredVolume("s_master", 1.0f)));
  MixerLevels::Set(mixer, "Music",
                   MixerLevels::MusicDb(MixerLevels::StoredVolume("s_music", musicDefault), MixerLevels::kStartMusicSilence));
  MixerLevels::Set(mixer, "Effects", MixerLevels::VolumeDb(MixerLevels::StoredVolume("s_effects", 1.0f)));
}

void PlayRandomClip::update() {
  engine::AudioSource* audio = _audio.get();
  if (!audio || S.raw() != this) return;  // a second player only waits for its removal
  PlayersMusic* own = pm.get();
  // Own music may still be loading. _exTime is 0 at start and after RestartMusic(), so the first
  // clip to arrive passes the end test below and starts.
  if (PlayersRadio && (!own || own->PlayerClips.empty())) {
    audio->setClip(nullptr);
    return;
  }
  // The clip has ended when the position seen last was in its last second. A clip ending less than a
  // frame past a whole second never shows such a position, so one that ran out in this frame's step
  // counts too (else the music would stop for good after it).
  const float step = engine::Time::unscaledDeltaTime() * std::max(0.0f, audio->pitch());
  // With a 30 s clip, 29.02 rounds up to 30 and counts as the last second, while 28.9 gives 29 and
  // does not. The initial values 1 and 0 pass as well, which is how the very first clip starts.
  const bool lastSecond = std::ceil(_curTime) >= std::ceil(_exTime);
  const bool ranOut = !audio->isPaused() && _exTime > 0 && _curTime + step >= _exTime;
  if ((lastSecond || ranOut) && !audio->isPlaying()) {
    _curTime = 0;
    Play(NextClip());
  }
  // Stored after the end test, so the next frame judges by a position taken before the source
  // stopped.
  _curTime = audio->time();
}

std::shared_ptr<engine::AudioClip> PlayRandomClip::RadioClip(std::size_t index) const {
  if (!_soundsContainer || index >= _soundsContainer->MusicClips.size()) return nullptr;
  return resolve(_soundsContainer->MusicClips[index].Clip);
}

// Counts the same list that ListClip() indexes; both must follow PlayersRadio, or indices would
// point into the wrong list.
std::size_t PlayRandomClip::ListSize() const {
  if (PlayersRadio) return pm.get() ? pm->PlayerClips.size() : 0;
  return _soundsContainer ? _soundsContainer->MusicClips.size() : 0;
}

std::shared_ptr<engine::AudioClip> PlayRandomClip::ListClip(std::size_t index) const {
  if (!PlayersRadio) return RadioClip(index);
  const PlayersMusic* own = pm.get();
  return own && index < own->PlayerClips.size() ? own->PlayerClips[index] : nullptr;
}

// Own clips are drawn evenly, with range() leaving out its upper bound. The radio leaves the
// choice to the container, which also gets the tutorial state. Null means there was nothing to
// draw.
std::shared_ptr<engine::AudioClip> PlayRandomClip::RandomClip() {
  engine::Random& random = engine::Random::global();
  if (PlayersRadio) {
    const std::size_t n = ListSize();
    return n == 0 ? nullptr : ListClip(static_cast<std::size_t>(random.range(0, static_cast<int>(n))));
  }
  if (!_soundsContainer) return nullptr;
  const AudioClipRef* ref = _soundsContainer->RandomMusicClip(Tutorial::IsTutorialFinished(), TutorialMusicPlayed, random);
  return ref ? resolve(*ref) : nullptr;
}

std::shared_ptr<engine::AudioClip> PlayRandomClip::NextClip() {
  std::shared_ptr<engine::AudioClip> clip = RandomClip();
  if (!_prevClip || clip != _prevClip) return clip;
  // Drawing until another clip comes is a uniform pick among the entries of another clip; with none
  // (one clip, or entries that share it) the same clip plays again instead of drawing for ever.
  std::vector<std::shared_ptr<engine::AudioClip>> others;
  // For a list A, B, A, C after A, this collects B and C. Entries that resolve to nothing are left
  // out, so a redraw cannot silence the music.
  for (std::size_t i = 0; i < ListSize(); ++i)
    if (auto c = ListClip(i); c && c != _prevClip) others.push_back(std::move(c));
  if (others.empty()) return clip;
  return others[static_cast<std::size_t>(engine::Random::global().range(0, static_cast<int>(others.size())))];
}

// The clip is set before the event, so a subscriber asking for the current name gets the new one;
// _prevClip still holds the former clip at that moment. A null clip empties the source and leaves
// _exTime as it was.
void PlayRandomClip::Play(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* audio = _audio.get();
  if (!audio) return;
  audio->setClip(clip);
  audio->play();
  if (clip) _exTime = clip->length();
  OnNewClipPlayed();
  _prevClip = clip;
}

void PlayRandomClip::ChangeClip(int direction) {
  const std::size_t n = ListSize();
  if (n == 0) return;
  const engine::AudioSource* audio = _audio.get();
  const std::shared_ptr<engine::AudioClip> playing = audio ? audio->clip() : nullptr;
  // A clip that is not in the list counts as entry 0, so +1 leads to the second entry and -1 to
  // the last.
  long current = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (playing && ListClip(i) == playing) current = static_cast<long>(i);
  long target = current + direction;
  const long size = static_cast<long>(n);
  // C++ keeps the sign in %, hence the added size: with 3 entries, -1 % 3 is -1, plus 3 is 2, the
  // last entry. Going forward, 3 % 3 is 0.
  target = ((target % size) + size) % size;
  Play(ListClip(static_cast<std::size_t>(target)));
}

void PlayRandomClip::RestartMusic(bool isRadio) {
  if (isRadio == PlayersRadio) return;
  PlayersRadio = isRadio;
  // Any position passes the last-second test against 0, and the stop below makes isPlaying()
  // false; update() needs both to start a clip from the new list.
  _exTime = 0;
  if (auto* audio = _audio.get()) audio->stop();
}

void PlayRandomClip::PauseClip() {
  if (auto* audio = _audio.get()) audio->pause();
}

void PlayRandomClip::UnpauseClip() {
  if (auto* audio = _audio.get()) audio->unPause();
}

bool PlayRandomClip::HasActiveClip() const { return _audio.get() && _audio->clip(); }

float PlayRandomClip::GetCurrentPlayTime() const { return _audio.get() ? _audio->time() : 0.0f; }

float PlayRandomClip::GetPlayTime() const { return HasActiveClip() ? _audio->clip()->length() : 0.0f; }

// Looks the playing clip up in the list in use, so a clip that has left that list gives an empty
// result even while it sounds.
MusicClipInfo PlayRandomClip::GetCurrentMusicClip() const {
  const std::shared_ptr<engine::AudioClip> playing = _audio.get() ? _audio->clip() : nullptr;
  MusicClipInfo info;
  if (!playing) return info;
  if (PlayersRadio) {
    if (const PlayersMusic* own = pm.get())
      for (const auto& c : own->PlayerClips)
        if (c == playing) info = {c->name(), kOwnArtist, c};
    return info;
  }
  if (_soundsContainer)
    for (const MusicClip& entry : _soundsContainer->MusicClips)
      if (resolve(entry.Clip) == playing) info = {entry.Name, entry.Artist, playing};
  return info;
}
