/*
 * Writes amounts into text labels. The two installers show the number they are given, while the
 * displayer reads the wallet itself, once in awake and again at each currency change, until
 * onDestroy ends its subscription.
 */
#include "progression/shop/CurrencyIcons.h"

#include <string>

#include "core/profile/PlayerWallet.h"
#include "engine/ui/Graphic.h"

void CurrencyIconInstaller::InstallIcon(int amount) {
  if (engine::Text* text = _amountText.get()) text->text = std::to_string(amount);
}

void BoosterIconInstaller::InstallIcon(int amount) {
  if (engine::Text* text = _amountText.get()) text->text = std::to_string(amount);
}

int CurrencyDisplayer::Balance() const {
  const PlayerWallet* wallet = PlayerWallet::Instance.get();
  if (!wallet) return 0;
  switch (_currency) {
    case Currency::Gold: return wallet->GetGold();
    case Currency::Bucks: return wallet->GetBucks();
    case Currency::Nuts: return wallet->GetNuts();
  }
  return 0;
}

void CurrencyDisplayer::Show() {
  if (engine::Text* text = _currencyAmountText.get()) text->text = std::to_string(Balance());
}

void CurrencyDisplayer::awake() {
  Show();
  engine::Ptr<CurrencyDisplayer> self(this);
  // The wallet must exist before the label awakes: without one the label shows 0 and subscribes to
  // nothing.
  if (PlayerWallet* wallet = PlayerWallet::Instance.get())
    wallet->OnCurrencyChanged.subscribe(*this, [self] {
      if (CurrencyDisplayer* d = self.get()) d->Show();
    });
}

void CurrencyDisplayer::onDestroy() {
  // Removal goes by owner, the same *this that was passed to subscribe, so no subscription number
  // has to be kept.
  if (PlayerWallet* wallet = PlayerWallet::Instance.get()) wallet->OnCurrencyChanged.unsubscribeOwner(*this);
}
