#pragma once
// The muffle of the whole mix: the master low-pass cut-off and the effects level, moved at once or
// tweened on unscaled time (so a pause with time scale 0 still fades). One per process, on the main mixer.
#include "engine/tween/Tween.h"

class LowpassController {
 public:
  static constexpr float kOpenCutoff = 22000.0f;
  static constexpr float kMuffledCutoff = 1000.0f;
  static constexpr float kSilentDb = -80.0f;

  static LowpassController& Instance();

  // The current "MasterCutoff" of the main mixer.
  float GetCuttoff() const;
  // On: 22000 Hz, off: 1000 Hz; a running cut-off tween stops where it is.
  void SwitchMasterSound(bool on, float seconds);
  // On: the stored effects volume "s_effects" in dB, off: -80 dB; a running effects tween stops where it is.
  void SwitchEffectsLevel(bool on, float seconds);

 private:
  engine::Tween _cutoffTween;
  engine::Tween _effectsLvlTween;
};
