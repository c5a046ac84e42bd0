/*
 * Turns the playing music into numbers and colours once per frame. The update fetches the
 * magnitudes, or zeroes them when there is no source, and hands over to Publish, which fills the
 * band arrays before the colours computed from them. One component registers itself in Instance on
 * awake, and the beat test reaches the bins through that pointer, giving no answer while it is
 * empty.
 */
#include "progression/audio/SpectrumKernel.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

engine::Ptr<SpectrumKernel> SpectrumKernel::Instance;

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// One colour component toward its target: the rate is `up` while the target is above it.
float moveComponent(float value, float target, float factor, float max) {
  // The clamp applies to the result, not the target: from 0 toward 20 at factor 0.6 gives 12,
  // which a max of 5 cuts to 5. Negative offsets cannot push a component below 0.
  return std::clamp(value + (target - value) * factor, 0.0f, max);
}
}  // namespace

SpectrumKernel::SpectrumKernel()
    : spects(kBins, 0.0f), sizedDownSpectsThree(3, 0.0f), sizedDownSpectsEight(8, 0.0f), sizedDownSpectsTen(10, 0.0f) {}

void SpectrumKernel::awake() {
  // Instance is left as it is here, so readers keep the analyser they already use.
  if (SpectrumKernel* live = Instance.get(); live && live != this) {
    engine::GameObject::destroy(&gameObject());  // the first analyser goes on
    return;
  }
  Instance = this;
  // Without this a scene load would take the analyser away with its object.
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

void SpectrumKernel::onDestroy() {
  // A duplicate being destroyed must not clear the pointer to the analyser that stays.
  if (Instance.raw() == this) Instance.reset();
}

void SpectrumKernel::update() {
  if (Instance.raw() != this) return;  // removed at the end of this frame
  if (engine::AudioSource* s = source.get()) {
    s->getSpectrumData(spects, 0, engine::FftWindow::BlackmanHarris);
  } else {
    // Clearing lets bars and beats fall silent instead of holding the last spectrum for good.
    std::fill(spects.begin(), spects.end(), 0.0f);
    if (!warnedSource_) {
      warnedSource_ = true;
      engine::Log::warning("SpectrumKernel: no audio source to analyse on " + gameObject().name());
    }
  }
  Publish(engine::Time::deltaTime());
}

void SpectrumKernel::Publish(float dt) {
  // The bands come first because the colours below are computed from them.
  FillBands(spects, sizedDownSpectsThree);
  FillBands(spects, sizedDownSpectsEight);
  FillBands(spects, sizedDownSpectsTen);
  for (auto [group, bands] : {std::pair{&SpectThreeBar, &sizedDownSpectsThree},
                              std::pair{&SpectEightBar, &sizedDownSpectsEight},
                              std::pair{&SpectTenBar, &sizedDownSpectsTen}})
    if (!group->materials.empty()) ColourBars(*group, *bands, dt);
}

void SpectrumKernel::FillBands(const std::vector<float>& spectrum, std::vector<float>& bands) {
  for (std::size_t k = 0; k < bands.size(); ++k) {
    // Ten bands read bins 2 to 11. A spectrum too short for a band gives 0 there.
    const float* bin = engine::checkedAt(spectrum, k + 2);
    bands[k] = bin ? *bin : 0.0f;
  }
}

void SpectrumKernel::ColourBars(BarParams& g, const std::vector<float>& bands, float dt) {
  // A reference, so the colour carries over from bar to bar and from one frame to the next.
  engine::Color& c = g.barColor;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const float v = bands[i] * g.colorPower;
    // At 0.02 s a rise of 30 per second gives 0.6 and a fall of 20 gives 0.4. The cap at 1 makes a
    // long frame land on the target rather than pass it.
    auto factor = [&](float value, float target) { return clamp01(dt * (target > value ? g.colorLerp : g.colorDeLerp)); };
    switch (g.channel) {
      case SpectrumChannelColour::red:
        c.r = moveComponent(c.r, v + g.currentRed, factor(c.r, v + g.currentRed), g.colorMax);
        break;
      case SpectrumChannelColour::green:
        c.g = moveComponent(c.g, v + g.currentGreen, factor(c.g, v + g.currentGreen), g.colorMax);
        break;
      case SpectrumChannelColour::blue:
        c.b = moveComponent(c.b, v + g.currentBlue, factor(c.b, v + g.currentBlue), g.colorMax);
        break;
      case SpectrumChannelColour::all: {
        // Taken before red moves, since the comparison needs its old value.
        const float f = factor(c.r, v + g.currentRed);  // the red comparison sets the pace of all three
        c.r = moveComponent(c.r, v + g.currentRed, f, g.colorMax);
        c.g = moveComponent(c.g, v + g.currentGreen, f, g.colorMax);
        c.b = moveComponent(c.b, v + g.currentBlue, f, g.colorMax);
        break;
      }
    }
    const std::shared_ptr<engine::Material>* m = engine::checkedAt(g.materials, i);
    // A missing material loses only its own bar: the group colour has already moved on, so later
    // bars come out the same.
    if (m && *m) {
      (*m)->setColor(c);
    } else if (!g.warnedMaterial) {
      g.warnedMaterial = true;
      engine::Log::warning("SpectrumKernel: bar group of " + std::to_string(bands.size()) + " has no material " +
                           std::to_string(i) + "; that bar keeps its colour");
    }
  }
}

