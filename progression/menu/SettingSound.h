#pragma once
// The three volume sliders of the settings window (master, music, effects, stored as the floats
// "s_master", "s_music", "s_effects" in 0..1) and the mixer levels they set.
#include <array>
#include <memory>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioMixer;
class Slider;
class Text;
}  // namespace engine

class SettingSound : public engine::Component {
 public:
  std::shared_ptr<engine::AudioMixer> _mixer;         // the main mixer when none is set
  std::array<engine::Ptr<engine::Slider>, 3> _sliders;  // master, music, effects
  std::array<engine::Ptr<engine::Text>, 3> _percents;

  // The sliders take the stored volumes and the mixer their levels.
  void Init();
  void SetMaster(float v);
  void SetMusic(float v);
  void SetEffects(float v);

 private:
  void Apply(int index, const char* parameter, const char* key, float v, float db);
  engine::AudioMixer& Mixer();
  bool _bound = false;
};
