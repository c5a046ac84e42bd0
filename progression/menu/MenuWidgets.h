#pragma once
// Small widgets of the menu screens: the rate-the-game button, the terms button, a social-network link
// button and an input field that empties when tapped.
#include <string>

#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

// Sits on a button whose parent is the widget to hide: hidden inside a run and once the game was rated;
// otherwise a press asks for the rating at once and hides the widget on a yes.
class RateAppBtn : public engine::Component {
 public:
  void awake() override;
};

// A press creates a new terms panel from `TermsPanel` under `PanelParentCanvas`.
class ShowTermsButton : public engine::Component {
 public:
  std::string TermsPanel;  // the panel's object template (resource path)
  engine::Ptr<engine::GameObject> PanelParentCanvas;

  void awake() override;
  void ShowTerms();
};

// A press opens the configured link of `_socialNet` (nothing configured: the empty link, which the
// system refuses).
class SocialNetButton : public engine::Component {
 public:
  ::SocialNet _socialNet = ::SocialNet::YouTube;
  engine::Ptr<engine::Button> _button;

  void start() override;
  void OpenLink();
};

// A tap on the input field on the same object empties its text.
class ClearInputFieldOnClick : public engine::Component, public engine::PointerClickHandler {
 public:
  engine::Ptr<engine::InputField> inputField;

  void start() override;
  void onPointerClick(engine::PointerEventData&) override;
};
