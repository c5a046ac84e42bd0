#include "core/services/AdsManager.h"

#include "core/services/AnalyticsManager.h"
#include "core/services/BrisklowCustomSettings.h"
#include "core/services/TermsAndPrivacyPolicyFlow.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/web/WebModule.h"

engine::Ptr<AdsManager> AdsManager::s_instance;

namespace {
engine::AdKind toKind(AdsManager::EAdType t) {
  switch (t) {
    case AdsManager::EAdType::REWARDED: return engine::AdKind::Rewarded;
    case AdsManager::EAdType::INTER: return engine::AdKind::Interstitial;
    case AdsManager::EAdType::BANNER: return engine::AdKind::Banner;
  }
  return engine::AdKind::Rewarded;
}
AdsManager::EAdType fromKind(engine::AdKind k) {
  switch (k) {
    case engine::AdKind::Rewarded: return AdsManager::EAdType::REWARDED;
    case engine::AdKind::Interstitial: return AdsManager::EAdType::INTER;
    case engine::AdKind::Banner: return AdsManager::EAdType::BANNER;
  }
  return AdsManager::EAdType::REWARDED;
}
constexpr const char* kNoInstigator = "[Brisklow] Ads Instigator was destroyed or nulled";
}  // namespace

AdsManager::AdsManager() = default;

