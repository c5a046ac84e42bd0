#pragma once
// Stand-ins for the third-party services a phone game talks to: ads mediation, the consent service and
// its form, the crash-and-analytics back-end, app metrics, install attribution, the social SDK, the
// store review prompt and the opening of links. Each is an EngineModule of the current Engine (a test's
// engine gets fresh ones). They answer as a phone would, a frame or more later, write what they were
// asked to the log, and tests script them through their `script` member.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Engine.h"

namespace engine {

// Answers that come back a number of frames later, as the services of a phone answer from their
// own threads; delivered before the frame's routines run.
class ScriptedService : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Services; }
  void onBeforeRoutines() override;
  // How many answers are still to come.
  std::size_t pendingAnswers() const { return pending_.size(); }

 protected:
  // frames 0 and 1 both mean the next frame.
  void after(int frames, std::function<void()> fn);

 private:
  struct Pending {
    int frames;
    std::function<void()> fn;
  };
  std::vector<Pending> pending_;
};

// --- Ads mediation -----------------------------------------------------------------------------

enum class AdKind { Rewarded = 0, Interstitial = 1, Banner = 2 };
const char* adKindName(AdKind kind);

struct AdsMediationConfig {
  std::string appKey;
  std::string rewardedId, interstitialId, bannerId;
  bool useRewardeds = true, useInters = true, useBanners = false;
  bool debugger = false;
};

class AdsMediation : public ScriptedService {
 public:
  static AdsMediation& get() { return Engine::current().module<AdsMediation>(); }

  struct Script {
    bool initializes = true;  // false: the mediation never reports its start-up done
    int initFrames = 1;
    bool rewardedLoaded = true;
    bool interLoaded = true;
    enum class Rewarded { Watched, Closed, DisplayError } rewardedOutcome = Rewarded::Watched;
    bool interDisplayError = false;
    int showFrames = 1;  // frames an ad stays on screen
  } script;

  void setEventsOnMainThread(bool on) { eventsOnMainThread_ = on; }
  void setConsent(bool granted);
  std::optional<bool> consent() const { return consent_; }
  void initialize(const AdsMediationConfig& config);
  bool initialized() const { return initialized_; }
  const AdsMediationConfig& config() const { return config_; }
  // Loaded only once the mediation has started and the kind is switched on.
  bool isLoaded(AdKind kind) const;
  void show(AdKind kind, const std::string& placement);
  void showDebugger();
  bool showing() const { return showing_; }

  // Reports. A watched rewarded ad reports the reward (true) and then its close (false); a closed one
  // reports false; a display error reports the error and then the end (false, or dismissed).
  Event<bool> rewardFinished;
  Event<AdKind> adLoaded;
  Event<> interDismissed;
  Event<const std::string&, AdKind> displayError;
  Event<> bannerLoaded;

  std::vector<std::string> shown;  // "rewarded:<placement>", "inter:<placement>"

 private:
  AdsMediationConfig config_;
  std::optional<bool> consent_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool showing_ = false;
  bool eventsOnMainThread_ = false;
};

// --- Consent service and form ------------------------------------------------------------------

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* consentStatusName(ConsentStatus status);

class ConsentService : public ScriptedService {
 public:
  static ConsentService& get() { return Engine::current().module<ConsentService>(); }
  using Done = std::function<void(const std::optional<std::string>& error)>;

  struct Script {
    bool regionRequiresForm = false;
    std::optional<std::string> updateError;  // the information update fails with this
    std::optional<std::string> formError;    // loading the form fails with this
    // The player answers the form at once with formAnswer; false: the form waits for answerForm().
    bool autoAnswer = true;
    bool formAnswer = true;  // true: consent given
  } script;

  ConsentStatus status() const { return status_; }
  void requestInfoUpdate(Done done);
  void loadAndShowFormIfRequired(Done done);
  bool formShowing() const { return static_cast<bool>(formDone_); }
  // The player's answer on the shown form.
  void answerForm(bool consentGiven);
  // What the player chose on the form (false until answered).
  bool consentGiven() const { return consentGiven_; }
  // The player's region needs the form (privacy options must be offered).
  bool privacyOptionsRequired() const { return script.regionRequiresForm; }
  int formsShown() const { return formsShown_; }

