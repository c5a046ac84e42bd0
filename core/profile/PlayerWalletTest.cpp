// The wallet: loading, the report rules, changes before the load, reloads after a later login, offline.
#include "core/profile/PlayerWallet.h"

#include "core/profile/PlayerInventory.h"
#include "core/profile/ProfileTestFixture.h"

namespace {

class PlayerWalletTest : public ProfileTest {
 protected:
  PlayerWallet& makeWallet() {
    auto& w = engine::GameObject::create("Wallet").addComponent<PlayerWallet>();
    engine.runFrames(2);
    return w;
  }
  PlayerWallet& loadedWallet(int gold, int bucks, int nuts) {
    store().setInt("cur_gold", gold);
    store().setInt("cur_bucks", bucks);
    store().setInt("cur_nuts", nuts);
    ServerPrefs::PrefsLoaded = true;
    PlayerWallet& w = makeWallet();
    EXPECT_TRUE(w.IsLoaded());
    return w;
  }
  void expectStored(int gold, int bucks, int nuts) {
    EXPECT_EQ(store().getInt("cur_gold", -1), gold);
    EXPECT_EQ(store().getInt("cur_bucks", -1), bucks);
    EXPECT_EQ(store().getInt("cur_nuts", -1), nuts);
  }
};

}  // namespace

TEST_F(PlayerWalletTest, NewPlayerWaitsForTheLoginThenHasTheStartingBalances) {
  PlayerWallet& w = makeWallet();
  EXPECT_EQ(PlayerWallet::Instance.get(), &w);
  EXPECT_FALSE(w.IsLoaded());
  int changes = 0;
  w.OnCurrencyChanged.subscribe([&] { ++changes; });
  ServerPrefs::PrefsLoaded = true;
  engine.runFrames(2);
  EXPECT_TRUE(w.IsLoaded());
  EXPECT_EQ(w.GetGold(), 0);
  EXPECT_EQ(w.GetBucks(), 500);
  EXPECT_EQ(w.GetNuts(), 0);
  EXPECT_EQ(changes, 0);  // the load itself is no change
  EXPECT_TRUE(sent().empty());
}

TEST_F(PlayerWalletTest, ReportRules) {
  PlayerWallet& w = loadedWallet(100, 300, 5);
  struct Case {
    const char* what;
    std::function<void()> change;
    int gold, bucks, nuts;
    std::vector<Fields> sentFields;
  };
  const Case cases[] = {
      {"take gold", [&] { w.TakeCurrency(Currency::Gold, 30); }, 70, 300, 5, {{{"money3", "70"}}}},
      {"give gold", [&] { w.GiveCurrency(Currency::Gold, 30); }, 100, 300, 5, {}},
      {"give 0 bucks", [&] { w.GiveCurrency(Currency::Bucks, 0); }, 100, 300, 5, {{{"money1", "300"}}}},
      {"take bucks", [&] { w.TakeCurrency(Currency::Bucks, 120); }, 100, 180, 5, {{{"money1", "180"}}}},
      {"give nuts", [&] { w.GiveCurrency(Currency::Nuts, 4); }, 100, 180, 9, {{{"nuts", "9"}}}},
      {"lower gold, no request", [&] { w.SetGoldNoRequest(10); }, 10, 180, 9, {}},
      {"bucks, no request", [&] { w.SetBucksNoRequest(1); }, 10, 1, 9, {}},
      {"set gold higher", [&] { w.SetGold(50); }, 50, 1, 9, {}},
      {"set gold lower", [&] { w.SetGold(40); }, 40, 1, 9, {{{"money3", "40"}}}},
      {"no such currency", [&] { w.GiveCurrency(static_cast<Currency>(7), 5); }, 40, 1, 9, {}},
  };
  int changes = 0;
  w.OnCurrencyChanged.subscribe([&] { ++changes; });
  int expectedChanges = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake->clearSent();
    c.change();
    if (std::string(c.what) != "no such currency") ++expectedChanges;
    EXPECT_EQ(changes, expectedChanges);
    EXPECT_EQ(w.GetGold(), c.gold);
    EXPECT_EQ(w.GetBucks(), c.bucks);
    EXPECT_EQ(w.GetNuts(), c.nuts);
    expectStored(c.gold, c.bucks, c.nuts);  // every change stores all three
    EXPECT_EQ(sent(), c.sentFields);
  }
  EXPECT_TRUE(logged("Minus Gold"));
  EXPECT_TRUE(logged("Sent currency money3 with amount of 40 to server"));
}

