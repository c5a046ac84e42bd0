/*
 * Builds three scenes in code: the entry scene, the start-up scene with its long-lived services,
 * and the main menu. Each builder creates named objects, adds components, then fills the
 * components' public fields by hand, so those fields hold nothing useful until the assignment has
 * run. Object names matter as much as pointers, because later steps and the paths in the header
 * look widgets up by name. The menu builder works in dependency order: sections first, then the
 * parts that go into them, then the garage that takes the fuel popups. The menu's starter comes
 * last, since it collects pointers to what was built before it.
 */
#include "app/Scenes.h"

#include "app/SceneWidgets.h"
#include "core/config/ConfigContainer.h"
#include "core/diagnostics/GUIConsole.h"
#include "core/input/CommonNewInput.h"
#include "core/localization/UILocalize.h"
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
#include "core/ui/UITermsPanel.h"
#include "editor/sharing/SharedTrackPopups.h"
#include "editor/sharing/SharingLayout.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "garage/CarCategorySwitcher.h"
#include "garage/CarsGarageLoader.h"
#include "progression/shop/CarIconInstaller.h"
#include "progression/menu/MenuPopupManager.h"
#include "progression/menu/MenuSwitcher.h"
#include "progression/menu/MenuWidgets.h"
#include "progression/menu/SettingsMenu.h"
#include "progression/Tutorial.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerLevelsContainer.h"
#include "progression/career/LocalLevelPopup.h"
#include "progression/career/QuickCareerPlay.h"
#include "progression/menu/MenuSystemsStarter.h"

using engine::GameObject;

