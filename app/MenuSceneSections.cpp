// The menu's sections with their tabs, the play side's game modes and the small widgets of the home and
// shop sections; the other menu builders build into what this returns.
#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/menu/GameModesSwitcher.h"
#include "progression/menu/GarageOpener.h"
#include "progression/menu/GlobalTimer.h"
#include "progression/menu/MenuSwitcher.h"
#include "progression/menu/MenuWidgets.h"

namespace Scenes {

using engine::GameObject;
using widgets::child;
using widgets::label;

namespace {

constexpr const char* kShopOfferStart = "010120270000";  // ddMMyyyyHHmm, local time

// A tab: its button with the chosen look (child 0) and the unchosen one (child 1).
engine::Button& tabButton(GameObject& parent, const std::string& name) {
  auto& tab = GameObject::createChild(parent, name);
  tab.addComponent<engine::Image>();
  auto& button = tab.addComponent<engine::Button>();
  for (const char* look : {"Selected", "Unselected"}) child(tab, look).addComponent<engine::Image>();
  return button;
}

engine::Button& imageButton(GameObject& parent, const char* name) {
  auto& go = child(parent, name);
  go.addComponent<engine::Image>();
  return go.addComponent<engine::Button>();
}

const char* socialNetName(SocialNet net) {
  switch (net) {
    case SocialNet::YouTube: return "YouTube";
    case SocialNet::WK: return "WK";
    case SocialNet::TikTok: return "TikTok";
    case SocialNet::Telegram: return "Telegram";
    case SocialNet::Discord: return "Discord";
    case SocialNet::Instagram: return "Instagram";
  }
  return "Social";
}

// Home: rate the game (hidden once rated) and the game's social networks, one button per configured link.
void buildHomeWidgets(GameObject& home) {
  auto& rate = child(home, "RateApp");
  imageButton(rate, "Button").gameObject().addComponent<RateAppBtn>();
  label(rate, "Text", "rate_us");

  auto& social = child(home, "Social");
  if (const auto* nets = ConfigContainer::GetConfigFile<SocialNetsContainer>())
    for (const SocialNetData& net : nets->SocialNets) {
      if (net.Link.empty() || social.transform().find(socialNetName(net.SocialNet))) continue;
      imageButton(social, socialNetName(net.SocialNet)).gameObject().addComponent<SocialNetButton>()._socialNet =
          net.SocialNet;
    }
}

}  // namespace

MenuSections BuildMenuSections(GameObject& canvas, GameObject& systems) {
  MenuSections m;
  m.canvas = &canvas;
  m.systems = &systems;

  // The five sections, home shown first; tab k of the switcher is its child k (child 0 is no tab).
  auto& sectionsGo = child(canvas, "Sections");
  const char* sectionNames[] = {"Home", "Shop", "Career", "Garage", "Editor"};
  for (const char* name : sectionNames) m.sections.push_back(&child(sectionsGo, name));
  m.switcherObject = &child(canvas, "MenuSwitcher");
  auto& switcher = m.switcherObject->addComponent<MenuSwitcher>();
  m.switcher = &switcher;
  label(*m.switcherObject, "Title");
  for (int k = 1; k <= 5; ++k) {
    engine::Button& tab = tabButton(*m.switcherObject, std::string(sectionNames[k - 1]) + "Tab");
    if (k == 4) {
      tab.gameObject().addComponent<GarageOpener>();
    } else {
      engine::Ptr<MenuSwitcher> target(&switcher);
      tab.onClick().subscribe(switcher, [target, k] {
        if (auto* s = target.get()) s->SwitchSection(k);
      });
    }
    switcher._sections.push_back(m.sections[static_cast<std::size_t>(k - 1)]);
    switcher.SwitchToggles(k, k == 1);
    m.sections[static_cast<std::size_t>(k - 1)]->setActive(k == 1);
  }
  m.home = m.sections[0];
  m.shop = m.sections[1];
  m.career = m.sections[2];
  m.garage = m.sections[3];
  m.editor = m.sections[4];

  // The career side: its levels menu (opened on entering the section) and the play modes, career, fast
  // races and shared tracks, one container each; a reward preview hides the play modes.
  m.careerMenu = &child(*m.career, "CareerLevels");
  m.careerMenu->setActive(false);
  m.playContainers = &child(*m.career, "PlayContainers");
  auto& modesGo = child(*m.career, "GameModes");
  auto& modes = modesGo.addComponent<GameModesSwitcher>();
  const char* modeNames[] = {"CareerMode", "FastRaces", "SharedTracks"};
  for (const char* name : modeNames) {
    engine::Button& tab = tabButton(modesGo, std::string(name) + "Tab");
    GameObject& container = child(*m.playContainers, name);
    modes._pairs.push_back({&tab, &container});
    m.gameModes.push_back(&container);
  }
  modes.SwitchContainers(modes._pairs.front().Toggle.get());

  buildHomeWidgets(*m.home);

  // The shop's offer countdown: a week from its start, local time.
  auto& timerGo = child(*m.shop, "OfferTimer");
  auto& timer = timerGo.addComponent<GlobalTimer>();
  timer._startDateTime = kShopOfferStart;
  timer._timerText = &label(timerGo, "Text");
  return m;
}

}  // namespace Scenes