TEST_F(PlayerWalletTest, EnoughMoney) {
  PlayerWallet& w = loadedWallet(10, 0, 0);
  EXPECT_TRUE(w.IsEnoughMoney(Currency::Nuts, 0));
  EXPECT_TRUE(w.IsEnoughMoney(Currency::Gold, 10));
  EXPECT_FALSE(w.IsEnoughMoney(Currency::Gold, 11));
  EXPECT_TRUE(w.IsEnoughMoney(static_cast<Currency>(5), 0));
  EXPECT_FALSE(w.IsEnoughMoney(static_cast<Currency>(5), 1));
}

TEST_F(PlayerWalletTest, ChangesBeforeTheLoadAreKeptAsChanges) {
  PlayerWallet& w = makeWallet();
  w.GiveCurrency(Currency::Gold, 50);
  w.TakeCurrency(Currency::Bucks, 20);
  w.GiveCurrency(Currency::Nuts, 3);
  w.TakeCurrency(Currency::Nuts, 1);
  EXPECT_TRUE(sent().empty());  // nothing computed from 0 goes out
  EXPECT_FALSE(store().hasKey("cur_bucks"));

  // The login brings the server's balances.
  ServerPrefs::LoadServerPrefs(engine::Json{{"money3", "100"}, {"money1", "300"}, {"nuts", "7"}});
  ServerPrefs::PrefsLoaded = true;
  engine.runFrames(2);
  EXPECT_EQ(w.GetGold(), 150);
  EXPECT_EQ(w.GetBucks(), 280);
  EXPECT_EQ(w.GetNuts(), 9);
  expectStored(150, 280, 9);
  EXPECT_EQ(sent(), (std::vector<Fields>{{{"money1", "280"}}, {{"nuts", "9"}}}));
}

TEST_F(PlayerWalletTest, TotalsSetBeforeTheLoadStayTotals) {
  PlayerWallet& w = makeWallet();
  w.SetGoldNoRequest(40);  // a server total
  w.GiveCurrency(Currency::Gold, 5);
  store().setInt("cur_gold", 900);
  ServerPrefs::PrefsLoaded = true;
  engine.runFrames(2);
  EXPECT_EQ(w.GetGold(), 45);
  EXPECT_TRUE(sent().empty());
}

TEST_F(PlayerWalletTest, ALaterLoginReplacesTheBalancesInsteadOfWritingOldOnesBack) {
  PlayerWallet& w = loadedWallet(100, 300, 5);
  // A session reset: the next login brings what the server holds (a quest reward granted there).
  ServerPrefs::LoadServerPrefs(engine::Json{{"money3", "250"}, {"money1", "320"}});
  ServerPrefs::PrefsLoaded = true;
  EXPECT_EQ(w.GetGold(), 250);
  EXPECT_EQ(w.GetBucks(), 320);
  w.GiveCurrency(Currency::Nuts, 1);
  expectStored(250, 320, 6);
}

TEST_F(PlayerWalletTest, WithoutInternetTheLocalProfileLoads) {
  client->workWithoutInternet = true;
  PlayerWallet& w = makeWallet();
  EXPECT_FALSE(w.IsLoaded());  // the local profile is not rebuilt yet
  store().setInt("cur_gold", 33);
  ServerPrefs::WritePrefs();
  engine.runFrames(2);
  EXPECT_TRUE(w.IsLoaded());
  EXPECT_FALSE(ServerPrefs::PrefsLoaded);
  EXPECT_EQ(w.GetGold(), 33);
  EXPECT_EQ(w.GetBucks(), 500);
  EXPECT_TRUE(PlayerInventory::IsInitialized());
  EXPECT_TRUE(PlayerInventory::HaveCar(0));
  EXPECT_TRUE(PlayerInventory::HaveTune("1_0"));
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 10);
}

TEST_F(PlayerWalletTest, BoosterGifts) {
  PlayerInventory::InitPrefs();
  PlayerWallet& w = loadedWallet(0, 0, 0);
  w.GiveRewinds();
  w.GiveNitros();
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 25);
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 25);
  w.GiveGold();
  EXPECT_EQ(w.GetGold(), 5000);
}
