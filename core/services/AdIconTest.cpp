// The rewarded-ad icons of the menu: the server's reset of their uses (705), the uses packed into one
// integer, what a watched ad gives and sends (704), and an icon that never learns its uses.
#include "core/services/AdIcon.h"

#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "core/services/AdsCaller.h"
#include "core/services/AdsManager.h"
#include "core/services/RewardedIconsResetter.h"
#include "core/services/ServicesTestFixture.h"
#include "core/ui/MessagePanel.h"
#include "engine/services/Services.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"

namespace {

// Clears the static state of the ads caller and the resetter before each test, then creates the
// information panel and the ads manager that a press on an icon needs.
class AdIconTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    AdsCaller::ResetForTests();
    RewardedIconsResetter::ResetForTests();
    MessagePanel::Create(engine::GameObject::create("Info"));
    makeAdsManager();
  }
  template <class T>
  T& icon(const std::string& name, int id) {
    auto& go = engine::GameObject::create(name);
    go.addComponent<engine::Button>();
    auto& i = go.addComponent<T>();
    // The id is set before the next frame runs, because Bind reads it once to pick the icon's
    // byte.
    i.IconID = id;
    return i;
  }
  // A press of the icon and the watched ad to its end.
  bool watch(const std::string& name) {
    // True means that the press landed, not that an ad was shown or a reward given.
    if (!engine::ui::click(name)) return false;
    engine.runFrames(5);
    return true;
  }
  std::vector<std::string> usesSent() {
    std::vector<std::string> out;
    for (auto& s : answered(AdIcon::kRequestSendUses)) out.push_back(s["rewardedUses"]);
    return out;
  }
};

// Icon n owns bits 8n to 8n+7. 131586 is 0x020202, two uses for each of three icons; 0x030201
// gives icon 0 one use, icon 1 two and icon 2 three.
TEST(RewardedUsesTest, UsesArePackedOneByteAnIcon) {
  EXPECT_EQ(RewardedIconsResetter::UsesOf(131586, 0), 2);
  EXPECT_EQ(RewardedIconsResetter::UsesOf(0x030201, 2), 3);
  EXPECT_EQ(RewardedIconsResetter::UsesOf(0x7F030201, 3), 0) << "no fourth icon";
  EXPECT_EQ(RewardedIconsResetter::WithUses(131586, 1, 1), 0x020102);
  EXPECT_EQ(RewardedIconsResetter::WithUses(0x7F020202, 0, 0), 0x020200) << "byte 3 is cleared";
  EXPECT_EQ(RewardedIconsResetter::WithUses(0x7F020202, 5, 0), 0x7F020202) << "another id changes nothing";
  // All bits set: clearing byte 2 for the icon and byte 3 as unused leaves the low two bytes,
  // 65535.
  EXPECT_EQ(RewardedIconsResetter::WithUses(-1, 2, 0), 0x00FFFF);
}

TEST_F(AdIconTest, ResetReplies) {
  struct Case {
    const char* reply;
    int uses;          // UsesComb afterwards (and stored)
    bool initialized;
  };
  // A count of -1 stands for a fresh set of two uses an icon, 131586. The text "258" is 0x000102:
  // two uses for icon 0, one for icon 1, none for icon 2. A fraction, a number too large for 32
  // bits, a non-object or a missing count leaves everything as it was.
  const Case cases[] = {
      {R"({"rewardedUses":-1,"t":1700000000,"reset":true})", 131586, true},
      {R"({"rewardedUses":0,"t":1700000000,"reset":false})", 0, true},
      {R"({"rewardedUses":"258","t":"1700000000"})", 258, true},
      {R"({"rewardedUses":5})", 5, false},  // no "t": the uses stay set
      {R"({"t":1700000000})", -7, false},
      {R"({"rewardedUses":1.5,"t":1})", -7, false},
      {R"({"rewardedUses":99999999999,"t":1})", -7, false},
      {R"([1,2])", -7, false},
      {"error", -7, false},
  };
  for (const Case& c : cases) {
    RewardedIconsResetter::ResetForTests();
    // No reply in the table yields -7, so finding it afterwards in both the static and the store
    // proves that neither was written.
    RewardedIconsResetter::UsesComb = -7;
    store().setInt("booster_rewarded_uses", -7);
    errors.clear();
    RewardedIconsResetter::OnReply(c.reply);
    EXPECT_EQ(RewardedIconsResetter::UsesComb, c.uses) << c.reply;
    EXPECT_EQ(store().getInt("booster_rewarded_uses"), c.uses) << c.reply;
    EXPECT_EQ(RewardedIconsResetter::Initialized, c.initialized) << c.reply;
    EXPECT_EQ(errors.empty(), c.initialized) << c.reply;
  }
  EXPECT_TRUE(loggedStart("Failed to make rewarded reset request.\r\n                    Resp: error"));
  // Dec and Bin show the raw -1 from the reply, 32 set bits in two's complement, while Comb shows
  // the value put in its place.
  EXPECT_TRUE(logged("Resetting rewarded uses: true. Reward Uses: Dec=-1 Comb= 131586 Bin=11111111111111111111111111111111"));
  EXPECT_TRUE(loggedStart("RewardedIconsResetter: no server clock yet")) << "the server time is skipped, the icons bind";
}

