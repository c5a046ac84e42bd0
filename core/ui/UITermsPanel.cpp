#include "core/ui/UITermsPanel.h"

#include "engine/runtime/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphic.h"

void UITermsPanel::awake() {
  if (auto* b = AcceptButton.get()) b->onClick().subscribe(*this, [this] { OnAcceptClick(); });
  if (auto* b = PrivacyButton.get()) b->onClick().subscribe(*this, [this] { OnPrivacyClick(); });
  if (auto* b = TermsButton.get()) b->onClick().subscribe(*this, [this] { OnPrivacyClick(); });
}

void UITermsPanel::start() { transform().setAsLastSibling(); }

void UITermsPanel::onDestroy() {
  for (auto* b : {AcceptButton.get(), PrivacyButton.get(), TermsButton.get()})
    if (b) b->onClick().clear();
}

void UITermsPanel::OnAcceptClick() {
  e_onAcceptResult();
  Hide();
}

void UITermsPanel::OnPrivacyClick() {
  if (!PrivacyLink.empty()) engine::Links::get().openUrl(PrivacyLink);
}

void UITermsPanel::Hide() { engine::GameObject::destroy(gameObject()); }

void UITermsPanel::RegisterTemplate() {
  engine::Templates::registerTemplate(kTemplatePath, [](engine::GameObject& root) {
    auto button = [&root](const char* name, const char* caption) {
      auto& go = engine::GameObject::create(name);
      go.transform().setParent(&root.transform(), false);
      auto& text = engine::GameObject::create("Text");
      text.transform().setParent(&go.transform(), false);
      text.addComponent<engine::Text>(caption);
      return &go.addComponent<engine::Button>();
    };
    auto* accept = button("AcceptButton", "Accept");
    auto* privacy = button("PrivacyButton", "Privacy Policy");
    auto* terms = button("TermsButton", "Terms of Use");
    auto& panel = root.addComponent<UITermsPanel>();
    panel.AcceptButton = accept;
    panel.PrivacyButton = privacy;
    panel.TermsButton = terms;
    panel.PrivacyLink = engine::Settings::global().getString("publisher.privacyLink");
  });
}
