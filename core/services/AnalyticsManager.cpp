#include "core/services/AnalyticsManager.h"

#include "core/services/AdsManager.h"
#include "core/services/BrisklowCustomSettings.h"
#include "core/services/MetricsSender.h"
#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"

engine::Ptr<AnalyticsManager> AnalyticsManager::s_instance;

void AttributionTracker::Init() {
  auto s = BrisklowCustomSettings::Load();
  engine::Attribution::get().initialize(s.attributionSdkKey, s.attributionAppId_iPhone);
}

void AnalyticsManager::awake() {
  if (s_instance && s_instance.get() != this) {
    engine::Log::error("Already have Analytics on scene!");
    engine::GameObject::destroy(gameObject());
    return;
  }
  s_instance = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

namespace {
const char* adTypeName(AdsManager::EAdType t) {
  switch (t) {
    case AdsManager::EAdType::REWARDED: return "rewarded";
    case AdsManager::EAdType::INTER: return "inter";
    case AdsManager::EAdType::BANNER: return "banner";
  }
  return "";
}
void reportAd(const char* event, const AdsManager::AdInfo& info) {
  engine::Json p = engine::Json::object();
  p["placement"] = info.Placement;
  p["ad_type"] = adTypeName(info.AdType);
  p["connection"] = info.HasInternet;
  p["availability"] = info.Availability;
  MetricsSender::Instance::ReportEvent(event, p);
  engine::Attribution::get().logEvent(event);
}
}  // namespace

void AnalyticsManager::start() {
  if (s_instance.get() != this) return;
  // The server client's downloader reports its own events here.
  ServerScript::OnStat.subscribe(*this, [](const std::string& name, const StatFields& fields) {
    engine::Json p = engine::Json::object();
    for (const auto& [k, v] : fields) p[k] = v;
    MetricsSender::Instance::ReportEvent(name, p);
  });
  if (!m_subscribeToAdsOnStart || !AdsManager::Exist()) return;
  AdsManager* ads = AdsManager::Instance();
  ads->OnAdAvailable.subscribe(*this, [](const AdsManager::AdInfo& i) { reportAd("ad_available", i); });
  ads->OnAdStarted.subscribe(*this, [](const AdsManager::AdInfo& i) { reportAd("ad_started", i); });
  ads->OnAdShown.subscribe(*this, [](const AdsManager::AdInfo& i) { reportAd("ad_shown", i); });
  ads->OnAdDisplayError.subscribe(*this, [](const std::string& error, AdsManager::EAdType type, const std::string& placement) {
    engine::Json p = engine::Json::object();
    p["placement"] = placement;
    p["ad_type"] = adTypeName(type);
    p["error"] = error;
    MetricsSender::Instance::ReportEvent("ad_display_error", p);
  });
}

void AnalyticsManager::onDestroy() {
  if (s_instance.raw() == this) s_instance.reset();
}

AnalyticsManager* AnalyticsManager::Instance() {
  if (!s_instance) {
    engine::Log::info("AnalyticsManager wasn't created yet!");
    engine::GameObject::create("AnalyticsManager").addComponent<AnalyticsManager>();
  }
  return s_instance.get();
}

bool AnalyticsManager::Exist() { return static_cast<bool>(s_instance); }

void AnalyticsManager::Init() {
  if (m_initialized) {
    engine::Log::error("[Brisklow] Analytics is trying to initialize for the second time. Check if there is a logic error!");
    return;
  }
  m_metrics = getComponent<MetricsSender>();
  m_attribution = getComponent<AttributionTracker>();
  engine::Log::info(std::string("[Brisklow] app metrics ") + (m_metrics ? "found" : "not found"));
  engine::Log::info(std::string("[Brisklow] attribution ") + (m_attribution ? "found" : "not found"));
  if (m_metrics) engine::AppMetrics::get().activate(BrisklowCustomSettings::Load().appMetricsKey);
  if (auto* a = m_attribution.get()) a->Init();
  m_initialized = true;
}
