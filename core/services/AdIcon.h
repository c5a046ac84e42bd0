#pragma once
// The rewarded-ad icons of the main menu: each gives `_amount` of a booster or a currency per watched
// ad, a few times until the server resets its uses (RewardedIconsResetter). The icon's button is on its
// object; it binds once the uses are known (at most 5 s of game time after the icon starts).
#include <cstdint>

#include "core/profile/Currency.h"
#include "core/profile/InventoryTypes.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class AdIcon : public engine::Component {
 public:
  static constexpr int kRequestSendUses = 704;
  static constexpr float kWaitForUses = 5.0f;  // seconds of game time

  int IconID = 0;  // 0, 1 or 2
  int _amount = 5;
  std::uint8_t _uses = 0;

  void start() override;
  // After a watched ad: one use less, stored and sent (request 704); hidden when none is left.
  virtual void WatchAd(int iconID);
  bool Bound() const { return bound_; }

 private:
  engine::Routine StartRoutine();
  void Bind();
  bool bound_ = false;
};

class BoosterAdIcon : public AdIcon {
 public:
  BoosterType _booster = BoosterType::Rewind;
  void WatchAd(int iconID) override;
};

class CurrencyAdIcon : public AdIcon {
 public:
  ::Currency _currency = ::Currency::Gold;
  // Gold is reported with the reason "revard", so the next login's balance keeps it.
  void WatchAd(int iconID) override;
};
