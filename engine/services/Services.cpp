#include "engine/services/Services.h"

#include "engine/base/Log.h"

namespace engine {

void ScriptedService::after(int frames, std::function<void()> fn) {
  pending_.push_back(Pending{frames < 1 ? 1 : frames, std::move(fn)});
}

void ScriptedService::onBeforeRoutines() {
  if (pending_.empty()) return;
  // Answers due now are taken out first: an answer may ask for more.
  std::vector<std::function<void()>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (--it->frames <= 0) {
      due.push_back(std::move(it->fn));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& fn : due) fn();
}

const char* adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Rewarded: return "rewarded";
    case AdKind::Interstitial: return "inter";
    case AdKind::Banner: return "banner";
  }
  return "unknown";
}

// --- Ads mediation

void AdsMediation::setConsent(bool granted) {
  consent_ = granted;
  Log::info(std::string("[Mediation] consent: ") + (granted ? "granted" : "denied"));
}

void AdsMediation::initialize(const AdsMediationConfig& config) {
  if (initialized_ || initializing_) {
    Log::warning("[Mediation] already initialised");
    return;
  }
  config_ = config;
  initializing_ = true;
  Log::info("[Mediation] initialising");
  if (!script.initializes) return;
  after(script.initFrames, [this] {
    initializing_ = false;
    initialized_ = true;
    Log::info("[Mediation] initialised");
    if (config_.useRewardeds && script.rewardedLoaded) adLoaded(AdKind::Rewarded);
    if (config_.useInters && script.interLoaded) adLoaded(AdKind::Interstitial);
    if (config_.useBanners) bannerLoaded();
  });
}

bool AdsMediation::isLoaded(AdKind kind) const {
  if (!initialized_ || showing_) return false;
  switch (kind) {
    case AdKind::Rewarded: return config_.useRewardeds && script.rewardedLoaded;
    case AdKind::Interstitial: return config_.useInters && script.interLoaded;
    case AdKind::Banner: return config_.useBanners;
  }
  return false;
}

void AdsMediation::show(AdKind kind, const std::string& placement) {
  if (!isLoaded(kind)) {
    Log::warning(std::string("[Mediation] no ") + adKindName(kind) + " ad loaded for " + placement);
    return;
  }
  shown.push_back(std::string(adKindName(kind)) + ":" + placement);
  Log::info(std::string("[Mediation] showing ") + adKindName(kind) + " ad at " + placement);
  showing_ = true;
  after(script.showFrames, [this, kind] {
    showing_ = false;
    if (kind == AdKind::Rewarded) {
      switch (script.rewardedOutcome) {
        case Script::Rewarded::Watched:
          Log::info("[Mediation] reward granted");
          rewardFinished(true);
          rewardFinished(false);  // the close that follows the reward
          break;
        case Script::Rewarded::Closed:
          Log::info("[Mediation] rewarded ad closed early");
          rewardFinished(false);
          break;
        case Script::Rewarded::DisplayError:
          Log::info("[Mediation] rewarded ad failed to display");
          displayError("display failed", AdKind::Rewarded);
          rewardFinished(false);
          break;
      }
      if (script.rewardedLoaded) adLoaded(AdKind::Rewarded);
    } else {
      if (script.interDisplayError) {
        Log::info("[Mediation] interstitial failed to display");
        displayError("display failed", AdKind::Interstitial);
      } else {
        Log::info("[Mediation] interstitial dismissed");
      }
      interDismissed();
      if (script.interLoaded) adLoaded(AdKind::Interstitial);
    }
  });
}

void AdsMediation::showDebugger() { Log::info("[Mediation] debugger shown"); }

// --- Consent service

const char* consentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

void ConsentService::requestInfoUpdate(Done done) {
  Log::info("[Consent] updating consent information");
  after(1, [this, done = std::move(done)] {
    if (script.updateError) {
      done(script.updateError);
      return;
    }
    if (status_ != ConsentStatus::Obtained)
      status_ = script.regionRequiresForm ? ConsentStatus::Required : ConsentStatus::NotRequired;
    done(std::nullopt);
  });
}

