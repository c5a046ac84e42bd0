/*
 * Checks the menu's start-up from outside: which system was ready when another one was set up,
 * which requests went out, and which offer the player got. Probe components take a snapshot at the
 * moment they are set up or shown, because the finished state alone would not reveal the order.
 * The fixture supplies the client, loading screen and dialog before a starter exists, since awake
 * does its work as soon as the construction scope closes. The routine's part is then followed
 * frame by frame.
 */
#include "progression/menu/MenuSystemsStarter.h"

#include "core/data/Zelm.h"
#include "core/profile/PlayerInventory.h"
#include "core/server/Nickname.h"
#include "core/services/ObjectsHolderScript.h"
#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessageYesNoPanel.h"
#include "editor/sharing/SharedTracksContainer.h"
#include "garage/CarsGarageLoader.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/menu/IMenuInitializie.h"

namespace {

// What the start-up had done when something looked.
struct Seen {
  bool garage = false;    // the garage was set up
  bool nickname = false;  // the nickname popup was set up
  bool career = false;    // the career count was set up
  std::size_t granted = 0;  // requests queued by then (the rewards granted again)
};

// Takes a non-empty static Instance as the sign that a system was set up, which works only if the
// statics are empty when a test begins. Without a client the queue counts as empty.
Seen look() {
  ServerScript* client = ServerScript::Instance.get();
  return {CarsGarageLoader::Instance.get() != nullptr, Nickname::Instance.get() != nullptr,
          CareerCompletitionCalculator::Instance.get() != nullptr, client ? client->_sheduled.size() : 0};
}

// A menu system that notes the order of its set-up.
class System : public engine::Component, public IMenuInitializie {
 public:
  // The systems of one test share the `order` list and keep a bare pointer to it, so it must
  // outlive their Init calls.
  System(std::vector<std::string>* order, std::string name) : order_(order), name_(std::move(name)) {}
  void Init(engine::Component& sender) override {
    order_->push_back(name_);
    sender_ = &sender;
    // Taken during this system's own Init, so it shows what came before it and nothing that came
    // after.
    seen = look();
  }
  engine::Component* sender_ = nullptr;
  Seen seen;

 private:
  std::vector<std::string>* order_;
  std::string name_;
};

// On the nickname popup: notes what was done when the popup opened.
class OpenProbe : public engine::Component {
 public:
  // Setting up the nickname opens the popup and so enables this probe, which dates that step
  // between the garage and the career count.
  void onEnable() override { seen = look(); }
  Seen seen;
};

class MenuSystemsStarterTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    makeClient();
    screen = &makeLoadingScreen();
    engine::GameObject::create("ObjectsHolder").addComponent<ObjectsHolderScript>();
    dialog = &MessageYesNoPanel::Create(engine::GameObject::create("YesNo"));
    // The bus is static: a track left by an earlier test would bring up a rate prompt here.
    // TearDown empties it again.
    RateSharedTrack::RateSharedTrackDataBus::STD = {};
    engine.runFrame();
  }
  void TearDown() override {
    RateSharedTrack::RateSharedTrackDataBus::STD = {};
    // Left set, these two would make look() report a garage and a career count in the next test
    // before its start-up ran.
    CarsGarageLoader::Instance = nullptr;
    CareerCompletitionCalculator::Instance = nullptr;
    GameTest::TearDown();
  }
  // Awake has run by the time the caller gets the starter, because the scope closes on return;
  // start waits for the next frame. Its fields stay empty, so the set-up of the systems is skipped
  // and the rewards, links and reset remain.
  MenuSystemsStarter& makeStarter() {
    engine::ConstructionScope scope;
    return engine::GameObject::create("Starter").addComponent<MenuSystemsStarter>();
  }
  bool rateAsked() const { return dialog->_canvas->enabled(); }
  LoadingScreen* screen = nullptr;
  MessageYesNoPanel* dialog = nullptr;
};

}  // namespace

