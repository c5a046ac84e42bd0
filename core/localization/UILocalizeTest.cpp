#include "core/localization/UILocalize.h"

#include <gtest/gtest.h>

#include "core/localization/Localize.h"
#include "core/localization/LocalizeUtils.h"
#include "core/platform/PlatformGlobals.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace {
class UILocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    Localize::Reset();
    LocalizeUtils::load(std::string_view("h\nplay;Play\ntitle;Garage"), false);
  }
  void TearDown() override {
    Localize::Reset();
    engine::Log::setEcho(true);
  }
  engine::Engine engine;
};
}  // namespace

TEST_F(UILocalizeTest, LooksUpAtStartOnReEnableAndOnLocalize) {
  auto& go = engine::GameObject::create("Label");
  auto& label = go.addComponent<engine::Text>("placeholder");
  auto& loc = go.addComponent<UILocalize>();
  loc.key = "play";
  EXPECT_EQ(label.text, "placeholder") << "the first enabling, before the start, looks nothing up";
  engine.runFrame();
  EXPECT_EQ(label.text, "Play");

  LocalizeUtils::load(std::string_view("h\nplay;Jouer"), false);
  go.setActive(false);
  PlatformGlobals::SendMonoMessage("OnLocalize");
  EXPECT_EQ(label.text, "Play") << "inactive labels miss the broadcast";
  go.setActive(true);
  EXPECT_EQ(label.text, "Jouer") << "and catch up when enabled again";

  LocalizeUtils::load(std::string_view("h\nplay;Jogar"), false);
  PlatformGlobals::SendMonoMessage("OnLocalize");
  EXPECT_EQ(label.text, "Jogar");
}

TEST_F(UILocalizeTest, DesignTextBecomesTheKeyAndEmptyTextsAreNotShown) {
  auto& go = engine::GameObject::create("Label");
  auto& label = go.addComponent<engine::Text>("title");
  auto& loc = go.addComponent<UILocalize>();
  engine.runFrame();
  EXPECT_EQ(loc.key, "title");
  EXPECT_EQ(label.text, "Garage");
  LocalizeUtils::load(std::string_view("h\ntitle;Garagem"), false);
  PlatformGlobals::SendMonoMessage("OnLocalize");
  EXPECT_EQ(label.text, "Garagem") << "the key stays after the text changed";

  loc.setValue("");
  EXPECT_EQ(label.text, "Garagem");
  LocalizeUtils::load(std::string_view("h\ntitle;"), false);
  PlatformGlobals::SendMonoMessage("OnLocalize");
  EXPECT_EQ(label.text, "Garagem") << "an empty translation leaves the label";
}
