#pragma once
// The car's sound sources by kind; every play picks a random clip of the sound set named after the kind.
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

enum class CarClipType { EngineSound = 0, Impact = 1, Checkpoint = 2, Scratch = 3, Grounded = 4, LightImpact = 5, Nitro = 6 };
std::string_view CarClipTypeName(CarClipType type);

struct ClipInfo {
  CarClipType Type = CarClipType::EngineSound;
  engine::Ptr<engine::AudioSource> Audio;
  template <class V>
  void fields(V& v) {
    v("Type", Type);
    v("Audio", Audio);
  }
};

class CarAudio : public engine::Component {
 public:
  static engine::Ptr<CarAudio> Instance;

  std::vector<ClipInfo> _sounds;
  template <class V>
  void fields(V& v) {
    v("_sounds", _sounds);
  }

  // The source of the first entry of that type; nullptr, with an error line, when there is none.
  engine::AudioSource* GetAudio(CarClipType type) const;
  void SetVolume(CarClipType type, float volume);
  // LightImpact plays on the Impact source, with a clip of its own set.
  void Play(CarClipType type);
  void Stop(CarClipType type);
  bool isPlaying(CarClipType type) const;

  void awake() override;

 private:
  engine::AudioSource* Find(CarClipType type) const;
};
