/*
 * Creates each kind of amount label with a text child and checks the text it shows. The installers
 * are called directly; the balance labels are left alone while the wallet changes, so their text
 * can only follow through its event.
 */
#include "progression/shop/CurrencyIcons.h"

#include "core/startup/GameTestFixture.h"
#include "engine/ui/Graphic.h"

namespace {

class CurrencyIconsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The third number is the nuts balance, the 30 that the label shows first.
    wallet = &makeLoadedProfile(5, 6, 30);
  }
  // The label field has different names in these classes, so the caller passes a pointer to the
  // member.
  template <class T>
  T& labelled(const char* name, engine::Ptr<engine::Text> T::*text, std::function<void(T&)> set = {}) {
    // Opened before the component is added, so that the text and the currency are set by the time
    // awake shows the balance.
    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create(name);
    auto& c = go.addComponent<T>();
    c.*text = &engine::GameObject::createChild(go, "Text").addComponent<engine::Text>();
    if (set) set(c);
    return c;
  }
  PlayerWallet* wallet = nullptr;
};

}  // namespace

TEST_F(CurrencyIconsTest, AmountLabelsShowTheirNumber) {
  auto& currency = labelled<CurrencyIconInstaller>("Currency", &CurrencyIconInstaller::_amountText,
                                                   [](auto& c) { c._currency = Currency::Nuts; });
  currency.InstallIcon(1500);
  EXPECT_EQ(currency._amountText->text, "1500");
  EXPECT_EQ(currency.GetCurrencyType(), Currency::Nuts);
  auto& booster = labelled<BoosterIconInstaller>("Booster", &BoosterIconInstaller::_amountText);
  // The number is written as it is, with its sign.
  booster.InstallIcon(-3);
  EXPECT_EQ(booster._amountText->text, "-3");
}

// A balance label follows the wallet from wherever it changes, until the label goes.
TEST_F(CurrencyIconsTest, ABalanceLabelFollowsTheWalletWhileItLives) {
  auto& nuts = labelled<CurrencyDisplayer>("Nuts", &CurrencyDisplayer::_currencyAmountText,
                                           [](auto& c) { c._currency = Currency::Nuts; });
  auto& other = labelled<CurrencyDisplayer>("Other", &CurrencyDisplayer::_currencyAmountText,
                                            [](auto& c) { c._currency = static_cast<Currency>(7); });
  EXPECT_EQ(nuts._currencyAmountText->text, "30");
  EXPECT_EQ(other._currencyAmountText->text, "0") << "no such currency";
  // 30 - 12 gives 18, and the 100 given next makes 118.
  wallet->TakeCurrency(Currency::Nuts, 12);
  EXPECT_EQ(nuts._currencyAmountText->text, "18");
  wallet->GiveCurrency(Currency::Nuts, 100);
  EXPECT_EQ(nuts._currencyAmountText->text, "118");

  // The other label stays subscribed, so the count is compared with its earlier value and must
  // fall by one, not to zero.
  const int before = wallet->OnCurrencyChanged.count();
  engine::GameObject::destroy(nuts.gameObject());
  engine.runFrame();
  EXPECT_EQ(wallet->OnCurrencyChanged.count(), before - 1);
  wallet->GiveCurrency(Currency::Nuts, 1);  // nothing left to reach the label
}
