#pragma once
// The publisher's ads manager: runs the first-run consent flow, hands the player's consent to the ad and
// analytics services, starts the mediation, and serves rewarded and interstitial ads to the game.
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Services.h"

class TermsAndPrivacyPolicyFlow;

class AdsManager : public engine::Component {
 public:
  enum class EResultCode { OK = 0, NOT_LOADED = 1, ON_COOLDOWN = 3, ERROR = 4 };
  enum class EAdType { REWARDED = 0, INTER = 1, BANNER = 2 };

  struct AdInfo {
    std::string Placement;
    EAdType AdType = EAdType::REWARDED;
    bool HasInternet = true;
    std::string Availability;  // "available", "watched", "canceled", "not_available"
  };
  using Callback = std::function<void(bool)>;

  // A mediation start-up still not done after this long is logged; the game goes on without ads.
  static constexpr float kServiceStartTimeout = 10.0f;  // seconds of unscaled time
  static constexpr double kConnectivityTimeout = 3.0;    // seconds

  bool m_initializeOnStart = true;
  int m_cooldownBetweenInterstitials = 30;  // seconds of game time
  bool m_debugLogsOn = false;
  bool m_hasInternet = true;
  bool m_ready = false;
  engine::Ptr<TermsAndPrivacyPolicyFlow> m_termsFlow;
  std::optional<AdInfo> m_currentAdInfo;
  float m_lastInterShown = 0;  // game seconds
  engine::Ptr<engine::GameObject> m_adsInstigatorObj;
  Callback m_callbackPending;

  engine::Event<EAdType> OnNewAdLoaded;
  engine::Event<const std::string&, EAdType, const std::string&> OnAdDisplayError;
  engine::Event<const AdInfo&> OnAdShown;
  engine::Event<const AdInfo&> OnAdAvailable;
  engine::Event<const AdInfo&> OnAdStarted;
  engine::Event<> e_onAdsManagerInitialized;

  AdsManager();
  void awake() override;
  void start() override;
  void onDestroy() override;

  static bool Ready();
  // The callback gets one bool when the ad ends, only while the instigator object exists, and never
  // when the result is not OK. A new request replaces a pending one.
  static EResultCode ShowRewarded(engine::GameObject* a_gameObjectRef, Callback a_onFinishAds, const std::string& a_placement);
  static EResultCode ShowInter(engine::GameObject* a_gameObjectRef, Callback a_onAdDismissed, const std::string& a_placement);
  static bool Exist();
  // The manager; when none exists one is made (with a log line) on a new object "AdsManager".
  static AdsManager* Instance();
  // Seconds until the next interstitial is allowed; -1 without a manager.
  static float CooldownLeft();

  void OnTermsFlowResult(bool hasConsent);
  void InitInternal();

 private:
  void startAd(EAdType type, const std::string& placement);
  void onRewardFinished(bool watched);
  void onInterDismissed();
  void onDisplayError(const std::string& error, engine::AdKind kind);
  bool takePending(bool result);
  void restartCooldown();
  engine::Routine ConnectivityCheck();
  engine::Routine WatchMediationStart(float until);
  static engine::Ptr<AdsManager> s_instance;
};
