// The menu's sections as the menu scene builds them: the tabs, the play modes on the career side, the
// home section's rate and social buttons, the shop's countdown and the share-code field that a tap
// empties.
#include <regex>

#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "core/services/RateApp.h"
#include "core/ui/UITermsPanel.h"
#include "editor/sharing/SharedTrackPopups.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiDriver.h"

namespace {

// Each test gets its own app, booted offline into the menu, and then drives it through object
// paths: a click by path, sometimes a frame, then a lookup of what is there.
class MenuSectionsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A fatal failure here makes GoogleTest skip the test body, so no test clicks in a menu that
    // never loaded.
    ASSERT_TRUE(bootOfflineToMenu());
  }
  // Only asks whether the lookup finds an object; it does not check the active flag itself.
  static bool shown(const std::string& path) { return engine::ui::findObject(path) != nullptr; }
  static std::string career(const char* part) { return std::string(Scenes::kCareerSection) + "/" + part; }
};

}  // namespace

TEST_F(MenuSectionsTest, TheCareerTabOpensTheLevelsMenuAndThePlayModesSwitch) {
  ASSERT_TRUE(engine::ui::click(Scenes::kCareerTab));
  EXPECT_TRUE(shown(career("CareerLevels")));
  EXPECT_TRUE(shown(career("PlayContainers/CareerMode")));
  EXPECT_FALSE(shown(career("PlayContainers/SharedTracks")));

  // Counted before the click, so the growth check proves the tab sent a report and back() below
  // cannot read an older one or an empty list.
  const auto before = engine::AppMetrics::get().reports.size();
  ASSERT_TRUE(engine::ui::click(std::string(Scenes::kGameModes) + "/SharedTracksTab"));
  EXPECT_TRUE(shown(career("PlayContainers/SharedTracks")));
  EXPECT_FALSE(shown(career("PlayContainers/CareerMode")));
  ASSERT_GT(engine::AppMetrics::get().reports.size(), before);
  EXPECT_EQ(engine::AppMetrics::get().reports.back().parameters, R"({"button_type":"multiplayer"})");

  ASSERT_TRUE(engine::ui::click(Scenes::kHomeTab));
  EXPECT_FALSE(shown(career("CareerLevels")));
}

TEST_F(MenuSectionsTest, HomeHoldsTheRateAndSocialButtonsAndTheShopItsCountdown) {
  ASSERT_TRUE(engine::ui::click(Scenes::kRateAppButton));
  // No frame runs after the click, so the prompt has to open within the click itself.
  EXPECT_TRUE(RateApp::Instance && RateApp::Instance->IsShown()) << "asked at once";

  // One button per configured network; each opens its own link.
  engine::GameObject* social = engine::ui::findObject(Scenes::kSocialButtons);
  ASSERT_TRUE(social);
  // Counts direct children, so any extra object under this parent changes the number too.
  EXPECT_EQ(social->transform().children().size(), 4u) << "the shipped links";
  ASSERT_TRUE(engine::ui::click(std::string(Scenes::kSocialButtons) + "/Telegram"));
  EXPECT_EQ(engine::Links::get().opened.back(), "https://social.example.invalid/chat");

  ASSERT_TRUE(engine::ui::click(std::string(Scenes::kMenuSwitcher) + "/ShopTab"));
  auto* timer = engine::ui::findWidget<engine::Text>(std::string(Scenes::kShopOfferTimer) + "/Text");
  ASSERT_TRUE(timer);
  app->RunFrame();
  // The whole text must match: "03d:07h:45m" passes, "3d:07h:45m" does not, and "00:00:00" is the
  // other accepted form.
  EXPECT_TRUE(std::regex_match(timer->text, std::regex(R"(\d{2,}d:\d{2}h:\d{2}m|00:00:00)"))) << timer->text;
}

TEST_F(MenuSectionsTest, ATapOnTheShareCodeFieldEmptiesIt) {
  FindSharedTrackPopup* find = engine::ui::findWidget<FindSharedTrackPopup>("MenuCanvas/FindSharedTrackPopup");
  ASSERT_TRUE(find && find->_inputField);
  find->Open();
  app->RunFrame();
  engine::InputField& field = *find->_inputField;
  // Filled first, since an already empty field would pass the last check without the tap doing
  // anything.
  field.setText("3F2A");
  engine::PointerEventData tap;
  // The tap goes straight to every click handler on the field's own object, without a raycast
  // through the canvas.
  for (auto& c : field.gameObject().components())
    if (auto* handler = dynamic_cast<engine::PointerClickHandler*>(c.get())) handler->onPointerClick(tap);
  EXPECT_EQ(field.text(), "");
}

TEST_F(MenuSectionsTest, TheSettingsTermsButtonShowsTheTermsAboveTheMenu) {
  ASSERT_TRUE(engine::ui::click("MenuCanvas/Sections/Home/SettingsButton"));
  ASSERT_TRUE(engine::ui::click("MenuCanvas/Settings/Window/Tabs/OtherTab"));
  ASSERT_TRUE(engine::ui::click("MenuCanvas/Settings/Window/Pages/Other/TermsButton"));
  app->RunFrame();
  auto* panel = engine::ui::findWidget<UITermsPanel>("MenuCanvas/UITermsPanel");
  ASSERT_TRUE(panel) << "a panel under the menu canvas";
  ASSERT_TRUE(engine::ui::click("MenuCanvas/UITermsPanel/AcceptButton"));
  app->RunFrame();
  // Looked up afresh by path, because the raw `panel` pointer must not be used once the object is
  // gone.
  EXPECT_FALSE(engine::ui::findObject("MenuCanvas/UITermsPanel"));
}
