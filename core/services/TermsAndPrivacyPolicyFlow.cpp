#include "core/services/TermsAndPrivacyPolicyFlow.h"

#include "core/ui/UITermsPanel.h"
#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"

namespace {
std::string statusText() { return engine::consentStatusName(engine::ConsentService::get().status()); }
}  // namespace

bool TermsAndPrivacyPolicyFlow::BrisklowTermsAcceptedFlag() {
  return engine::KeyValueStore::global().getInt("UserAcceptTerms", 0) == 1;
}

void TermsAndPrivacyPolicyFlow::SetBrisklowTermsAcceptedFlag(bool accepted) {
  engine::KeyValueStore::global().setInt("UserAcceptTerms", accepted ? 1 : 0);
}

void TermsAndPrivacyPolicyFlow::StartFlow() {
  engine::AdsMediation::get().setEventsOnMainThread(true);
  startRoutine(GatherConsent(), "GatherConsent");
}

engine::Routine TermsAndPrivacyPolicyFlow::GatherConsent() {
  // The back-end must be up to take consent values; one that never starts must not stall the game.
  float until = engine::Time::unscaledTime() + kServiceStartTimeout;
  co_await engine::waitUntil([until] { return BackendConsent::Initialized() || engine::Time::unscaledTime() >= until; });
  if (!BackendConsent::Initialized())
    engine::Log::warning("[Brisklow] crash and analytics back-end did not start within 10 s; going on without it");
  engine::Log::info("[Brisklow] gather consent: " + statusText());
  engine::Ptr<TermsAndPrivacyPolicyFlow> self(this);
  engine::ConsentService::get().requestInfoUpdate([self](const std::optional<std::string>& error) {
    if (auto* f = self.get()) f->onConsentInfo(error);
  });
}

void TermsAndPrivacyPolicyFlow::onConsentInfo(const std::optional<std::string>& error) {
  engine::Log::info("[Brisklow] consent response");
  if (error) {
    failure(*error);
    return;
  }
  engine::Ptr<TermsAndPrivacyPolicyFlow> self(this);
  engine::ConsentService::get().loadAndShowFormIfRequired([self](const std::optional<std::string>& e) {
    if (auto* f = self.get()) f->onFormDone(e);
  });
}

void TermsAndPrivacyPolicyFlow::onFormDone(const std::optional<std::string>& error) {
  engine::Log::info("[Brisklow] on consent information state updated");
  if (error) {
    failure(*error);
    return;
  }
  auto& consent = engine::ConsentService::get();
  if (consent.status() == engine::ConsentStatus::NotRequired) {
    BrisklowTermsAndPrivacyPolicyFlow();
    return;
  }
  // The services get what the player chose on the form.
  ConsentAcceptRoutine(consent.consentGiven());
}

void TermsAndPrivacyPolicyFlow::failure(const std::string& message) {
  engine::Log::error(message);
  BrisklowTermsAndPrivacyPolicyFlow();
}

void TermsAndPrivacyPolicyFlow::BrisklowTermsAndPrivacyPolicyFlow() {
  engine::Log::warning(statusText());
  auto& consent = engine::ConsentService::get();
  if (consent.status() == engine::ConsentStatus::Obtained) {
    SetBrisklowTermsAcceptedFlag(true);
    ConsentAcceptRoutine(consent.consentGiven());
    return;
  }
  if (BrisklowTermsAcceptedFlag()) {
    ConsentAcceptRoutine(true);
    return;
  }
  ShowBrisklowTermsPanel();
}

void TermsAndPrivacyPolicyFlow::ShowBrisklowTermsPanel() {
  engine::Transform* parent = nullptr;
  if (auto* canvas = m_termsPanelParentCanvas.get()) {
    parent = &canvas->transform();
  } else if (auto* found = engine::findObjectOfType<engine::Canvas>()) {
    parent = &found->transform();
  }
  engine::GameObject* go = engine::Templates::instantiate(m_termsPanelPrefab, parent);
  UITermsPanel* panel = go ? go->getComponent<UITermsPanel>() : nullptr;
  if (!panel) {
    // Without a panel the player could never accept; the flow stays open and says why.
    engine::Log::error("[Brisklow] terms panel template \"" + m_termsPanelPrefab + "\" has no UITermsPanel");
    return;
  }
  m_shownPanel = panel;
  acceptSubscription_ = panel->e_onAcceptResult.subscribe(*this, [this] { onAccept(); });
}

void TermsAndPrivacyPolicyFlow::onAccept() {
  if (auto* panel = m_shownPanel.get()) panel->e_onAcceptResult.unsubscribe(acceptSubscription_);
  SetBrisklowTermsAcceptedFlag(true);
  bool flag = BrisklowTermsAcceptedFlag();
  BackendConsent::SetConsentValues(flag);
  ConsentAcceptRoutine(flag);
}

void TermsAndPrivacyPolicyFlow::ConsentAcceptRoutine(bool a_hasConsent) {
  engine::Log::warning(statusText());
  e_onTermsAccepted(a_hasConsent);
}

// --- the back-end's consent component

engine::Ptr<BackendConsent> BackendConsent::s_instance;

void BackendConsent::start() {
  s_instance = this;
  engine::Ptr<BackendConsent> self(this);
  engine::CrashAnalyticsBackend::get().checkDependencies([self](bool available, const std::string& status) {
    BackendConsent* c = self.get();
    if (!c) return;
    if (available) {
      engine::CrashAnalyticsBackend::get().setCollectionEnabled(true);
      c->m_initialized = true;
    } else {
      engine::Log::error("Could not resolve all crash and analytics dependencies: " + status);
    }
  });
}

void BackendConsent::onDestroy() {
  if (s_instance.raw() == this) s_instance.reset();
}

bool BackendConsent::Initialized() { return s_instance && s_instance->m_initialized; }

void BackendConsent::SetConsentValues(bool a_hasConsent) {
  if (!Initialized()) {
    engine::Log::error("Crash and analytics back-end is not initialised; consent values not set");
    return;
  }
  if (engine::ConsentService::get().privacyOptionsRequired()) return;
  engine::CrashAnalyticsBackend::get().setConsent({a_hasConsent, a_hasConsent, a_hasConsent});
}
