/*
 * Sets the menu up in awake and makes its first offer in a routine begun by start. The routine
 * uses _dlo without a check, so awake must have run before it. A DeepLinkOpen message reaches the
 * same opener later, while the menu is open.
 */
#include "progression/menu/MenuSystemsStarter.h"

#include "core/server/Nickname.h"
#include "core/services/DeepLinkOpener.h"
#include "core/services/RewardedIconsResetter.h"
#include "core/startup/LoadingScreen.h"
#include "editor/sharing/SharedTracksContainer.h"
#include "garage/CarsGarageLoader.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerLevelsContainer.h"
#include "progression/career/RewardsGiver.h"
#include "progression/menu/IMenuInitializie.h"

MenuSystemsStarter::MenuSystemsStarter() {
  handleMessage("DeepLinkOpen", [this](const engine::MessageArgs&) { DeepLinkOpen(); });
}

// Defined here, where the types held by the unique_ptr fields are complete; the header only
// declares them.
MenuSystemsStarter::~MenuSystemsStarter() = default;

void MenuSystemsStarter::awake() {
  // Active systems only, each holder's own components first, then its children in hierarchy order.
  for (const auto& holder : _initializiesGOs) {
    engine::GameObject* root = holder.get();
    if (!root) continue;
    for (IMenuInitializie* system : root->getComponentsInChildren<IMenuInitializie>()) system->Init(*this);
  }
  // The garage applies the last car.
  if (CarsGarageLoader* garage = _cgl.get()) garage->Init();
  if (Nickname* nickname = _nickname.get()) nickname->Init();
  if (CareerCompletitionCalculator* career = _ccc.get()) career->Init(*this);
  _rg = std::make_unique<RewardsGiver>();
  _dlo = std::make_unique<DeepLinkOpener>();
  _rir = std::make_unique<RewardedIconsResetter>();
  // Comes after the RewardsGiver is made, so the reset request is queued behind the rewards
  // granted again.
  _rir->CheckReset();
}

void MenuSystemsStarter::start() { startRoutine(StartRoutine(), "MenuStart"); }

engine::Routine MenuSystemsStarter::StartRoutine() {
  // A dispatched link ends the routine, so the rate prompt is not offered on top of it.
  if (_dlo->Execute(*this)) co_return;
  // A scene without a loading screen counts as loaded and does not hold the prompt back.
  co_await engine::waitUntil([] {
    LoadingScreen* screen = LoadingScreen::Instance.get();
    return !screen || !screen->IsLoadingScreenActive();
  });
  RateSharedTrack::Show();
}

void MenuSystemsStarter::DeepLinkOpen() {
  // The message handler exists from construction on, but the opener only from awake; a message in
  // between is ignored.
  if (_dlo) _dlo->Execute(*this);
}

void MenuSystemsStarter::OpenCareerLevelsMenu() {
  if (auto* menu = _careerMenu.get()) menu->setActive(true);
}

void MenuSystemsStarter::CloseCareerLevelsMenu() {
  if (auto* menu = _careerMenu.get()) menu->setActive(false);
  if (CareerLevelsContainer* lists = _careerLevelsContainer.get()) {
    lists->ClearLoadedTracksIcons();
    lists->ClearRewards();
  }
}
