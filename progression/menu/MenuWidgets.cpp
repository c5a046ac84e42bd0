/*
 * Connects each widget to the button or input field on its own object; where that part is missing
 * the widget does nothing. The rate and terms buttons subscribe in awake, while the social button
 * and the clearing field look their part up in start and so react only from then on.
 */
#include "progression/menu/MenuWidgets.h"

#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "core/services/RateApp.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"

namespace {
constexpr const char* kRunScene = "ManagerScene";

// A scene that is known but still loading does not count as a run.
bool inRun() {
  engine::Scene* run = engine::Engine::current().scenes().sceneByName(kRunScene);
  return run && run->isLoaded();
}
}  // namespace

void RateAppBtn::awake() {
  engine::Transform* parent = transform().parent();
  engine::Ptr<engine::GameObject> widget(parent ? &parent->gameObject() : nullptr);
  // Only a value above 0 means rated; 0 or a negative one, such as -5 after a refusal, keeps the
  // button.
  if (inRun() || engine::KeyValueStore::global().getInt("app_rated", 0) > 0) {
    if (widget) widget->setActive(false);
    return;
  }
  auto* button = getComponent<engine::Button>();
  if (!button) return;
  button->onClick().subscribe(*this, [widget] {
    RateApp* rate = RateApp::Instance.get();
    if (!rate) return;
    // The answer may come after the widget is gone, so the callback holds an engine::Ptr and
    // checks it again before hiding.
    rate->Show(true, [widget] {
      if (engine::GameObject* w = widget.get()) w->setActive(false);
    });
  });
}

void ShowTermsButton::awake() {
  if (auto* button = getComponent<engine::Button>()) button->onClick().subscribe(*this, [this] { ShowTerms(); });
}

void ShowTermsButton::ShowTerms() {
  engine::GameObject* parent = PanelParentCanvas.get();
  engine::Templates::instantiate(TermsPanel, parent ? &parent->transform() : nullptr);
}

void SocialNetButton::start() {
  _button = getComponent<engine::Button>();
  if (engine::Button* button = _button.get()) button->onClick().subscribe(*this, [this] { OpenLink(); });
}

void SocialNetButton::OpenLink() {
  const auto* nets = ConfigContainer::GetConfigFile<SocialNetsContainer>();
  // Without the config an empty link is passed on, so the press still reaches the link service,
  // which refuses it.
  engine::Links::get().openUrl(nets ? nets->GetSocialNetLink(_socialNet) : std::string());
}

void ClearInputFieldOnClick::start() { inputField = getComponent<engine::InputField>(); }

void ClearInputFieldOnClick::onPointerClick(engine::PointerEventData&) {
  if (engine::InputField* field = inputField.get()) field->setText("");
}
