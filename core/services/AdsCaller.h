#pragma once
// The game's one entry to ads. Rewarded ads for every reward button (a missing ad opens the
// information panel; a watched one counts as a quest action), and two interstitial gates of its own:
// after a run at most one attempt every 30 s of game time; in the menu at most one every 60 s and none
// during the player's first day.
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"

class AdsCaller {
 public:
  static constexpr float kFinishInterGap = 30.0f;  // seconds of game time
  static constexpr float kMenuInterGap = 60.0f;    // seconds of game time
  static constexpr long long kFirstDay = 86400;    // seconds of server time after registration

  // `onWatched` runs when the ad was watched to the end.
  static void Rewarded(engine::GameObject* refGO, std::function<void()> onWatched, const std::string& placement);
  static void OnFinishAds(bool Success);
  // `cb` (may be empty) runs exactly once: at once with false when nothing is shown, else with the
  // ads manager's answer when the interstitial ends.
  static void ShowFinishInter(engine::GameObject* goRef, std::function<void(bool)> cb, const std::string& placement);
  static void ShowMenuInter(engine::GameObject* goRef);

  static void ResetForTests();

 private:
  static inline std::function<void()> _onRewWatched;
  static inline float _raceInterTime = 0;  // game seconds of the last finish interstitial let through
  static inline float _menuInterTime = 0;  // game seconds of the last menu interstitial let through
};