namespace Scenes {

namespace {
// A screen-covering canvas that takes the pointer, drawn above the canvases of lower order.
GameObject& canvas(GameObject& go, int sortingOrder) {
  // Higher orders draw on top. The values used here are 0 for the menu, 90 for the terms canvas
  // and 100 for the loading overlay, so a new canvas has to be placed among these.
  go.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
  go.addComponent<engine::GraphicRaycaster>();
  return go;
}
// A button with an image, under a popup's window.
engine::Button& windowButton(GameObject& window, const char* name) {
  // Unlike `widgets::button`, this sets no 200 by 80 rect on the new object.
  auto& go = GameObject::createChild(window, name);
  go.addComponent<engine::Image>();
  return go.addComponent<engine::Button>();
}
// A rewarded-ad icon: its button and which of the three it is.
template <class T>
T& adIcon(GameObject& parent, const char* name, int iconID) {
  auto& go = GameObject::createChild(parent, name);
  go.addComponent<engine::Button>();
  auto& icon = go.addComponent<T>();
  // The id is set only after addComponent has returned, so the component's constructor can't read
  // it. The caller sets the booster or currency the same way, on the returned reference.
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
  // The version text comes from the settings and is in place before the loading screen is handed
  // its pointer to the holder.
  version.Version_Number = settings.getString("Version_Number");
  auto& screen = screenGo.addComponent<LoadingScreen>();
  screen._versionHolder = &version;
  auto& overlay = canvas(GameObject::createChild(screenGo, "LoadingOverlay"), 100);
  overlay.addComponent<engine::Image>();
  // The overlay starts hidden. Only this child is switched off, so the object carrying the
  // LoadingScreen component stays active and keeps a pointer to the overlay.
  overlay.setActive(false);
  screen._loadingScreen = &overlay;

  GameObject::create("Session").addComponent<Session>();
  GameObject::create("ObjectsHolderScript").addComponent<ObjectsHolderScript>();
  GameObject::create("PlayerWallet").addComponent<PlayerWallet>();

  auto& ads = GameObject::create("AdsManager");
  auto& terms = ads.addComponent<TermsAndPrivacyPolicyFlow>();
  ads.addComponent<AdsManager>();
  ads.addComponent<BackendConsent>();
  // Order 90 keeps a terms panel under the loading overlay at 100, so the overlay covers the terms
  // whenever both are shown.
  terms.m_termsPanelParentCanvas = &canvas(GameObject::createChild(ads, "TermsCanvas"), 90);

  auto& analytics = GameObject::create("AnalyticsManager");
  analytics.addComponent<MetricsSender>().ApiKey = settings.getString("publisher.appMetricsKey");
  analytics.addComponent<AttributionTracker>();
  analytics.addComponent<AnalyticsManager>();

  auto& info = MessagePanel::Create(GameObject::create(kInfoPanel));
  // The callback captures a Ptr instead of the local reference and tests it on each press, so a
  // press does nothing once the Ptr yields null.
  engine::Ptr<MessagePanel> infoPtr = &info;
  info._button->onClick().subscribe(info, [infoPtr] {
    if (auto* p = infoPtr.get()) p->CloseByButton();
  });
  MessageYesNoPanel::Create(GameObject::create("MessageYesNoPanel"));

  GameObject::create("CommonNewInput").addComponent<CommonNewInput>();
  GameObject::create("GUIConsole").addComponent<GUIConsole>();
  GameObject::create("Tutorial").addComponent<Tutorial>();
  BuildMusicPlayer();

  // The loading screen answers the platform's login before the platform starts.
  auto& platform = GameObject::create("PlatformMobile").addComponent<PlatformMobile>();
  engine::Ptr<LoadingScreen> screenPtr = &screen;
  platform.afterLogin.subscribe(screen, [screenPtr] {
    if (auto* s = screenPtr.get()) s->GetPlayerID();
  });
}

void BuildMenuScene(engine::Scene&) {
  auto& ui = canvas(GameObject::create("MenuCanvas"), 0);
  auto& systems = GameObject::create("MenuSystems");
  MenuSections menu = BuildMenuSections(ui, systems);
  BuildMusicWidget(*menu.home);
  MenuSwitcher& switcher = *menu.switcher;
  auto& switcherGo = *menu.switcherObject;
  // The list is zero-based while sections are numbered from 1: section 1 (home) is `sections[0]`,
  // section 4 (garage) is `sections[3]` and section 5 (the editor) is `sections[4]`.
  const std::vector<GameObject*>& sections = menu.sections;

  BuildMenuShop(*menu.shop, systems);
  auto& careerMenu = *menu.careerMenu;
  auto& playContainers = *menu.playContainers;
  const MenuProgress progress = BuildMenuProgress(careerMenu, *menu.home, systems);

  auto& playerWidget = GameObject::createChild(ui, "PlayerWidget");
  auto& playerNick = GameObject::createChild(playerWidget, "Nickname");
  playerNick.addComponent<engine::Text>();
  // The label is kept because the nickname popup, created near the end, is given its address.
  auto& nickLabel = playerNick.addComponent<SetNickname>();
  auto& identity = GameObject::createChild(playerWidget, "GameData");
  identity.addComponent<engine::Text>();
  identity.addComponent<GameDataAttacher>();

  // One watched ad gives 5 of each; the server resets the uses.
  auto& icons = GameObject::createChild(ui, "RewardedIcons");
  // The ids run on across both icon types: 0 and 1 are boosters, 2 is the currency icon.
  adIcon<BoosterAdIcon>(icons, "Rewind", 0)._booster = BoosterType::Rewind;
  adIcon<BoosterAdIcon>(icons, "Nitro", 1)._booster = BoosterType::Nitro;
  adIcon<CurrencyAdIcon>(icons, "Gold", 2)._currency = Currency::Gold;

  // The career's level list and level popup (after the cup list, whose buttons they wire).
  const CareerScreens career = BuildCareerScreens(ui, careerMenu, systems);
  LocalLevelPopup& popup = career.popup;
  // Quick play is built before the level list exists, so its scroll view can only be filled in
  // here.
  progress.quickPlay->scrollRect = &career.levelsScroll;

  // The popups that send the player to the garage for a car and come back once one is applied.
  const MenuFuel fuel = BuildMenuFuel(ui, *menu.gameModes[1]);
  // Fills the fields that both shared-track popups have in common. Only the "Window" child is
  // hidden; the popup's own object stays active, and the child's name must match the paths
  // searched further down.
  auto sharedPopup = [&](SharedTrackPopup& p) {
    auto& window = GameObject::createChild(p.gameObject(), "Window");
    window.addComponent<engine::Image>();
    p._window = &window;
    p._pickCar = &windowButton(window, "PickCar");
    p._closeButton = &windowButton(window, "CloseButton");
    p._carIconInstaller = &widgets::carCard(window, "CarCard");
    window.setActive(false);
  };
  sharedPopup(GameObject::createChild(ui, "TestTrackPopup").addComponent<TestTrackPopup>());
  sharedPopup(GameObject::createChild(ui, "BestTrackPopup").addComponent<BestTrackPopup>());

  SettingsMenu& settings = BuildMenuSettings(ui, *sections[0]);
  // The terms of use, on the menu settings' last page: each press a new panel above the menu.
  if (engine::Transform* other = settings.transform().find("Window/Pages/Other")) {
    // The button is added only when the settings window has an "Other" page; without one the menu
    // is built with no terms entry.
    engine::Button& button = windowButton(other->gameObject(), "TermsButton");
    GameObject::createChild(button.gameObject(), "Label").addComponent<UILocalize>().key = "settings_terms";
    auto& terms = button.gameObject().addComponent<ShowTermsButton>();
    terms.TermsPanel = UITermsPanel::kTemplatePath;
    terms.PanelParentCanvas = &ui;
  }

  // Section 5: the own-track list, its popups and the shared-track browsing; a tap on the share-code
  // field empties it for the next code.
  SharingLayout::Objects sharing = SharingLayout::Build(*sections[4], ui, systems);
  // Both the search part and its input field may be null, and in either case the component is left
  // out.
  if (auto* code = sharing.find ? sharing.find->_inputField.get() : nullptr)
    code->gameObject().addComponent<ClearInputFieldOnClick>();

  auto& garage = BuildGarageSection(
      {ui, *sections[3], systems, &switcherGo, &playContainers, fuel.fastRacePopup, fuel.fastDriftPopup});
  // The category switcher comes out of the garage build, so the level popup and the tab bar, both
  // built earlier, receive it only now.
  popup._carCtgSwitcher = garage._iconsCtgSwitcher;
  switcher._carCtgSwitcher = garage._iconsCtgSwitcher;
  // `progress.totals` is dereferenced without a test, so BuildMenuProgress must have set it.
  BuildMenuSeasonPass(ui, *menu.home, *progress.totals);

  // The dialogs above everything else.
  auto& nickname = Nickname::Create(GameObject::createChild(ui, "NicknamePopup"), &nickLabel);
  RateApp::Create(GameObject::createChild(ui, "RatePopup"));

  // The popups' windows run their creation code at start and stay hidden.
  auto& popups = GameObject::createChild(systems, "Popups").addComponent<MenuPopupManager>();
  // A path that isn't found is skipped silently. Each window must therefore exist under the menu
  // canvas before this loop: a popup built later, or renamed, would be missing from the list with
  // no error.
  for (const char* window : {"CareerLevelPopup/Window", "FastRacePopup/Window", "FastDriftPopup/Window",
                             "TestTrackPopup/Window", "BestTrackPopup/Window"})
    if (engine::Transform* w = ui.transform().find(window)) popups._popups.push_back(&w->gameObject());

  BuildMenuSpectrum();
  GameObject& quests = BuildQuests(*menu.home);

  auto& starter = GameObject::create("MenuSystemsStarter").addComponent<MenuSystemsStarter>();
  // The quest window is a root object, not a child of the menu canvas, so it needs an entry of its
  // own beside `ui`.
  starter._initializiesGOs = {&systems, &ui, &quests};
  starter._nickname = &nickname;
  starter._cgl = &garage;
  starter._careerMenu = &careerMenu;
  starter._careerLevelsContainer = &career.container;
  starter._ccc = progress.calculator;
  // The link runs both ways: the starter gets the menu's parts, and the tab switcher, which was
  // built first, gets the starter.
  switcher._menuManager = &starter;
}

}  // namespace Scenes
