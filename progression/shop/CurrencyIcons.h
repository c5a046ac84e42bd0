#pragma once
// Amount labels: a currency's or a booster's amount on a card (a pack's, a reward's), and the live
// balance of one currency, which follows every change of the wallet.
#include "core/profile/Currency.h"
#include "core/profile/InventoryTypes.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class CurrencyIconInstaller : public engine::Component {
 public:
  ::Currency _currency = ::Currency::Gold;
  engine::Ptr<engine::Text> _amountText;

  void InstallIcon(int amount);
  ::Currency GetCurrencyType() const { return _currency; }
};

class BoosterIconInstaller : public engine::Component {
 public:
  BoosterType _boosterType = BoosterType::Nitro;
  engine::Ptr<engine::Text> _amountText;

  void InstallIcon(int amount);
};

class CurrencyDisplayer : public engine::Component {
 public:
  ::Currency _currency = ::Currency::Gold;
  engine::Ptr<engine::Text> _currencyAmountText;

  // The wallet's balance of `_currency`; 0 for any other value or without a wallet.
  int Balance() const;
  void Show();

  // Shown when created, then at every balance change while the label lives.
  void awake() override;
  void onDestroy() override;
};
