#pragma once
// A set-up tool for the beat components: its object pulses on the beats of one spectrum bin, and its
// overlay (the immediate-mode GUI) picks the bin among the first forty and sets the sensitivity.
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Gui.h"
#include "progression/audio/SpectrumKernel.h"

namespace engine {
class GameObject;
}

class ChannelDebug : public engine::Component, public engine::GuiDrawer {
 public:
  static constexpr int kButtons = 40;

  engine::Ptr<engine::GameObject> theObject;
  int audioChannel = 4;
  float audioSensibility = 0.15f;
  float scalefactor = 2;
  float lerpTime = 5;  // per second, back toward the remembered scale
  int currentChannel = 4;
  engine::Vector3 oldLocalScale{1, 1, 1};

  void start() override;
  void update() override;
  void onGui(engine::Gui& gui) override;

  // The read-out line at the foot of the overlay.
  std::string ReadOut() const;

 private:
  SpectrumBeat beat_;
  bool warned_ = false;
};
