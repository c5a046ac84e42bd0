#pragma once
// The music analyser: one persistent component reads the spectrum of the music source each frame into
// arrays made once, folds it into three band arrays and colours the bar groups' materials. The scene's
// effect components (SpectrumVis, SpectrumEffects.h) only read what it publishes.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class Material;
}  // namespace engine

// Nested in SpectrumVis by name (SpectrumVis::KernelSize and so on); declared here, where the kernel's
// bar groups need them.
enum class SpectrumKernelSize { Three = 0, Ten = 1, Eight = 2 };
enum class SpectrumChannelColour { red = 0, green = 1, blue = 2, all = 3 };

class SpectrumKernel : public engine::Component {
 public:
  static constexpr int kBins = 512;
  static engine::Ptr<SpectrumKernel> Instance;

  // The colour settings of one bar group.
  struct BarParams {
    // Set by the first SpectrumVis of the group's size; from then on the kernel colours them.
    std::vector<std::shared_ptr<engine::Material>> materials;
    engine::Color barColor{0, 0.7134147f, 1, 0.4392157f};  // the group's current colour
    SpectrumChannelColour channel = SpectrumChannelColour::red;
    float colorPower = 20;   // band value multiplier
    float colorMax = 5;      // upper bound of a colour component
    float colorLerp = 30;    // per second, while a component rises
    float colorDeLerp = 20;  // per second, while it falls
    float currentRed = 0, currentGreen = 0, currentBlue = 0;  // offsets added to the targets
    bool warnedMaterial = false;
  };

  std::vector<float> spects;  // the magnitudes of the last frame, bin 0 first
  std::vector<float> sizedDownSpectsThree, sizedDownSpectsEight, sizedDownSpectsTen;
  BarParams SpectThreeBar, SpectEightBar, SpectTenBar;
  float threshold = 3;  // the factor of the beat test
  engine::Ptr<engine::AudioSource> source;

  SpectrumKernel();
  void awake() override;
  void update() override;
  void onDestroy() override;

  const std::vector<float>& Bands(SpectrumKernelSize size) const;
  BarParams& BarGroup(SpectrumKernelSize size);

  // One frame's work on what `spects` holds: the band arrays, then the bar groups' colours.
  void Publish(float dt);
  // Band k (from 1) of an array of N takes bin k + 1, so the bands start at bin 2.
  static void FillBands(const std::vector<float>& spectrum, std::vector<float>& bands);
  // Moves the group's colour band by band (each bar starting from the colour the previous one left) and
  // gives bar material i the colour of band i.
  static void ColourBars(BarParams& group, const std::vector<float>& bands, float dt);

 private:
  bool warnedSource_ = false;
};

// A scene value of a spectrum component left empty (or its object gone): nullptr, with one warning per
// component (`warned` is the component's flag).
void WarnEmptyField(bool& warned, const engine::Component& who, std::string_view what);
template <class T>
T* SpectrumField(const engine::Ptr<T>& field, bool& warned, const engine::Component& who, std::string_view what) {
  T* v = field.get();
  if (!v) WarnEmptyField(warned, who, what);
  return v;
}

// The beat test of the effect components: audioSensibility <= spects[audioChannel] x threshold. The
// channel indexes the 512 bins; one that is not there, or a scene without an analyser, gives no answer
// and one warning per component.
class SpectrumBeat {
 public:
  // True on a beat, false otherwise; nullopt when there is nothing to test.
  std::optional<bool> Test(const engine::Component& who, std::string_view kind, int audioChannel,
                           float audioSensibility);
  // The bin's value (0 when there is none).
  float Bin(int audioChannel) const;

 private:
  bool warned_ = false;
};