// Follows one icon of three from two uses to none. Its byte falls 2, 1, 0 while its neighbours'
// bytes stay at 2, so the server gets 0x020102 and then 0x020002, which are 131330 and 131074 in
// decimal.
TEST_F(AdIconTest, WatchingAnIconTwiceUsesItUp) {
  fake->push(engine::FakeReply::ok(R"({"rewardedUses":-1,"t":1700000000,"reset":true})"));
  RewardedIconsResetter().CheckReset();
  auto& rewind = icon<BoosterAdIcon>("Icon0", 0);
  auto& nitro = icon<BoosterAdIcon>("Icon1", 1);
  nitro._booster = BoosterType::Nitro;
  nitro._amount = 3;
  icon<BoosterAdIcon>("Icon2", 2);
  ASSERT_EQ(answered(RewardedIconsResetter::kRequestReset).size(), 1u);
  engine.runFrames(2);
  ASSERT_TRUE(nitro.Bound());
  EXPECT_EQ(nitro._uses, 2);
  // Taken before the ads, so the check below measures the gain alone: two ads of 3 make 6.
  const int before = PlayerInventory::GetBoosterAmount(BoosterType::Nitro);

  ASSERT_TRUE(watch("Icon1"));
  EXPECT_EQ(RewardedIconsResetter::UsesComb, 0x020102);
  EXPECT_TRUE(nitro.gameObject().activeSelf());
  ASSERT_TRUE(watch("Icon1"));
  EXPECT_EQ(RewardedIconsResetter::UsesComb, 0x020002);
  EXPECT_FALSE(nitro.gameObject().activeSelf()) << "no use left";
  EXPECT_TRUE(rewind.gameObject().activeSelf());
  EXPECT_EQ(store().getInt("booster_rewarded_uses"), 0x020002);
  EXPECT_EQ(usesSent(), (std::vector<std::string>{"131330", "131074"}));
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), before + 6);
  // The Rewind icons were never pressed, so a reward here would mean that the wrong icon paid.
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 0);
  EXPECT_EQ(store().getInt("Q_watch_ads"), 2);
  EXPECT_TRUE(loggedStart("Sending reward uses to server. Resp: "));
}

TEST_F(AdIconTest, GoldFromAnIconIsReportedAsARewardGrant) {
  // The flag and the stored balance are set before the wallet exists. The icon reports gold only
  // once the wallet is loaded, hence the assertion before the press.
  ServerPrefs::PrefsLoaded = true;
  store().setInt("cur_gold", 100);
  auto& walletGo = engine::GameObject::create("Wallet");
  walletGo.addComponent<PlayerWallet>();
  RewardedIconsResetter::OnReply(R"({"rewardedUses":-1,"t":1})");
  auto& gold = icon<CurrencyAdIcon>("GoldIcon", 2);
  gold._currency = Currency::Gold;
  engine.runFrames(2);
  ASSERT_TRUE(PlayerWallet::Instance->IsLoaded());
  ASSERT_TRUE(watch("GoldIcon"));
  EXPECT_EQ(PlayerWallet::Instance->GetGold(), 105);
  auto profile = answered(700);
  ASSERT_EQ(profile.size(), 1u);
  // "money3" carries the new total, 100 + 5, not the gain.
  EXPECT_EQ(profile[0], (Fields{{"money3", "105"}, {"reason", "revard"}}));
  EXPECT_EQ(usesSent(), (std::vector<std::string>{"66050"}));  // 2, 2, 1 -> 0x010202
}

TEST_F(AdIconTest, NoUsesHideEveryIconAndNoAdGivesNothing) {
  RewardedIconsResetter::OnReply(R"({"rewardedUses":0,"t":1})");
  auto& a = icon<BoosterAdIcon>("Icon0", 0);
  auto& b = icon<BoosterAdIcon>("Icon1", 1);
  auto& c = icon<CurrencyAdIcon>("Icon2", 2);
  engine.runFrames(2);
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_FALSE(b.gameObject().activeSelf());
  EXPECT_FALSE(c.gameObject().activeSelf());

  // The uses come back, but the hidden icons stay out of it: a new icon with id 0 binds from the
  // static state, and then meets an ad that is not loaded.
  RewardedIconsResetter::OnReply(R"({"rewardedUses":-1,"t":1})");
  engine::AdsMediation::get().script.rewardedLoaded = false;
  auto& d = icon<BoosterAdIcon>("Icon3", 0);
  engine.runFrames(2);
  ASSERT_TRUE(d.Bound()) << "a later menu visit binds at once";
  ASSERT_TRUE(watch("Icon3"));
  EXPECT_TRUE(MessagePanel::Instance->_canvas->enabled()) << "the no-ads panel";
  // The use is taken in the watched callback, which a missing ad never reaches, so the count, the
  // request and the quest stay untouched.
  EXPECT_EQ(d._uses, 2);
  EXPECT_TRUE(usesSent().empty());
  EXPECT_EQ(store().getInt("Q_watch_ads"), 0);
}

// The start routine ends after 5 s, so a reply at 5.2 s finds nothing left to poll for it. Hiding
// happens only in Bind, which is why the icon stays visible, and its button takes the press with
// no listener behind it.
TEST_F(AdIconTest, AnIconThatNeverLearnsItsUsesStaysWithoutABinding) {
  auto& i = icon<BoosterAdIcon>("Icon0", 0);
  engine.runFrames(260);  // 5.2 s of game time
  RewardedIconsResetter::OnReply(R"({"rewardedUses":-1,"t":1})");
  engine.runFrames(5);
  EXPECT_FALSE(i.Bound());
  EXPECT_TRUE(i.gameObject().activeSelf());
  EXPECT_TRUE(engine::ui::click("Icon0"));
  engine.runFrames(5);
  EXPECT_TRUE(engine::AdsMediation::get().shown.empty());
}

}  // namespace
