// Share links from the platform to the link scenarios: the holder's stack, the newest-only dispatch
// one frame later, the paths that dispatch and the links that are ignored.
#include "core/services/DeepLinkOpener.h"

#include <array>

#include "core/data/Zelm.h"
#include "core/services/ObjectsHolderScript.h"
#include "core/services/ServicesTestFixture.h"
#include "editor/sharing/DeepLinkBuilder.h"
#include "engine/device/Device.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/Scene.h"

namespace {

// Stands in for the menu start-up: runs the opener when the menu starts and at every broadcast.
class MenuStub : public engine::Component {
 public:
  void awake() override {
    handleMessage("DeepLinkOpen", [this](const engine::MessageArgs&) { opener.Execute(*this); });
  }
  DeepLinkOpener opener;
};

class DeepLinkOpenerTest : public ServicesTest {
 protected:
  void SetUp() override {
    engine::Device::reset();
    ObjectsHolderScript::ResetForTests();
    ServicesTest::SetUp();
  }
  void TearDown() override {
    engine::Device::reset();
    ServicesTest::TearDown();
  }
  ObjectsHolderScript& makeHolder() {
    auto& h = engine::GameObject::create("ObjectsHolder").addComponent<ObjectsHolderScript>();
    engine.runFrame();  // start
    return h;
  }
  // The owners of the shared tracks asked for.
  std::vector<std::string> owners() {
    std::vector<std::string> out;
    for (auto& s : answered(202)) out.push_back(s["owner"]);
    return out;
  }
  static std::string mapLink(int owner) {
    return "https://cargame.example/map?c=" + DeepLinkBuilder::EncodeMap(owner, 1);
  }
};

TEST_F(DeepLinkOpenerTest, LinksWaitUntilTheMenuAndOnlyTheNewestRuns) {
  auto& holder = makeHolder();
  ASSERT_EQ(Zelm::OH, &holder);
  holder.onDeepLinkActivated(mapLink(11));  // no menu yet: the broadcast finds nobody
  holder.onDeepLinkActivated(mapLink(22));
  engine.runFrames(3);
  EXPECT_EQ(holder.deepLinks().size(), 2u);

  auto& menu = engine::GameObject::create("Menu").addComponent<MenuStub>();
  EXPECT_TRUE(menu.opener.Execute(menu));
  EXPECT_EQ(holder.deepLinks().size(), 2u) << "dispatched one frame later";
  EXPECT_EQ(owners(), (std::vector<std::string>{"22"}));
  EXPECT_TRUE(holder.deepLinks().empty()) << "the older link is dropped";

  EXPECT_FALSE(menu.opener.Execute(menu)) << "nothing waits";
  engine.runFrames(2);
  EXPECT_EQ(owners().size(), 1u);
}

TEST_F(DeepLinkOpenerTest, ALinkWhileTheMenuIsShownRunsOneFrameLater) {
  auto& holder = makeHolder();
  engine::GameObject::create("Menu").addComponent<MenuStub>();
  engine.runFrame();
  engine::Device::openLink(mapLink(33));
  EXPECT_TRUE(logged("Push deep link " + mapLink(33)));
  EXPECT_EQ(holder.deepLinks().size(), 1u);
  EXPECT_EQ(owners(), (std::vector<std::string>{"33"}));
}

TEST_F(DeepLinkOpenerTest, PathsThatDispatch) {
  struct Case {
    std::string link;
    bool dispatched;
  };
  const std::string code = "c=" + DeepLinkBuilder::EncodeMap(44, 1);
  const std::string duel = "c=" + DeepLinkBuilder::EncodeDuel(9, 44, 1);
  const Case cases[] = {
      {"https://cargame.example/map?" + code, true},
      {"https://cargame.example/map/?" + code, true},
      {"https://cargame.example/map///?" + code, true},
      {"https://other.host:8080/duel?" + duel, true},
      {"cargame://x/map?" + code + "?utm=1", true},   // the query ends at the next "?"
      {"https://cargame.example/map?" + code + "#top", false},  // the fragment is part of the code
      {"https://cargame.example/Map?" + code, false},
      {"https://cargame.example/track?" + code, false},
      {"https://cargame.example/share/map?" + code, false},
      {"https://cargame.example?" + code, false},
      {"https://cargame.example/map", false},       // no "?"
      {"/map?" + code, false},                      // not absolute
      {"map?" + code, false},
      {"1http://x/map?" + code, false},
      {"https:///map?" + code, false},              // no host
      {"", false},
  };
  for (const Case& c : cases) {
    fake->clearSent();
    DeepLinkOpener::Dispatch(c.link);
    EXPECT_EQ(answered(202).size(), c.dispatched ? 1u : 0u) << c.link;
  }
  EXPECT_TRUE(loggedStart("Deep link without a query, ignored: "));
  EXPECT_TRUE(loggedStart("Deep link is not an absolute address, ignored: "));
}

TEST_F(DeepLinkOpenerTest, TheLaunchLinkIsTakenOncePerProcess) {
  engine::Device::setLaunchLink(mapLink(55));
  auto& first = makeHolder();
  EXPECT_EQ(first.deepLinks(), (std::vector<std::string>{mapLink(55)}));
  engine::GameObject::destroy(first.gameObject());
  engine.runFrame();
  EXPECT_EQ(Zelm::OH, nullptr);
  auto& second = makeHolder();  // the start-up scene again, after a session reset
  EXPECT_TRUE(second.deepLinks().empty());
}

TEST_F(DeepLinkOpenerTest, LinksBuiltWithTheShippedBaseAddressDispatch) {
  engine::Settings shipped;
  ASSERT_TRUE(shipped.loadFile(std::string(GAME_SOURCE_DIR) + "/config/game.json"));
  engine::Settings::global().set("shareLinkBase", shipped.getString("shareLinkBase"));
  const std::array<int, 2> map{7, 2};
  const std::array<int, 3> duel{1, 7, 2};
  DeepLinkOpener::Dispatch(DeepLinkBuilder::BuildDeepLink(DeepLinkCase::Map, map));
  DeepLinkOpener::Dispatch(DeepLinkBuilder::BuildDeepLink(DeepLinkCase::ShareDuel, duel));
  EXPECT_EQ(owners(), (std::vector<std::string>{"7", "7"}));
}

}  // namespace
