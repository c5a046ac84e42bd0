/*
 * Turns a press on a menu icon into a rewarded ad, and a watched ad into a reward and one use
 * less. The start routine polls for the uses and then binds the button; the ad's callback calls
 * the virtual WatchAd, where a subclass gives its reward and then hands over to the base for the
 * count, the store and the server.
 */
#include "core/services/AdIcon.h"

#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "core/server/ServerScript.h"
#include "core/services/AdsCaller.h"
#include "core/services/RewardedIconsResetter.h"
#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Selectable.h"

void AdIcon::start() { startRoutine(StartRoutine(), "AdIconStart"); }

engine::Routine AdIcon::StartRoutine() {
  const float started = engine::Time::time();
  for (;;) {
    if (RewardedIconsResetter::Initialized) {
      Bind();
      co_return;
    }
    if (engine::Time::time() - started > kWaitForUses) co_return;  // visible, but does nothing
    co_await engine::nextFrame();
  }
}

void AdIcon::Bind() {
  if (auto* button = getComponent<engine::Button>()) {
    button->onClick().subscribe(*this, [this] {
      // The icon may be destroyed while the ad plays, so the callback holds a checked handle
      // instead of `this`.
      engine::Ptr<AdIcon> self(this);
      AdsCaller::Rewarded(&gameObject(), [self] {
        if (AdIcon* icon = self.get()) icon->WatchAd(icon->IconID);
      }, "menu");
    });
  }
  bound_ = true;
  // An id outside 0 to 2 leaves _uses at 0, which hides the icon below.
  if (IconID >= 0 && IconID <= 2)
    _uses = static_cast<std::uint8_t>(RewardedIconsResetter::UsesOf(RewardedIconsResetter::UsesComb, IconID));
  if (_uses == 0) gameObject().setActive(false);
}

void AdIcon::WatchAd(int iconID) {
  // The guard keeps the unsigned byte from wrapping from 0 to 255.
  if (_uses > 0) --_uses;
  // Only this icon's byte changes: 0x020202 with id 1 and one use left becomes 0x020102, sent as
  // "131330".
  RewardedIconsResetter::UsesComb = RewardedIconsResetter::WithUses(RewardedIconsResetter::UsesComb, iconID, _uses);
  engine::KeyValueStore::global().setInt("booster_rewarded_uses", RewardedIconsResetter::UsesComb);
  if (_uses == 0) gameObject().setActive(false);
  ServerScript* client = ServerScript::Instance.get();
  if (!client) {
    engine::Log::error("AdIcon: no server client, the rewarded uses are not sent");
    return;
  }
  client->Request(kRequestSendUses, ServerFields{{"rewardedUses", std::to_string(RewardedIconsResetter::UsesComb)}},
                  [](const std::string& reply) { engine::Log::info("Sending reward uses to server. Resp: " + reply); });
}

void BoosterAdIcon::WatchAd(int iconID) {
  PlayerInventory::SetBoosterAmount(_booster, PlayerInventory::GetBoosterAmount(_booster) + _amount);
  AdIcon::WatchAd(iconID);
}

void CurrencyAdIcon::WatchAd(int iconID) {
  if (PlayerWallet* wallet = PlayerWallet::Instance.get()) {
    wallet->GiveCurrency(_currency, _amount);
    // Before the balances load the gain is kept for later and the balance is not yet known.
    if (_currency == ::Currency::Gold && wallet->IsLoaded())
      ServerPrefs::SendProfile({{"money3", std::to_string(wallet->GetGold())},
                                {"reason", ServerPrefs::ToString(ServerPrefs::GoldSendingReason::revard)}},
                               [](const std::string&) {});
  } else {
    engine::Log::error("CurrencyAdIcon: no wallet, the reward is not given");
  }
  AdIcon::WatchAd(iconID);
}
