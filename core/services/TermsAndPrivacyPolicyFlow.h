#pragma once
// The first-run consent flow: the consent service's form where the player's region needs one, else the
// game's own terms panel, which stays until the player accepts. Its result is the consent the player
// actually gave.
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Services.h"

class UITermsPanel;

class TermsAndPrivacyPolicyFlow : public engine::Component {
 public:
  // The crash-and-analytics back-end not started after this long is logged and the flow goes on.
  static constexpr float kServiceStartTimeout = 10.0f;  // seconds of unscaled time

  engine::Event<bool> e_onTermsAccepted;
  std::string m_termsPanelPrefab = "UI/UITermsPanel";  // object template of the panel
  engine::Ptr<engine::GameObject> m_termsPanelParentCanvas;
  engine::Ptr<UITermsPanel> m_shownPanel;

  // Over the stored int "UserAcceptTerms".
  static bool BrisklowTermsAcceptedFlag();
  static void SetBrisklowTermsAcceptedFlag(bool accepted);

  void StartFlow();
  void SendFlowResultEvent(bool value) { e_onTermsAccepted(value); }
  void BrisklowTermsAndPrivacyPolicyFlow();
  void ShowBrisklowTermsPanel();
  void ConsentAcceptRoutine(bool a_hasConsent);

 private:
  engine::Routine GatherConsent();
  void onConsentInfo(const std::optional<std::string>& error);
  void onFormDone(const std::optional<std::string>& error);
  void failure(const std::string& message);
  void onAccept();
  int acceptSubscription_ = 0;
};

// The crash-and-analytics back-end's consent component: starts the back-end and takes consent values.
class BackendConsent : public engine::Component {
 public:
  void start() override;
  void onDestroy() override;
  static bool Initialized();
  // Ad storage, ad user data and ad personalisation granted or denied, unless the consent form's region
  // rules them.
  static void SetConsentValues(bool a_hasConsent);
  bool m_initialized = false;

 private:
  static engine::Ptr<BackendConsent> s_instance;
};
