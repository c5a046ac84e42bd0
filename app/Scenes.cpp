#include "app/Scenes.h"

#include "core/config/ConfigContainer.h"
#include "core/diagnostics/GUIConsole.h"
#include "core/input/CommonNewInput.h"
#include "core/platform/PlatformMobile.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/GameDataAttacher.h"
#include "core/server/Nickname.h"
#include "core/server/ServerScript.h"
#include "core/server/Session.h"
#include "core/services/AdIcon.h"
#include "core/services/AdsManager.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/MetricsSender.h"
#include "core/services/ObjectsHolderScript.h"
#include "core/services/RateApp.h"
#include "core/services/TermsAndPrivacyPolicyFlow.h"
#include "core/startup/InitSceneLoader.h"
#include "core/startup/LoadingScreen.h"
#include "core/startup/VersionHolder.h"
#include "core/ui/MessagePanel.h"
#include "core/ui/MessageYesNoPanel.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "garage/CarsGarageLoader.h"
#include "progression/Tutorial.h"
#include "progression/career/LocalLevelPopup.h"
#include "progression/menu/MenuSwitcher.h"
#include "progression/menu/MenuSystemsStarter.h"

using engine::GameObject;

namespace Scenes {

namespace {
// A screen-covering canvas that takes the pointer, drawn above the canvases of lower order.
GameObject& canvas(GameObject& go, int sortingOrder) {
  go.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
  go.addComponent<engine::GraphicRaycaster>();
  return go;
}
// A rewarded-ad icon: its button and which of the three it is.
template <class T>
T& adIcon(GameObject& parent, const char* name, int iconID) {
  auto& go = GameObject::createChild(parent, name);
  go.addComponent<engine::Button>();
  auto& icon = go.addComponent<T>();
  icon.IconID = iconID;
  return icon;
}
}  // namespace

void BuildFirstScene(engine::Scene&) { GameObject::create("InitSceneLoader").addComponent<InitSceneLoader>(); }

void BuildStartupScene(engine::Scene&) {
  const engine::Settings& settings = engine::Settings::global();

  GameObject::create("ServerScript").addComponent<ServerScript>().configure(settings);
  GameObject::create("ConfigContainer").addComponent<ConfigContainer>();

  auto& screenGo = GameObject::create("LoadingScreen");
  auto& version = screenGo.addComponent<VersionHolder>();
  version.Version_Number = settings.getString("Version_Number");
  auto& screen = screenGo.addComponent<LoadingScreen>();
  screen._versionHolder = &version;
  auto& overlay = canvas(GameObject::createChild(screenGo, "LoadingOverlay"), 100);
  overlay.addComponent<engine::Image>();
  overlay.setActive(false);
  screen._loadingScreen = &overlay;

  GameObject::create("Session").addComponent<Session>();
  GameObject::create("ObjectsHolderScript").addComponent<ObjectsHolderScript>();
  GameObject::create("PlayerWallet").addComponent<PlayerWallet>();

  auto& ads = GameObject::create("AdsManager");
  auto& terms = ads.addComponent<TermsAndPrivacyPolicyFlow>();
  ads.addComponent<AdsManager>();
  ads.addComponent<BackendConsent>();
  terms.m_termsPanelParentCanvas = &canvas(GameObject::createChild(ads, "TermsCanvas"), 90);

  auto& analytics = GameObject::create("AnalyticsManager");
  analytics.addComponent<MetricsSender>().ApiKey = settings.getString("publisher.appMetricsKey");
  analytics.addComponent<AttributionTracker>();
  analytics.addComponent<AnalyticsManager>();

  auto& info = MessagePanel::Create(GameObject::create(kInfoPanel));
  engine::Ptr<MessagePanel> infoPtr = &info;
  info._button->onClick().subscribe(info, [infoPtr] {
    if (auto* p = infoPtr.get()) p->CloseByButton();
  });
  MessageYesNoPanel::Create(GameObject::create("MessageYesNoPanel"));

  GameObject::create("CommonNewInput").addComponent<CommonNewInput>();
  GameObject::create("GUIConsole").addComponent<GUIConsole>();
  GameObject::create("Tutorial").addComponent<Tutorial>();

  // The loading screen answers the platform's login before the platform starts.
  auto& platform = GameObject::create("PlatformMobile").addComponent<PlatformMobile>();
  engine::Ptr<LoadingScreen> screenPtr = &screen;
  platform.afterLogin.subscribe(screen, [screenPtr] {
    if (auto* s = screenPtr.get()) s->GetPlayerID();
  });
}

void BuildMenuScene(engine::Scene&) {
  auto& ui = canvas(GameObject::create("MenuCanvas"), 0);
  auto& playerWidget = GameObject::createChild(ui, "PlayerWidget");
  auto& playerNick = GameObject::createChild(playerWidget, "Nickname");
  playerNick.addComponent<engine::Text>();
  auto& nickLabel = playerNick.addComponent<SetNickname>();
  auto& nickname = Nickname::Create(GameObject::createChild(ui, "NicknamePopup"), &nickLabel);
  auto& identity = GameObject::createChild(playerWidget, "GameData");
  identity.addComponent<engine::Text>();
  identity.addComponent<GameDataAttacher>();
  RateApp::Create(GameObject::createChild(ui, "RatePopup"));

  // One watched ad gives 5 of each; the server resets the uses.
  auto& icons = GameObject::createChild(ui, "RewardedIcons");
  adIcon<BoosterAdIcon>(icons, "Rewind", 0)._booster = BoosterType::Rewind;
  adIcon<BoosterAdIcon>(icons, "Nitro", 1)._booster = BoosterType::Nitro;
  adIcon<CurrencyAdIcon>(icons, "Gold", 2)._currency = Currency::Gold;

  // The sections and their tabs (child k of the switcher is tab k); the home section is shown first.
  auto& switcherGo = GameObject::createChild(ui, "MenuSwitcher");
  auto& switcher = switcherGo.addComponent<MenuSwitcher>();
  GameObject::createChild(switcherGo, "Bar");
  auto& sections = GameObject::createChild(ui, "Sections");
  const char* names[] = {"Home", "Shop", "Career", "Garage", "Editor"};
  for (int k = 1; k <= 5; ++k) {
    const std::string name = names[k - 1];
    auto& tab = GameObject::createChild(switcherGo, name + "Tab");
    tab.addComponent<engine::Image>();
    GameObject::createChild(tab, "Selected").setActive(k == 1);
    GameObject::createChild(tab, "Unselected").setActive(k != 1);
    engine::Ptr<MenuSwitcher> to = &switcher;
    tab.addComponent<engine::Button>().onClick().subscribe(switcher, [to, k] {
      if (auto* s = to.get()) s->SwitchSection(k);
    });
    auto& section = GameObject::createChild(sections, name);
    section.setActive(k == 1);
    switcher._sections.push_back(&section);
  }

  // The career level popup: its window with Play and close, hidden until a level tile opens it.
  auto& careerPopup = GameObject::createChild(ui, "CareerLevelPopup");
  auto& popup = careerPopup.addComponent<LocalLevelPopup>();
  auto& popupWindow = GameObject::createChild(careerPopup, "Window");
  popupWindow.addComponent<engine::Image>();
  popup._window = &popupWindow;
  for (const char* name : {"PlayButton", "CloseButton"}) {
    auto& go = GameObject::createChild(popupWindow, name);
    go.addComponent<engine::Image>();
    (std::string(name) == "PlayButton" ? popup._playButton : popup._closeButton) = &go.addComponent<engine::Button>();
  }
  popupWindow.setActive(false);

  auto& systems = GameObject::create("MenuSystems");
  auto& garage = GameObject::create("Garage").addComponent<CarsGarageLoader>();
  auto& starter = GameObject::create("MenuSystemsStarter").addComponent<MenuSystemsStarter>();
  starter._initializiesGOs = {&systems, &ui};
  starter._nickname = &nickname;
  starter._garage = &garage;
  switcher._menuManager = &starter;
}

}  // namespace Scenes
