#include "core/profile/PlayerWallet.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/profile/PlayerInventory.h"
#include "core/server/DefaultValues.h"
#include "core/server/ServerPrefs.h"
#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"

engine::Ptr<PlayerWallet> PlayerWallet::Instance;

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

bool offline() {
  ServerScript* client = ServerScript::Instance.get();
  return client && client->workWithoutInternet;
}

int sum(int balance, int amount) {
  const std::int64_t v = static_cast<std::int64_t>(balance) + amount;
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void PlayerWallet::awake() {
  Instance = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

void PlayerWallet::start() { startRoutine(StartRoutine(), "StartRoutine"); }

void PlayerWallet::onDestroy() {
  ServerPrefs::OnPrefsApplied.unsubscribeOwner(*this);
  if (Instance.get() == this) Instance = nullptr;
}

engine::Routine PlayerWallet::StartRoutine() {
  // Without internet there is no login: the local profile counts once it has been rebuilt.
  co_await engine::waitUntil([] { return ServerPrefs::PrefsLoaded || (offline() && ServerPrefs::LocalPrefsWritten); });
  if (!ServerPrefs::PrefsLoaded) PlayerInventory::InitPrefs();  // no login will load it
  LoadBalances();
  OnCurrencyChanged.subscribe(*this, [this] { SaveCurrency(); });
  // A later login reply (after a session reset) brings the server's balances: take them.
  ServerPrefs::OnPrefsApplied.subscribe(*this, [this] {
    LoadBalances();
    OnCurrencyChanged.invoke();
  });
  loaded_ = true;
  ApplyPending();
}

void PlayerWallet::LoadBalances() {
  _gold = store().getInt("cur_gold", 0);
  _bucks = store().getInt("cur_bucks", DefaultValues::BUCKS);
  _nuts = store().getInt("cur_nuts", 0);
}

void PlayerWallet::ApplyPending() {
  for (int c = 0; c < 3; ++c) {
    Pending p = pending_[static_cast<std::size_t>(c)];
    pending_[static_cast<std::size_t>(c)] = {};
    const Currency currency = static_cast<Currency>(c);
    if (p.total) Set(currency, *p.total, p.report);
    if (p.delta != 0) Set(currency, sum(balance(currency), p.delta), true);
  }
}

bool PlayerWallet::Valid(Currency currency) {
  return currency == Currency::Gold || currency == Currency::Bucks || currency == Currency::Nuts;
}

int& PlayerWallet::balance(Currency currency) {
  switch (currency) {
    case Currency::Bucks: return _bucks;
    case Currency::Nuts: return _nuts;
    default: return _gold;
  }
}

void PlayerWallet::Set(Currency currency, int value, bool report) {
  if (!Valid(currency)) return;
  if (!loaded_) {
    // Kept as a change: a total sent now would be computed from balances not yet loaded.
    pending_[static_cast<std::size_t>(currency)] = Pending{value, report, 0};
    return;
  }
  int& b = balance(currency);
  const int previous = b;
  b = value;
  if (report) {
    if (currency == Currency::Gold) {
      if (value < previous) {
        engine::Log::info("Minus Gold");
        SendToServer("money3", value);
      }
    } else {
      SendToServer(currency == Currency::Bucks ? "money1" : "nuts", value);
    }
  }
  OnCurrencyChanged.invoke();
}

void PlayerWallet::SetGold(int v) { Set(Currency::Gold, v, true); }
void PlayerWallet::SetBucks(int v) { Set(Currency::Bucks, v, true); }
void PlayerWallet::SetNuts(int v) { Set(Currency::Nuts, v, true); }
void PlayerWallet::SetGoldNoRequest(int v) { Set(Currency::Gold, v, false); }
void PlayerWallet::SetBucksNoRequest(int v) { Set(Currency::Bucks, v, false); }
void PlayerWallet::SetNutsNoRequest(int v) { Set(Currency::Nuts, v, false); }

void PlayerWallet::GiveCurrency(Currency currency, int amount) {
  if (!Valid(currency)) return;
  if (!loaded_) {
    pending_[static_cast<std::size_t>(currency)].delta = sum(pending_[static_cast<std::size_t>(currency)].delta, amount);
    return;
  }
  Set(currency, sum(balance(currency), amount), true);
}

void PlayerWallet::TakeCurrency(Currency currency, int amount) {
  if (amount == std::numeric_limits<int>::min()) return;
  GiveCurrency(currency, -amount);
}

bool PlayerWallet::IsEnoughMoney(Currency currency, int amount) const {
  switch (currency) {
    case Currency::Gold: return _gold >= amount;
    case Currency::Bucks: return _bucks >= amount;
    case Currency::Nuts: return _nuts >= amount;
  }
  return amount <= 0;
}

void PlayerWallet::SendToServer(const std::string& key, int amount) {
  ServerPrefs::SendProfile(ServerFields{{key, std::to_string(amount)}}, [key, amount](const std::string&) {
    engine::Log::info(engine::text::format("Sent currency {0} with amount of {1} to server", key, amount));
  });
}

void PlayerWallet::SaveCurrency() {
  store().setInt("cur_gold", _gold);
  store().setInt("cur_bucks", _bucks);
  store().setInt("cur_nuts", _nuts);
}

void PlayerWallet::GiveRewinds() {
  PlayerInventory::SetBoosterAmount(BoosterType::Rewind, PlayerInventory::GetBoosterAmount(BoosterType::Rewind) + 15);
}

void PlayerWallet::GiveNitros() {
  PlayerInventory::SetBoosterAmount(BoosterType::Nitro, PlayerInventory::GetBoosterAmount(BoosterType::Nitro) + 15);
}
