#pragma once
// A row of bars that grow with the analyser's bands; the bars' materials join the kernel's bar group of
// the same size (the first row of a size lends its materials to every later one).
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/audio/SpectrumKernel.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class SpectrumVis : public engine::Component {
 public:
  using KernelSize = SpectrumKernelSize;
  using channelColour = SpectrumChannelColour;
  enum class axisStrech { dx = 0, dy = 1, dz = 2, dyAndDz = 3, all = 4 };

  KernelSize _kernelSize = KernelSize::Three;
  std::vector<engine::Ptr<engine::GameObject>> cubes;  // one bar per band, in band order
  float sizePower = 8;    // band multiplier, and the rate (per second) of a growing bar
  float sizeDePower = 1;  // per second: the rate of a shrinking bar on y alone
  float sizeMax = 50;
  axisStrech stretchAxis = axisStrech::dy;

  void start() override;
  void update() override;

  // A bar's scale one frame on, for a band value.
  static engine::Vector3 Stretch(engine::Vector3 scale, float band, float dt, axisStrech axis, float sizePower,
                                 float sizeDePower, float sizeMax);

 private:
  struct CachedBar {
    engine::Ptr<engine::GameObject> object;
    engine::Transform* transform = nullptr;
  };
  std::vector<CachedBar> _cubesCachedTransform;
  bool warned_ = false;
  void warnOnce(const std::string& what);
};
