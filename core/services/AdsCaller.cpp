/*
 * Passes ad requests to the ads manager, keeping the reward callback in one static slot and a
 * game-time stamp for each interstitial gate. Both stamps start at 0, so the gates are also closed
 * for the first 30 and 60 s of game time.
 */
#include "core/services/AdsCaller.h"

#include "core/server/UnixTimeGlobal.h"
#include "core/services/AdsManager.h"
#include "core/ui/MessagePanel.h"
#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "progression/quests/QuestProgressTracker.h"

void AdsCaller::ResetForTests() {
  _onRewWatched = {};
  _raceInterTime = 0;
  _menuInterTime = 0;
}

void AdsCaller::Rewarded(engine::GameObject* refGO, std::function<void()> onWatched, const std::string& placement) {
  // Stored before the call, so that it is in place whenever OnFinishAds runs.
  _onRewWatched = std::move(onWatched);
  auto result = AdsManager::ShowRewarded(refGO, OnFinishAds, placement);
  if (result != AdsManager::EResultCode::ERROR && result != AdsManager::EResultCode::NOT_LOADED) return;
  if (MessagePanel* panel = MessagePanel::Instance.get())
    panel->Open(MessagePanel::MessageType::NoAdsAvaliable, "continue");
  else
    engine::Log::error("AdsCaller: no information panel to say that no ad is available");
}

void AdsCaller::OnFinishAds(bool Success) {
  if (!Success) return;
  if (_onRewWatched) _onRewWatched();
  QuestProgressTracker::RecordAction(QuestAction::watch_ads);
}

void AdsCaller::ShowFinishInter(engine::GameObject* goRef, std::function<void(bool)> cb, const std::string& placement) {
  const float now = engine::Time::time();
  if (now - _raceInterTime <= kFinishInterGap) {
    if (cb) cb(false);
    return;
  }
  auto result = AdsManager::ShowInter(goRef, cb, placement);
  // `cb` was passed by copy, so it can still answer here when the manager refuses.
  if (result != AdsManager::EResultCode::OK && cb) cb(false);
  // A refused attempt also restarts the gap.
  _raceInterTime = now;
}

void AdsCaller::ShowMenuInter(engine::GameObject* goRef) {
  // Without a server clock the registration time is 0, so the difference is the whole unix time
  // and passes.
  if (UnixTimeGlobal::ServerNowUnix() - UnixTimeGlobal::CurrentRegisterTime() < kFirstDay) return;
  const float now = engine::Time::time();
  if (now - _menuInterTime <= kMenuInterGap) return;
  AdsManager::ShowInter(goRef, nullptr, "menu");
  _menuInterTime = now;
}
