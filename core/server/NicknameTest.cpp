// The nickname popup as the menu opens it and a player fills it, through the UI test driver.
#include "core/server/Nickname.h"

#include "core/services/ServicesTestFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDriver.h"

namespace {

class NicknameTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    auto& widgetGo = engine::GameObject::create("PlayerWidgetNick");
    label = &widgetGo.addComponent<engine::Text>();
    widget = &widgetGo.addComponent<SetNickname>();
    popup = &Nickname::Create(engine::GameObject::create("NicknamePopup"), widget);
    engine.runFrame();
  }
  engine::Text* label = nullptr;
  SetNickname* widget = nullptr;
  Nickname* popup = nullptr;
};

TEST_F(NicknameTest, AStoredNicknameKeepsThePopupClosedAndSendsNothing) {
  store().setString("nickname", "Road Ёжик");
  widget->UpdateNickname();
  popup->Init();
  engine.runFrames(2);
  EXPECT_EQ(Nickname::Instance.get(), popup);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(popup->GetNickname(), "Road Ёжик");
  EXPECT_EQ(label->text, "ROAD ЁЖИК");
  EXPECT_EQ(store().getString("nickname"), "Road Ёжик") << "the stored text keeps its case";
  EXPECT_EQ(requestCount(), 0u);
}

TEST_F(NicknameTest, APlayerTypesANicknameAndClosesThePopup) {
  popup->Init();
  popup->Init();  // a second set-up binds the button once
  engine.runFrame();
  ASSERT_TRUE(engine::ui::findObject("NicknamePopup/CloseButton"));
  EXPECT_FALSE(engine::ui::click("NicknamePopup/CloseButton")) << "nothing typed yet";

  ASSERT_TRUE(engine::ui::typeText("NicknamePopup/InputField", "Ace-Driver #1 from the far north"));
  engine.runFrame();
  ASSERT_TRUE(engine::ui::click("NicknamePopup/CloseButton"));
  EXPECT_EQ(store().getString("nickname"), "AceDriver 1 fro");
  EXPECT_EQ(popup->GetNickname(), "AceDriver 1 fro");
  EXPECT_EQ(label->text, "ACEDRIVER 1 FRO");
  EXPECT_FALSE(popup->gameObject().activeSelf());
  auto requests = answered(Nickname::kRequestSetNickname);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (Fields{{"name", "AceDriver 1 fro"}}));
  EXPECT_TRUE(logged("Nickname sent to server"));

  popup->Init();
  EXPECT_FALSE(popup->gameObject().activeSelf()) << "a nickname is stored now";
}

TEST_F(NicknameTest, AFailedSendKeepsTheNicknameStored) {
  fake->setDefault(engine::FakeReply::noConnection());
  client->maxRetransmitCount = 0;
  popup->Init();
  engine.runFrame();
  ASSERT_TRUE(engine::ui::typeText("NicknamePopup/InputField", "Solo"));
  engine.runFrame();
  ASSERT_TRUE(engine::ui::click("NicknamePopup/CloseButton"));
  flush();
  EXPECT_EQ(store().getString("nickname"), "Solo");
  EXPECT_FALSE(logged("Nickname sent to server"));
}

}  // namespace
