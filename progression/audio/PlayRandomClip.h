#pragma once
// The music player, one for the whole game on the start-up scene's persistent "MusicPlayer": the built-in
// radio (`SoundsContainer.MusicClips`) or the player's own music (`PlayersMusic` on the same object). A
// random clip follows the one that ended, never the same twice in a row while there is another; the
// menu's widget steps through the list, pauses and resumes. At start it applies the stored volumes.
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioSource;
}  // namespace engine
class PlayersMusic;
class SoundsContainer;

// What plays: a radio entry, or an own clip with the artist "Your Music"; all empty when nothing matches.
struct MusicClipInfo {
  std::string Name;
  std::string Artist;
  std::shared_ptr<engine::AudioClip> Clip;
};

class PlayRandomClip : public engine::Component {
 public:
  static engine::Ptr<PlayRandomClip> S;
  static constexpr const char* kOwnArtist = "Your Music";

  engine::Ptr<engine::AudioSource> _audio;  // the source on this object when none is set; plays into "Music"
  std::shared_ptr<engine::AudioMixer> _mixer;  // the main mixer when none is set
  std::shared_ptr<engine::AudioClip> _prevClip;
  bool PlayersRadio = false;  // true: the player's own music
  engine::Ptr<PlayersMusic> pm;
  float _exTime = 0;  // seconds: the length of the clip started last
  float _curTime = 1;  // seconds: the play position seen in the last frame
  bool TutorialMusicPlayed = false;
  engine::Event<> OnNewClipPlayed;
  const SoundsContainer* _soundsContainer = nullptr;  // the configured one when none is set

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  bool HasActiveClip() const;
  float GetCurrentPlayTime() const;
  float GetPlayTime() const;
  std::string GetMusicClipName() const { return GetCurrentMusicClip().Name; }
  std::string GetMusicClipArtistName() const { return GetCurrentMusicClip().Artist; }
  MusicClipInfo GetCurrentMusicClip() const;

  // +1 the next entry, -1 the previous one, wrapping both ways.
  void ChangeClip(int direction);
  // A new source stops the music, so the next frame starts a clip from it; the same one changes nothing.
  void RestartMusic(bool isRadio);
  void PauseClip();
  void UnpauseClip();
  // "s_master", "s_music", "s_effects" onto the mixer (silence is -80 dB).
  void LoadSoundSettings();

 private:
  std::shared_ptr<engine::AudioClip> RandomClip();
  // The clip after `_prevClip`: a different one whenever the list has one.
  std::shared_ptr<engine::AudioClip> NextClip();
  std::shared_ptr<engine::AudioClip> RadioClip(std::size_t index) const;
  std::size_t ListSize() const;
  std::shared_ptr<engine::AudioClip> ListClip(std::size_t index) const;
  void Play(const std::shared_ptr<engine::AudioClip>& clip);
  int _sceneListener = 0;
};
