// The profile against the gameserver executable on loopback: changes made through the wallet and the
// inventory survive a wiped device store, because the next login brings them back.
#include <chrono>
#include <thread>

#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/profile/ProfileTestFixture.h"
#include "engine/web/CurlTransport.h"
#include "engine/web/Signing.h"
#include "garage/ImprovementTracker.h"
#include "server/testing/GameServerProcess.h"

namespace {

class ProfileIntegrationTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    ASSERT_TRUE(gs.start());
    engine::WebModule::current().setTransport(std::make_shared<engine::CurlTransport>());
    client->phpServer = gs.baseUrl();
    client->phpSecret = engine::phraseDigest(engine::loadSigningPhrase(gs.phrasePath));
    ServerScript::PlayerID = 0;
  }
  void TearDown() override {
    // Close the client's connections before the server stops, so it need not wait them out.
    engine::WebModule::current().setTransport(fake);
    ProfileTest::TearDown();
  }

  // Frames with real time passing until the condition holds (at most ~10 s).
  bool run(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
      engine.runFrame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void drain() {
    EXPECT_TRUE(run([&] { return !client->waitingForAnswer && client->_sheduled.empty(); }));
  }

  // What the start-up does before and with the login reply.
  engine::Json login(const std::string& uid) {
    ServerPrefs::WritePrefs();
    std::optional<std::string> reply;
    client->Request(1, ServerFields{{"uid", uid}, {"v", "1.0.0"}, {"pt", "11"}},
                    ServerCallback([&](const std::string& r) { reply = r; }));
    EXPECT_TRUE(run([&] { return reply.has_value(); }));
    auto j = engine::parseJson(reply.value_or(""));
    if (!j || !j->is_object() || !j->contains("id")) {
      ADD_FAILURE() << "login reply: " << reply.value_or("<none>");
      return engine::Json::object();
    }
    ServerScript::PlayerID = (*j)["id"].get<int>();
    client->secret_token = (*j)["token"].get<std::string>();
    if (j->value("need_prefs", false)) {
      ServerPrefs::SendDefaultPrefs();
    } else {
      if (j->contains("up")) ServerPrefs::LoadPrefsConfigs((*j)["up"]);
      if (j->contains("r")) ServerPrefs::LoadServerPrefs((*j)["r"]);
    }
    ServerPrefs::PrefsLoaded = true;
    ServerPrefs::SendRewards();
    PlayerInventory::InitPrefs();
    drain();
    return *j;
  }

  server::testing::GameServerProcess gs{GAMESERVER_PATH};
};

}  // namespace

TEST_F(ProfileIntegrationTest, ChangesComeBackAfterTheStoreIsWiped) {
  auto& wallet = engine::GameObject::create("Wallet").addComponent<PlayerWallet>();
  engine::Json first = login("profile-device");
  EXPECT_EQ(first["need_prefs"], true);
  engine.runFrames(2);
  ASSERT_TRUE(wallet.IsLoaded());
  EXPECT_EQ(wallet.GetBucks(), 500);

  // A finish grants Gold and the finish screen reports it with its reason; a purchase takes some.
  wallet.GiveCurrency(Currency::Gold, 100);
  ServerPrefs::SendProfile(ServerFields{{"money3", std::to_string(wallet.GetGold())},
                                        {"reason", ServerPrefs::ToString(ServerPrefs::GoldSendingReason::finish)}});
  wallet.TakeCurrency(Currency::Gold, 30);
  wallet.TakeCurrency(Currency::Bucks, 120);
  wallet.GiveCurrency(Currency::Nuts, 40);

  const int packed = ImprovementTracker::SetStep(ImprovementTracker::SetStep(0, ImproveType::Speed, 2), ImproveType::Control, 1);
  PlayerInventory::BuyCar(1);
  PlayerInventory::SetCarTune(1, TuneType::Wheels, 1);
  PlayerInventory::SetCarTune(1, TuneType::Neon, 2);
  PlayerInventory::BuyTune("3_1");
  PlayerInventory::SetRewardOpened(3, 1);
  PlayerInventory::SetCarRating(1, packed, {120, 0});
  PlayerInventory::SetBoosterAmount(BoosterType::Nitro, 7);
  PlayerInventory::SetLastCar(1);
  drain();

  // The device forgets everything; the same device logs in again.
  store().deleteAll();
  engine::Json second = login("profile-device");
  EXPECT_EQ(second["need_prefs"], false);
  EXPECT_EQ(second["id"], first["id"]);

  EXPECT_EQ(wallet.GetGold(), 70);
  EXPECT_EQ(wallet.GetBucks(), 380);
  EXPECT_EQ(wallet.GetNuts(), 40);
  EXPECT_EQ(store().getInt("cur_gold", -1), 70);
  EXPECT_TRUE(PlayerInventory::HaveCar(1));
  EXPECT_TRUE(PlayerInventory::HaveCar(0));
  EXPECT_EQ(PlayerInventory::GetCarTune(1, TuneType::Wheels), 1);
  EXPECT_EQ(PlayerInventory::GetCarTune(1, TuneType::Neon), 2);
  EXPECT_EQ(store().getString("cars_boughts"), "b1;-1;2,");
  EXPECT_TRUE(PlayerInventory::HaveTune("3_1"));
  EXPECT_TRUE(PlayerInventory::IsRewardOpened(3, 1));
  EXPECT_EQ(PlayerInventory::GetCarRating(1), packed);
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 7);
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 10);
  EXPECT_EQ(store().getInt("car", -1), 1);
  EXPECT_TRUE(logged("Rewards set. Dont send."));
  // The server holds no old single ratings for this player.
  EXPECT_EQ(errors, (std::vector<std::string>{"Cars ratings config are not loaded: no cars found in response"}));
}
