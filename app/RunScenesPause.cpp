// The run scene's restart and pause controls, the pause menu with its settings window, the fast race's
// out-of-rewinds panel and the tutorial run's booster hints.
#include "app/Scenes.h"
#include "core/input/InputManager.h"
#include "core/localization/UILocalize.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/fuel/NoCheckpointsPanel.h"
#include "progression/menu/SettingsMenu.h"
#include "race/screens/PauseMenu.h"
#include "race/screens/RestartButton.h"
#include "race/screens/TutorialManager.h"

using engine::GameObject;

namespace Scenes {

namespace {
GameObject& child(GameObject& parent, const char* name) { return GameObject::createChild(parent, name); }

// A label showing a table key.
engine::Text& caption(GameObject& parent, const char* name, const char* key) {
  GameObject& go = child(parent, name);
  auto& text = go.addComponent<engine::Text>();
  go.addComponent<UILocalize>().key = key;
  return text;
}

engine::Button& button(GameObject& parent, const char* name, const char* key = nullptr) {
  GameObject& go = child(parent, name);
  go.addComponent<engine::Image>();
  auto& b = go.addComponent<engine::Button>();
  if (key) caption(go, "Label", key);
  return b;
}

// A button that calls `action` on `target` while it lives.
template <class T, class F>
engine::Button& bound(GameObject& parent, const char* name, const char* key, T& target, F action) {
  engine::Button& b = button(parent, name, key);
  engine::Ptr<T> to = &target;
  b.onClick().subscribe(target, [to, action] {
    if (T* t = to.get()) (t->*action)();
  });
  return b;
}

void buildPauseMenu(GameObject& ui, GameObject& hud) {
  auto& menuGo = child(ui, "PauseMenu");
  auto& menu = menuGo.addComponent<PauseMenu>();
  menu._blur = &menuGo.addComponent<engine::BackgroundBlur>();
  menu._blur->setEnabled(false);
  // What the paused screen shows in place of the HUD.
  auto& screen = child(menuGo, "Screen");
  caption(screen, "Title", "pause_title");
  screen.setActive(false);
  menu._screen = &screen;

  auto& panel = child(menuGo, "Panel");
  bound(panel, "ContinueButton", "continue", menu, &PauseMenu::Unpause);
  auto& restart = bound(panel, "RestartButton", "restart", menu, &PauseMenu::Restart);
  auto& fuelIcon = child(restart.gameObject(), "FuelIcon");
  fuelIcon.addComponent<engine::Image>();
  caption(fuelIcon, "Cost", "fuel_cost_one");
  fuelIcon.setActive(false);
  menu._fuelIcon = &fuelIcon;
  bound(panel, "SettingsButton", "settings", menu, &PauseMenu::OpenSetting);
  bound(panel, "ExitButton", "exit_track", menu, &PauseMenu::ExitTrack);
  panel.setActive(false);
  menu._container = &panel;

  auto& settings = child(menuGo, "Settings");
  auto& settingsMenu = settings.addComponent<SettingsMenu>();
  settingsMenu._windows = {&child(settings, "Main")};
  bound(settings, "BackButton", "back", menu, &PauseMenu::CloseSetting);
  settings.setActive(false);
  menu._settings = &settings;
  menu._switchHUDExceptions = {&menuGo};

  bound(hud, "PauseButton", nullptr, menu, &PauseMenu::Pause);
}

void buildRestartButton(GameObject& hud) {
  auto& go = child(hud, "RestartButton");
  go.addComponent<engine::Image>();
  go.addComponent<engine::Button>();
  auto& restart = go.addComponent<RestartButton>();
  auto& hold = child(go, "Hold");
  auto& fill = child(hold, "Fill").addComponent<engine::Image>();
  fill.type = engine::ImageType::Filled;
  restart._pressFill = &fill;
  restart._pressLabel = &child(hold, "Label").addComponent<engine::Text>();
  hold.setActive(false);
  restart._pressGO = &hold;
}

void buildNoCheckpointsPanel(GameObject& ui) {
  auto& go = child(ui, "NoCheckpointsPanel");
  auto& panel = go.addComponent<NoCheckpointsPanel>();
  panel._tis = &go.addComponent<engine::BackgroundBlur>();
  panel._tis->setEnabled(false);
  caption(go, "Title", "warning_no_rewind");
  auto& restart = button(go, "RestartButton", "restart");
  caption(restart.gameObject(), "Cost", "fuel_cost_one");
  panel._restartBtn = &restart;
  panel._toMenuBtn = &button(go, "MenuButton", "menu");
  go.setActive(false);
}

TutorialManager* buildHints(GameObject& ui, GameObject& hud) {
  auto& go = child(ui, "Tutorial");
  auto& hints = go.addComponent<TutorialManager>();
  hints._HUD = &hud;
  auto& tutHud = child(go, "TutorialHUD");
  hints._tutHUD = &tutHud;
  auto& blackout = child(tutHud, "Blackout");
  blackout.addComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  blackout.setActive(false);
  hints._blackout = &blackout;
  auto& nitroDesc = caption(tutHud, "NitroDesc", "tutorial_nitro").gameObject();
  auto& rewindDesc = caption(tutHud, "RewindDesc", "tutorial_rewind").gameObject();
  auto& nitro = button(tutHud, "NitroButton");
  auto& rewind = button(tutHud, "RewindButton");
  hints._nitroDesc = &nitroDesc;
  hints._rewindDesc = &rewindDesc;
  hints._nitroBtn = &nitro.gameObject();
  hints._rewindBtn = &rewind.gameObject();
  hints._nitroTutBtn = &nitro;
  hints._rewindTutBtn = &rewind;
  for (GameObject* o : {&nitroDesc, &rewindDesc, &nitro.gameObject(), &rewind.gameObject(), &tutHud}) o->setActive(false);
  return &hints;
}
}  // namespace

TutorialManager* BuildPauseAndHints(GameObject& ui, GameObject& hud) {
  // The driving asset's "Restart" key holds the restart button too.
  GameObject::create("RunInput").addComponent<InputManager>();
  buildRestartButton(hud);
  buildNoCheckpointsPanel(ui);
  TutorialManager* hints = buildHints(ui, hud);
  buildPauseMenu(ui, hud);
  return hints;
}

}  // namespace Scenes