void AdsManager::awake() {
  if (s_instance && s_instance.get() != this) {
    engine::Log::error("[Brisklow] Two AdsManagers at the same time!");
    engine::GameObject::destroy(gameObject());
    return;
  }
  s_instance = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

void AdsManager::start() {
  if (s_instance.get() != this || !m_initializeOnStart) return;
  m_termsFlow = getComponent<TermsAndPrivacyPolicyFlow>();
  if (!m_termsFlow) {
    engine::Log::error("[Brisklow] No TermsAndPrivacyPolicyFlow beside the AdsManager");
    return;
  }
  m_termsFlow->e_onTermsAccepted.subscribe(*this, [this](bool v) { OnTermsFlowResult(v); });
  m_termsFlow->StartFlow();
}

void AdsManager::onDestroy() {
  if (s_instance.raw() == this) s_instance.reset();
}

void AdsManager::OnTermsFlowResult(bool hasConsent) {
  if (m_debugLogsOn)
    engine::Log::warning(engine::text::format("ON TERMS AND ATT FLOW RESULT: {0}", hasConsent));
  engine::AdsMediation::get().setConsent(hasConsent);
  BackendConsent::SetConsentValues(hasConsent);
  InitInternal();
  if (AnalyticsManager::Exist()) {
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    if (analytics->m_useAutoInit) analytics->Init();
  } else {
    engine::Log::error("[Brisklow] Error in initializing Analytics! It doesn't exist on Scene!");
  }
}

void AdsManager::InitInternal() {
  m_lastInterShown = -static_cast<float>(m_cooldownBetweenInterstitials);
  auto& mediation = engine::AdsMediation::get();
  mediation.initialize(BrisklowCustomSettings::Load().mediationConfig());
  mediation.rewardFinished.subscribe(*this, [this](bool w) { onRewardFinished(w); });
  mediation.adLoaded.subscribe(*this, [this](engine::AdKind k) { OnNewAdLoaded(fromKind(k)); });
  mediation.interDismissed.subscribe(*this, [this] { onInterDismissed(); });
  mediation.displayError.subscribe(*this, [this](const std::string& e, engine::AdKind k) { onDisplayError(e, k); });
  mediation.bannerLoaded.subscribe(*this, [this] { OnNewAdLoaded(EAdType::BANNER); });
  startRoutine(WatchMediationStart(engine::Time::unscaledTime() + kServiceStartTimeout), "WatchMediationStart");
  m_ready = true;
  e_onAdsManagerInitialized();
}

// The game does not wait for the mediation; one that never starts is only reported.
engine::Routine AdsManager::WatchMediationStart(float until) {
  co_await engine::waitUntil(
      [until] { return engine::AdsMediation::get().initialized() || engine::Time::unscaledTime() >= until; });
  if (!engine::AdsMediation::get().initialized())
    engine::Log::warning("[Brisklow] Ads mediation did not start within 10 s; going on without ads");
}

bool AdsManager::Exist() { return static_cast<bool>(s_instance); }

AdsManager* AdsManager::Instance() {
  if (!s_instance) {
    engine::Log::info("[Brisklow] AdsManager wasn't created yet!");
    engine::GameObject::create("AdsManager").addComponent<AdsManager>();
  }
  return s_instance.get();
}

bool AdsManager::Ready() { return s_instance && s_instance->m_ready; }

float AdsManager::CooldownLeft() {
  if (!s_instance) return -1;
  return s_instance->m_lastInterShown + static_cast<float>(s_instance->m_cooldownBetweenInterstitials) -
         engine::Time::time();
}

AdsManager::EResultCode AdsManager::ShowRewarded(engine::GameObject* a_gameObjectRef, Callback a_onFinishAds,
                                                 const std::string& a_placement) {
  AdsManager* m = s_instance.get();
  if (!m) {
    engine::Log::error("[Brisklow] Ads Manager doesn't exist!");
    return EResultCode::ERROR;
  }
  if (engine::AdsMediation::get().isLoaded(engine::AdKind::Rewarded)) {
    m->m_adsInstigatorObj = a_gameObjectRef;
    m->m_callbackPending = std::move(a_onFinishAds);
    m->startAd(EAdType::REWARDED, a_placement);
    return EResultCode::OK;
  }
  m->startRoutine(m->ConnectivityCheck(), "ConnectivityCheck");
  return EResultCode::NOT_LOADED;
}

AdsManager::EResultCode AdsManager::ShowInter(engine::GameObject* a_gameObjectRef, Callback a_onAdDismissed,
                                              const std::string& a_placement) {
  AdsManager* m = s_instance.get();
  if (!m) {
    engine::Log::error("[Brisklow] Ads Manager doesn't exist!");
    return EResultCode::ERROR;
  }
  if (engine::Time::time() - m->m_lastInterShown <= static_cast<float>(m->m_cooldownBetweenInterstitials))
    return EResultCode::ON_COOLDOWN;
  if (engine::AdsMediation::get().isLoaded(engine::AdKind::Interstitial)) {
    m->m_adsInstigatorObj = a_gameObjectRef;
    m->m_callbackPending = std::move(a_onAdDismissed);
    m->startAd(EAdType::INTER, a_placement);
    return EResultCode::OK;
  }
  return EResultCode::NOT_LOADED;
}

void AdsManager::startAd(EAdType type, const std::string& placement) {
  m_currentAdInfo = AdInfo{placement, type, true, "available"};
  AdInfo info = *m_currentAdInfo;
  OnAdAvailable(info);
  OnAdStarted(info);
  engine::AdsMediation::get().show(toKind(type), placement);
}

// The first report takes the pending pair; later ones find no instigator.
bool AdsManager::takePending(bool result) {
  if (!m_adsInstigatorObj) {
    engine::Log::warning(kNoInstigator);
    m_callbackPending = nullptr;
    return false;
  }
  m_adsInstigatorObj.reset();
  Callback cb = std::move(m_callbackPending);
  m_callbackPending = nullptr;
  if (cb) cb(result);
  return true;
}

void AdsManager::restartCooldown() {
  if (m_cooldownBetweenInterstitials >= 1) m_lastInterShown = engine::Time::time();
}

void AdsManager::onRewardFinished(bool watched) {
  takePending(watched);
  if (m_currentAdInfo) {
    m_currentAdInfo->Availability = watched ? "watched" : "canceled";
    AdInfo info = *m_currentAdInfo;
    OnAdShown(info);
    restartCooldown();
    m_currentAdInfo.reset();
  }
}

void AdsManager::onInterDismissed() {
  takePending(true);
  restartCooldown();
  if (m_currentAdInfo) {
    AdInfo info = *m_currentAdInfo;
    OnAdShown(info);
  }
  m_currentAdInfo.reset();
}

void AdsManager::onDisplayError(const std::string& error, engine::AdKind kind) {
  if (m_currentAdInfo) OnAdDisplayError(error, fromKind(kind), m_currentAdInfo->Placement);
}

engine::Routine AdsManager::ConnectivityCheck() {
  std::string url = BrisklowCustomSettings::Load().connectivityCheckUrl;
  bool ok = false;
  if (!url.empty()) {
    auto transfer = engine::WebModule::current().transport().head(url, kConnectivityTimeout);
    co_await engine::waitForTransfer(transfer);
    ok = transfer->succeeded();
  }
  if (!ok) engine::Log::warning("[Brisklow] Some problem with connection.");
  if (m_currentAdInfo) {
    m_currentAdInfo->HasInternet = ok;
    m_currentAdInfo->Availability = "not_available";
    AdInfo info = *m_currentAdInfo;
    OnAdAvailable(info);
  }
  m_hasInternet = ok;
}