  // The service's own stored state, as a phone keeps it between starts.
  struct Stored {
    ConsentStatus status = ConsentStatus::Unknown;
    bool consentGiven = false;
  };
  Stored stored() const { return {status_, consentGiven_}; }
  void restore(Stored s) {
    status_ = s.status;
    consentGiven_ = s.consentGiven;
  }

 private:
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool consentGiven_ = false;
  int formsShown_ = 0;
  Done formDone_;
};

// --- Crash-and-analytics back-end --------------------------------------------------------------

class CrashAnalyticsBackend : public ScriptedService {
 public:
  static CrashAnalyticsBackend& get() { return Engine::current().module<CrashAnalyticsBackend>(); }
  struct Script {
    bool available = true;  // dependencies present
    bool answers = true;    // false: the dependency check never answers
    int frames = 1;
  } script;

  // Answers (available, status text).
  void checkDependencies(std::function<void(bool, const std::string&)> done);
  void setCollectionEnabled(bool on);
  bool collectionEnabled() const { return collection_; }
  struct Consent {
    bool adStorage, adUserData, adPersonalization;
  };
  void setConsent(Consent c);
  std::optional<Consent> consent() const { return consent_; }

 private:
  bool collection_ = false;
  std::optional<Consent> consent_;
};

// --- App metrics ------------------------------------------------------------------------------

class AppMetrics : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Services; }
  static AppMetrics& get() { return Engine::current().module<AppMetrics>(); }
  struct Report {
    std::string name;
    std::string parameters;  // JSON text, or empty
    bool error = false;
  };
  void activate(const std::string& apiKey);
  bool activated() const { return activated_; }
  void reportEvent(const std::string& name, const std::string& parametersJson);
  void reportError(const std::string& name, const std::string& message);
  // Sends the buffered reports now.
  void sendEventsBuffer();

  std::vector<Report> reports;   // every report, in order
  std::vector<Report> buffered;  // not yet sent
  int flushes = 0;

 private:
  bool activated_ = false;
};

// --- Install attribution ------------------------------------------------------------------------

class Attribution : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Services; }
  static Attribution& get() { return Engine::current().module<Attribution>(); }
  void initialize(const std::string& devKey, const std::string& appId);
  bool initialized() const { return initialized_; }
  void logEvent(const std::string& name);
  std::vector<std::string> events;

 private:
  bool initialized_ = false;
};

// --- Social SDK -------------------------------------------------------------------------------

class SocialSdk : public ScriptedService {
 public:
  static SocialSdk& get() { return Engine::current().module<SocialSdk>(); }
  struct Script {
    bool initializes = true;
    int frames = 1;
  } script;
  bool isInitialized() const { return initialized_; }
  void init(std::function<void()> onInitComplete);
  void activateApp();
  int activations() const { return activations_; }

 private:
  bool initialized_ = false;
  int activations_ = 0;
};

// --- Store review -------------------------------------------------------------------------------

class StoreReview : public ScriptedService {
 public:
  static StoreReview& get() { return Engine::current().module<StoreReview>(); }
  struct Script {
    bool succeeds = true;  // the review flow completes
    int frames = 1;
  } script;
  // Asks for the in-app review and shows it; answers whether the flow completed.
  void requestReview(std::function<void(bool completed)> done);
  int requests() const { return requests_; }

 private:
  int requests_ = 0;
};

// --- Opening links ------------------------------------------------------------------------------

class Links : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Services; }
  static Links& get() { return Engine::current().module<Links>(); }
  static constexpr std::size_t kMaxLength = 8192;
  // Hands the address to the system (logged); empty or over-long addresses are refused with a warning.
  bool openUrl(const std::string& url);
  std::vector<std::string> opened;
};

}  // namespace engine
