#include "progression/menu/MenuSystemsStarter.h"

#include "core/startup/LoadingScreen.h"
#include "progression/career/RewardsGiver.h"
#include "progression/menu/IMenuInitializie.h"

MenuSystemsStarter::MenuSystemsStarter() {
  handleMessage("DeepLinkOpen", [this](const engine::MessageArgs&) { DeepLinkOpen(); });
}

MenuSystemsStarter::~MenuSystemsStarter() = default;

void MenuSystemsStarter::awake() {
  for (const auto& holder : _initializiesGOs) {
    engine::GameObject* root = holder.get();
    if (!root) continue;
    for (IMenuInitializie* system : root->getComponentsInChildren<IMenuInitializie>()) system->Init(*this);
  }
  _rg = std::make_unique<RewardsGiver>();
}

void MenuSystemsStarter::start() { startRoutine(StartRoutine(), "MenuStart"); }

engine::Routine MenuSystemsStarter::StartRoutine() {
  co_await engine::waitUntil([] {
    LoadingScreen* screen = LoadingScreen::Instance.get();
    return !screen || !screen->IsLoadingScreenActive();
  });
}

void MenuSystemsStarter::DeepLinkOpen() {}
