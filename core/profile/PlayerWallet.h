#pragma once
// The player's three balances (Gold, Bucks, Nuts). Stored after every change; Bucks and Nuts are
// reported to the server at every change, Gold only when it falls (the screens that grant Gold
// report it themselves with a reason).
//
// The balances load once the login reply has been applied (or, without internet, once the local
// profile has been rebuilt), and again every time a later login reply is applied, so a wallet that
// lives on across a session reset takes the server's values instead of writing its old ones back.
// A change asked for before the balances load is kept and applied after they load.
#include <array>
#include <optional>
#include <string>

#include "core/profile/Currency.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class PlayerWallet : public engine::Component {
 public:
  static engine::Ptr<PlayerWallet> Instance;

  engine::Event<> OnCurrencyChanged;

  int GetGold() const { return _gold; }
  int GetBucks() const { return _bucks; }
  int GetNuts() const { return _nuts; }

  void SetGold(int balance);
  void SetBucks(int balance);
  void SetNuts(int balance);
  void SetGoldNoRequest(int balance);
  void SetBucksNoRequest(int balance);
  void SetNutsNoRequest(int balance);

  void GiveCurrency(Currency currency, int amount);
  void TakeCurrency(Currency currency, int amount);
  bool IsEnoughMoney(Currency currency, int amount) const;

  void SendToServer(const std::string& key, int amount);
  void SaveCurrency();

  // Scene-control helpers.
  void GiveGold() { GiveCurrency(Currency::Gold, 5000); }
  void GiveBucks() { GiveCurrency(Currency::Bucks, 5000); }
  void GiveNuts() { GiveCurrency(Currency::Nuts, 5000); }
  void GiveRewinds();
  void GiveNitros();
  void TutorialHack() {}
  void CompleteAllQuests() {}

  bool IsLoaded() const { return loaded_; }

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  // A change asked for before the balances loaded: a total set outright (with or without a report),
  // then the sum of gains and costs.
  struct Pending {
    std::optional<int> total;
    bool report = true;
    int delta = 0;
  };

  engine::Routine StartRoutine();
  void LoadBalances();
  void ApplyPending();
  void Set(Currency currency, int balance, bool report);
  int& balance(Currency currency);
  static bool Valid(Currency currency);

  int _gold = 0;
  int _bucks = 0;
  int _nuts = 0;
  bool loaded_ = false;
  std::array<Pending, 3> pending_{};
};