const std::vector<float>& SpectrumKernel::Bands(SpectrumKernelSize size) const {
  switch (size) {
    case SpectrumKernelSize::Ten: return sizedDownSpectsTen;
    case SpectrumKernelSize::Eight: return sizedDownSpectsEight;
    // Three leaves the switch and shares the final return, which also catches a value outside the
    // enum.
    case SpectrumKernelSize::Three: break;
  }
  return sizedDownSpectsThree;
}

SpectrumKernel::BarParams& SpectrumKernel::BarGroup(SpectrumKernelSize size) {
  switch (size) {
    case SpectrumKernelSize::Ten: return SpectTenBar;
    case SpectrumKernelSize::Eight: return SpectEightBar;
    case SpectrumKernelSize::Three: break;
  }
  return SpectThreeBar;
}

void WarnEmptyField(bool& warned, const engine::Component& who, std::string_view what) {
  if (warned) return;
  warned = true;
  engine::Log::warning(std::string(what) + " on " + who.gameObject().name() + " has nothing to act on");
}

std::optional<bool> SpectrumBeat::Test(const engine::Component& who, std::string_view kind, int audioChannel,
                                       float audioSensibility) {
  SpectrumKernel* kernel = SpectrumKernel::Instance.get();
  const float* bin = kernel ? engine::checkedAt(kernel->spects, audioChannel) : nullptr;
  if (!bin) {
    // A missing analyser and a bad channel share this flag, so whichever happens first is the one
    // reported.
    if (!warned_) {
      warned_ = true;
      engine::Log::warning(std::string(kind) + " on " + who.gameObject().name() + (kernel ? ": audio channel " + std::to_string(audioChannel) +
                                                            " is not a spectrum bin (0.." +
                                                            std::to_string(SpectrumKernel::kBins - 1) + ")"
                                                      : ": no SpectrumKernel in the scene"));
    }
    return std::nullopt;
  }
  // Equality counts as a beat, so a sensibility of 0 beats even in silence.
  return audioSensibility <= *bin * kernel->threshold;
}

float SpectrumBeat::Bin(int audioChannel) const {
  SpectrumKernel* kernel = SpectrumKernel::Instance.get();
  // Looks the bin up afresh, so it can be called without a preceding Test.
  const float* bin = kernel ? engine::checkedAt(kernel->spects, audioChannel) : nullptr;
  return bin ? *bin : 0.0f;
}
