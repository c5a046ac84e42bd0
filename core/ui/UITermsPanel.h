#pragma once
// The game's own terms panel: Accept, and links to the privacy policy and terms.
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

class UITermsPanel : public engine::Component {
 public:
  static constexpr const char* kTemplatePath = "UI/UITermsPanel";

  engine::Event<> e_onAcceptResult;
  engine::Ptr<engine::Button> AcceptButton;
  engine::Ptr<engine::Button> PrivacyButton;
  engine::Ptr<engine::Button> TermsButton;  // optional
  std::string PrivacyLink;                  // from the setting "publisher.privacyLink"

  void awake() override;
  void start() override;
  void onDestroy() override;

  void OnAcceptClick();
  void OnPrivacyClick();
  void Hide();

  // The panel's object template: buttons "AcceptButton", "PrivacyButton", "TermsButton".
  static void RegisterTemplate();
};
