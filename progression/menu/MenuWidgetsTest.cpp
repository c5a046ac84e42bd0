/*
 * Presses each menu widget as a player would and checks what the press leaves behind. Widgets are
 * built inside a construction scope, so their fields are set before awake. Those that subscribe or
 * look up their part in start also need a frame before the first press, while the rate and terms
 * buttons work as soon as the scope closes.
 */
#include "progression/menu/MenuWidgets.h"

#include "core/config/MiscConfig.h"
#include "core/services/RateApp.h"
#include "core/services/ServicesTestFixture.h"
#include "core/ui/UITermsPanel.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/UiDriver.h"

namespace {

class MenuWidgetsTest : public ServicesTest {
 protected:
  // A rate button under its widget, made in the active scene.
  engine::GameObject& rateWidget() {
    // The button must already sit under its widget when awake runs, because awake takes the parent
    // as the object to hide.
    engine::ConstructionScope scope;
    auto& widget = engine::GameObject::create("RateWidget");
    auto& go = engine::GameObject::createChild(widget, "Button");
    go.addComponent<engine::Button>();
    go.addComponent<RateAppBtn>();
    return widget;
  }
};

TEST_F(MenuWidgetsTest, TheRateButtonHidesInARunAndOnceRatedElseAsksAtOnce) {
  RateApp& popup = RateApp::Create(engine::GameObject::create("RateApp"));
  popup.Init(popup);
  store().setInt("app_rated", -5);  // a refusal a moment ago: the button still asks, at once
  engine::GameObject& widget = rateWidget();
  engine.runFrame();
  ASSERT_TRUE(widget.activeSelf());
  ASSERT_TRUE(engine::ui::click("RateWidget/Button"));
  ASSERT_TRUE(popup.IsShown());
  ASSERT_TRUE(engine::ui::click("RateApp/Yes"));
  engine.runFrames(5);  // the review flow
  EXPECT_FALSE(widget.activeSelf()) << "a yes hides the widget";

  // A second widget, checked without a frame in between: awake hides it as the scope closes.
  EXPECT_FALSE(rateWidget().activeSelf()) << "rated (the yes stored it)";

  // Back to unrated, so that only the loaded run can explain the next widget being hidden.
  store().setInt("app_rated", 0);
  engine.scenes().registerScene("ManagerScene", [](engine::Scene&) {});
  // Additive, so the test's own scene stays. The frame after it lets the load finish, as a scene
  // still loading is not yet a run.
  engine.scenes().loadScene("ManagerScene", engine::LoadSceneMode::Additive);
  engine.runFrame();
  EXPECT_FALSE(rateWidget().activeSelf()) << "inside a run";
}

TEST_F(MenuWidgetsTest, TheTermsButtonMakesAPanelUnderItsCanvas) {
  // The button creates its panel by template path, so the template has to be registered before the
  // press.
  UITermsPanel::RegisterTemplate();
  engine::GameObject* canvas = nullptr;
  engine::Button* button = nullptr;
  {
    engine::ConstructionScope scope;
    canvas = &engine::GameObject::create("Canvas");
    auto& go = engine::GameObject::create("TermsButton");
    button = &go.addComponent<engine::Button>();
    auto& terms = go.addComponent<ShowTermsButton>();
    terms.TermsPanel = UITermsPanel::kTemplatePath;
    terms.PanelParentCanvas = canvas;
  }
  ASSERT_TRUE(button->click());
  ASSERT_TRUE(button->click());
  ASSERT_EQ(canvas->transform().children().size(), 2u) << "a new panel each press";
  EXPECT_NE(canvas->transform().child(0)->gameObject().getComponent<UITermsPanel>(), nullptr);
}

TEST_F(MenuWidgetsTest, ASocialButtonOpensItsNetworksLinkAndNothingWithoutOne) {
  auto nets = std::make_shared<SocialNetsContainer>();
  // Telegram alone has a link, so the Instagram button stands for a network that is not
  // configured.
  nets->SocialNets = {{SocialNet::Telegram, "https://chat.example/game"}};
  makeConfig({nets});
  std::vector<engine::Button*> buttons;
  {
    engine::ConstructionScope scope;
    for (SocialNet net : {SocialNet::Telegram, SocialNet::Instagram}) {
      auto& go = engine::GameObject::create("Social");
      buttons.push_back(&go.addComponent<engine::Button>());
      go.addComponent<SocialNetButton>()._socialNet = net;
    }
  }
  // The social buttons subscribe in start; without this frame the presses would open nothing.
  engine.runFrame();
  ASSERT_TRUE(buttons[0]->click());
  ASSERT_TRUE(buttons[1]->click());
  // Two presses, one link opened: the other passed an empty link, which left the single warning
  // below.
  EXPECT_EQ(engine::Links::get().opened, (std::vector<std::string>{"https://chat.example/game"}));
  EXPECT_EQ(count(warnings, "link refused"), 1);
}

TEST_F(MenuWidgetsTest, ATapOnTheFieldEmptiesIt) {
  engine::InputField* field = nullptr;
  {
    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create("Code");
    field = &go.addComponent<engine::InputField>();
    go.addComponent<ClearInputFieldOnClick>();
  }
  engine.runFrame();
  field->setText("4F2A");
  engine::PointerEventData tap;
  // The tap goes to every click handler on the object, as both the input field and the clearing
  // widget must react: one takes the focus, the other empties the text.
  for (auto& c : field->gameObject().components())
    if (auto* handler = dynamic_cast<engine::PointerClickHandler*>(c.get())) handler->onPointerClick(tap);
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->isFocused()) << "and the field takes the edit";
}

}  // namespace