void ConsentService::loadAndShowFormIfRequired(Done done) {
  after(1, [this, done = std::move(done)]() mutable {
    if (status_ != ConsentStatus::Required) {
      done(std::nullopt);
      return;
    }
    if (script.formError) {
      done(script.formError);
      return;
    }
    ++formsShown_;
    Log::info("[Consent] consent form shown");
    formDone_ = std::move(done);
    if (script.autoAnswer) answerForm(script.formAnswer);
  });
}

void ConsentService::answerForm(bool consentGiven) {
  if (!formDone_) {
    Log::warning("[Consent] no form is shown");
    return;
  }
  consentGiven_ = consentGiven;
  status_ = ConsentStatus::Obtained;
  Log::info(std::string("[Consent] form answered: ") + (consentGiven ? "consent" : "no consent"));
  Done done = std::move(formDone_);
  formDone_ = nullptr;
  done(std::nullopt);
}

// --- Crash-and-analytics back-end

void CrashAnalyticsBackend::checkDependencies(std::function<void(bool, const std::string&)> done) {
  if (!script.answers) return;
  after(script.frames, [this, done = std::move(done)] {
    done(script.available, script.available ? "Available" : "UnavailableMissing");
  });
}

void CrashAnalyticsBackend::setCollectionEnabled(bool on) {
  collection_ = on;
  Log::info(std::string("[CrashAnalytics] collection ") + (on ? "on" : "off"));
}

void CrashAnalyticsBackend::setConsent(Consent c) {
  consent_ = c;
  auto g = [](bool b) { return b ? "granted" : "denied"; };
  Log::info(std::string("[CrashAnalytics] consent: ad storage ") + g(c.adStorage) + ", ad user data " +
            g(c.adUserData) + ", ad personalisation " + g(c.adPersonalization));
}

// --- App metrics

void AppMetrics::activate(const std::string& apiKey) {
  activated_ = !apiKey.empty();
  if (activated_) {
    Log::info("[AppMetrics] activated");
  } else {
    Log::warning("[AppMetrics] no API key; reports stay on the device");
  }
}

void AppMetrics::reportEvent(const std::string& name, const std::string& parametersJson) {
  Report r{name, parametersJson, false};
  reports.push_back(r);
  buffered.push_back(std::move(r));
  Log::info("[AppMetrics] event " + name + " " + parametersJson);
}

void AppMetrics::reportError(const std::string& name, const std::string& message) {
  Report r{name, message, true};
  reports.push_back(r);
  buffered.push_back(std::move(r));
  Log::info("[AppMetrics] error " + name + ": " + message);
}

void AppMetrics::sendEventsBuffer() {
  ++flushes;
  Log::info("[AppMetrics] sending " + std::to_string(buffered.size()) + " buffered reports");
  buffered.clear();
}

// --- Attribution

void Attribution::initialize(const std::string& devKey, const std::string& appId) {
  if (devKey.empty()) {
    Log::warning("[Attribution] no SDK key set; not started");
    return;
  }
  initialized_ = true;
  Log::info("[Attribution] started");
}

void Attribution::logEvent(const std::string& name) {
  if (!initialized_) return;
  events.push_back(name);
  Log::info("[Attribution] event " + name);
}

// --- Social SDK

void SocialSdk::init(std::function<void()> onInitComplete) {
  Log::info("[SocialSdk] initialising");
  if (!script.initializes) return;
  after(script.frames, [this, done = std::move(onInitComplete)] {
    initialized_ = true;
    if (done) done();
  });
}

void SocialSdk::activateApp() {
  if (!initialized_) {
    Log::warning("[SocialSdk] activation before initialisation ignored");
    return;
  }
  ++activations_;
  Log::info("[SocialSdk] app activated");
}

// --- Store review

void StoreReview::requestReview(std::function<void(bool)> done) {
  ++requests_;
  Log::info("[StoreReview] review flow requested");
  after(script.frames, [this, done = std::move(done)] {
    Log::info(std::string("[StoreReview] review flow ") + (script.succeeds ? "completed" : "failed"));
    if (done) done(script.succeeds);
  });
}

// --- Links

bool Links::openUrl(const std::string& url) {
  if (url.empty() || url.size() > kMaxLength) {
    Log::warning("[Links] link refused (empty or too long)");
    return false;
  }
  opened.push_back(url);
  Log::info("[Links] open " + url);
  return true;
}

}  // namespace engine
