/*
 * Checks that opening a warning shows the text for its type and that the object hides itself about
 * a second after the latest opening. Frames are stepped by hand, so the timing doesn't depend on
 * the wall clock.
 */
#include "vehicle/run/WarningMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

TEST(WarningMessage, ShowsItsTextForASecondFromItsLatestOpening) {
  engine::Engine engine;
  auto& hud = engine::GameObject::create("Warning");
  auto& label = engine::GameObject::createChild(hud, "Text").addComponent<engine::Text>();
  auto& warning = hud.addComponent<WarningMessage>();
  warning.warningMessageText = &label;
  warning.MessageBodies = {{WarningMessageType::NoRewind, "no_rewind"}, {WarningMessageType::NoNitro, "no_nitro"}};
  warning.Close();
  EXPECT_FALSE(hud.activeSelf());

  warning.Open(WarningMessageType::NoNitro);
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_EQ(label.text, "no_nitro") << "the key itself without a locale table";
  engine.runFrames(30);  // 0.6 s
  warning.Open(WarningMessageType::NoRewind);
  EXPECT_EQ(label.text, "no_rewind");
  // At 0.02 s a frame this is 1.5 s after the first opening, so a timer still running from that
  // one would already have hidden the object.
  engine.runFrames(45);  // 0.9 s after the second
  EXPECT_TRUE(hud.activeSelf()) << "the second stays a full second";
  // Brings the total to 55 frames, 1.1 s after the second opening, just past its second.
  engine.runFrames(10);
  EXPECT_FALSE(hud.activeSelf());
}

TEST(WarningMessage, ATypeWithoutABodyShowsTheEmptyText) {
  engine::Engine engine;
  std::vector<std::string> warnings;
  int id = engine::Log::addReceiver([&](const std::string& m, const std::string&, engine::LogLevel level) {
    if (level == engine::LogLevel::Warning) warnings.push_back(m);
  });
  auto& hud = engine::GameObject::create("Warning");
  // Starting from "old" shows that Open overwrites the label rather than leaving it untouched.
  auto& label = engine::GameObject::createChild(hud, "Text").addComponent<engine::Text>("old");
  auto& warning = hud.addComponent<WarningMessage>();
  warning.warningMessageText = &label;
  warning.MessageBodies = {{WarningMessageType::NoRewind, "no_rewind"}};
  warning.Open(WarningMessageType::NoNitro);
  // The receiver captures the local vector by reference, so it is removed before any check can end
  // the test.
  engine::Log::removeReceiver(id);
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_EQ(label.text, "");
  ASSERT_EQ(warnings.size(), 1u);
}
