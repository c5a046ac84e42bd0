/*
 * Scales an object up on a beat and eases it back, while the overlay edits the values the beat
 * test reads. start remembers the resting scale, update tests the chosen channel each frame, and
 * onGui writes the channel and sensitivity back into the same fields, so a change reaches the next
 * beat test.
 */
#include "progression/audio/ChannelDebug.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void ChannelDebug::start() {
  if (engine::GameObject* go = theObject.get()) oldLocalScale = go->transform().localScale();
  currentChannel = audioChannel;
}

void ChannelDebug::update() {
  engine::GameObject* go = SpectrumField(theObject, warned_, *this, "ChannelDebug");
  if (!go) return;
  engine::Transform& t = go->transform();
  if (beat_.Test(*this, "ChannelDebug", audioChannel, audioSensibility).value_or(false))
    t.setLocalScale({scalefactor, scalefactor, scalefactor});
  // Also runs in the frame of the beat: with a rest scale of 1 and a 0.02 s frame the step is 5 x
  // 0.02 = 0.1, so a pulse to 2 ends that frame at 1.9.
  t.setLocalScale(engine::Vector3::lerp(t.localScale(), oldLocalScale, lerpTime * engine::Time::deltaTime()));
}

std::string ChannelDebug::ReadOut() const {
  return "AUDIO CHANNEL = " + std::to_string(currentChannel) +
         " /  AROUND AUDIO SENSIBILITY VALUE = " + engine::text::toString(audioSensibility);
}

void ChannelDebug::onGui(engine::Gui& gui) {
  const int w = engine::Gui::screenWidth(), h = engine::Gui::screenHeight();
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  gui.box({10, 10, fw - 20, 25},
          "USE THIS TOOL TO SETUP THE COMPONENTS VARS : AUDIO CHANNEL / AUDIO SENSIBILITY (Usually, only "
          "channels 0 => 20 are useful)");
  // Whole pixels: widths of 1000 and 1010 both give 25 per button.
  const int step = w / kButtons;
  for (int i = 0; i < kButtons; ++i) {
    gui.color = i == currentChannel ? engine::Color{1, 0, 0, 1} : engine::Color::white();
    if (gui.button({static_cast<float>(i * step + 12), fh - 100, static_cast<float>(step), 25}, std::to_string(i)))
      currentChannel = audioChannel = i;
  }
  gui.color = engine::Color::black();
  audioSensibility = gui.horizontalSlider({15, fh - 60, fw - 30, 40}, audioSensibility, 0, 1);
  gui.color = engine::Color::white();
  // The marker: where the sensitivity sits on the screen's scale.
  gui.button({10, static_cast<float>(h - h / 4 + 6) - audioSensibility * fh / 1.1f, fw - 20, 0}, "");
  gui.color = engine::Color::black();
  gui.box({10, fh - 30, fw - 20, 25}, ReadOut());
}
