#include "progression/audio/PlayRandomClip.h"

#include "engine/audio/AudioSource.h"

engine::Ptr<PlayRandomClip> PlayRandomClip::S;

void PlayRandomClip::awake() {
  if (!S.get()) S = this;
}

void PlayRandomClip::onDestroy() {
  if (S.raw() == this) S.reset();
}

void PlayRandomClip::RestartMusic(bool isRadio) {
  if (isRadio == PlayersRadio) return;
  PlayersRadio = isRadio;
  _exTime = 0;
  if (auto* audio = _audio.get()) audio->stop();
}