TEST_F(MenuSystemsStarterTest, SetsUpItsSystemsInOrderWithItselfAsHost) {
  using R = LoadingScreen::UnvalidatedRewards;
  // One missing car, so exactly one grant request is expected next to the reset.
  screen->UnvalidRewards = {R{RewardType::Car, 2}};
  std::vector<std::string> order;
  MenuSystemsStarter* starter = nullptr;
  System* inner = nullptr;
  System* firstSystem = nullptr;
  OpenProbe* popupOpened = nullptr;
  CarsGarageLoader* garage = nullptr;
  CareerCompletitionCalculator* career = nullptr;
  {
    engine::ConstructionScope scope;
    // Made before "first" but listed after it, so creation order cannot pass for list order.
    auto& second = engine::GameObject::create("Second");
    second.addComponent<System>(&order, "second");
    auto& first = engine::GameObject::create("First");
    firstSystem = &first.addComponent<System>(&order, "first");
    inner = &engine::GameObject::createChild(first, "Child").addComponent<System>(&order, "first/child");
    auto& hidden = engine::GameObject::createChild(first, "Hidden");
    hidden.addComponent<System>(&order, "hidden");
    // An inactive child is passed over, and "elsewhere" below is left out because no listed object
    // holds it.
    hidden.setActive(false);
    engine::GameObject::create("Elsewhere").addComponent<System>(&order, "elsewhere");
    garage = &engine::GameObject::create("Garage").addComponent<CarsGarageLoader>();
    Nickname& nickname = Nickname::Create(engine::GameObject::create("NicknamePopup"), nullptr);
    popupOpened = &nickname.gameObject().addComponent<OpenProbe>();
    career = &engine::GameObject::create("Career").addComponent<CareerCompletitionCalculator>();
    starter = &engine::GameObject::create("Starter").addComponent<MenuSystemsStarter>();
    // The empty entry in the middle must be skipped without ending the walk, or "second" would be
    // missing from the order.
    starter->_initializiesGOs = {&first, nullptr, &second};
    starter->_cgl = garage;
    starter->_nickname = &nickname;
    starter->_ccc = career;
  }
  // 1: the systems under the listed objects, active ones only, in list and hierarchy order, first of all.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "first/child", "second"}));
  EXPECT_EQ(inner->sender_, starter);
  // None of the four may be set yet; a non-zero request count also reads as true here.
  EXPECT_FALSE(firstSystem->seen.garage || firstSystem->seen.nickname || firstSystem->seen.career ||
               firstSystem->seen.granted);
  // 2 and 3: the garage, then the nickname popup, which opens for a player without one.
  EXPECT_EQ(CarsGarageLoader::Instance.get(), garage);
  ASSERT_TRUE(popupOpened->gameObject().activeSelf());
  EXPECT_TRUE(popupOpened->seen.garage);
  EXPECT_FALSE(popupOpened->seen.career || popupOpened->seen.granted) << "before the career count and the rewards";
  // 4: the career count, run on the starter.
  EXPECT_EQ(CareerCompletitionCalculator::Instance.get(), career);
  // 5 and 7: the missing reward granted again, then the reset of the rewarded-ad uses.
  flush();
  // Two in total: the 700 report for car 2 and the 705 reset, which has to be the last one sent.
  ASSERT_EQ(fake->sent().size(), 2u);
  EXPECT_EQ(sent(700).size(), 1u);
  const auto& last = fake->sent().back().form;
  EXPECT_NE(std::find(last.begin(), last.end(), std::pair<std::string, std::string>{"requestCode", "705"}),
            last.end())
      << "the reset goes last";
  EXPECT_TRUE(starter->_rg && starter->_dlo && starter->_rir);
}

TEST_F(MenuSystemsStarterTest, RewardsTheLoginFoundMissingAreGrantedAgain) {
  using R = LoadingScreen::UnvalidatedRewards;
  screen->UnvalidRewards = {R{RewardType::Car, 2}, R{RewardType::Wheels, 1}, R{RewardType::Sign, 0},
                            R{RewardType::Paint, 3}, R{RewardType::Bucks, 9}};
  makeStarter();
  flush();
  // A tune's key is a number for its kind, an underscore and the reward's index: Wheels 1 is found
  // as "3_1", Sign 0 as "4_0" and Paint 3 as "1_3".
  EXPECT_TRUE(PlayerInventory::HaveCar(2));
  EXPECT_TRUE(PlayerInventory::HaveTune("3_1"));
  EXPECT_TRUE(PlayerInventory::HaveTune("4_0"));
  EXPECT_TRUE(PlayerInventory::HaveTune("1_3"));
  EXPECT_EQ(sent(700).size(), 4u) << "one report per granted item, none for Bucks";
  EXPECT_EQ(screen->UnvalidRewards.size(), 5u) << "the list is not cleared by the grant";
}

TEST_F(MenuSystemsStarterTest, AWaitingLinkIsDispatchedAFrameLaterAndTheRatePromptIsNotOffered) {
  // With a track waiting to be rated the prompt could come, so its absence below is due to the
  // link.
  RateSharedTrack::RateSharedTrackDataBus::STD.Owner = "1234";  // a shared track to rate
  Zelm::OH->deepLinks() = {"older link", "newest link"};
  MenuSystemsStarter& starter = makeStarter();
  // In this frame the routine hands the link to the opener, but the warning that proves the
  // dispatch comes one frame later.
  engine.runFrame();  // the starter starts its routine
  EXPECT_EQ(count(warnings, "Deep link"), 0);
  engine.runFrame();
  // The last entry is the newest, and it alone is dispatched. Text that is not an address is
  // enough, as the warning quotes it.
  EXPECT_EQ(count(warnings, "Deep link is not an absolute address, ignored: newest link"), 1);
  EXPECT_TRUE(Zelm::OH->deepLinks().empty()) << "older links are dropped";
  engine.runFrames(20);
  EXPECT_FALSE(rateAsked());

  // A link that comes while the menu is open goes the same way.
  Zelm::OH->deepLinks() = {"another link"};
  starter.gameObject().sendMessage("DeepLinkOpen", {});
  engine.runFrames(2);
  EXPECT_EQ(count(warnings, "ignored: another link"), 1);
  EXPECT_FALSE(rateAsked());
}

TEST_F(MenuSystemsStarterTest, WithoutALinkTheRatePromptWaitsForTheLoadingOverlayThenComesOnce) {
  RateSharedTrack::RateSharedTrackDataBus::STD.Owner = "1234";
  // Raised before the starter exists, so the routine meets the overlay at its first look.
  screen->_loadingScreen->setActive(true);
  makeStarter();
  engine.runFrames(30);
  EXPECT_FALSE(rateAsked()) << "the overlay is still up";
  screen->_loadingScreen->setActive(false);
  engine.runFrame();
  EXPECT_TRUE(rateAsked()) << "in the first frame after the overlay went";
  // The routine ended with the prompt, so an overlay that comes and goes again finds nobody
  // waiting for it.
  dialog->Close();
  screen->_loadingScreen->setActive(true);
  screen->_loadingScreen->setActive(false);
  engine.runFrames(10);
  EXPECT_FALSE(rateAsked()) << "once per menu start";
}
