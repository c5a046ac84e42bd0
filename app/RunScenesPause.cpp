// The run scene's restart and pause controls, the pause menu with its settings window, the fast race's
// out-of-rewinds panel and the tutorial run's booster hints.
#include "app/Scenes.h"
#include "core/input/InputManager.h"
#include "core/localization/UILocalize.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/fuel/NoCheckpointsPanel.h"
#include "race/screens/PauseMenu.h"
#include "race/screens/RestartButton.h"
#include "race/screens/TutorialManager.h"

using engine::GameObject;

namespace Scenes {

namespace {
GameObject& child(GameObject& parent, const char* name) { return GameObject::createChild(parent, name); }

// Laid out over the whole of its parent, so the widgets inside have screen rectangles a finger can hit.
GameObject& stretched(GameObject& go) {
  auto* rect = go.getComponent<engine::RectTransform>();
  if (!rect) {
    rect = &go.addComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
  }
  return go;
}

// A widget of `size` canvas units whose centre sits `position` from the anchor corner `anchor`.
void place(GameObject& go, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position) {
  auto& rect = go.addComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.sizeDelta = size;
  rect.anchoredPosition = position;
}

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
  BuildSettingsWindow(settings, settings, true);
  bound(settings, "BackButton", "back", menu, &PauseMenu::CloseSetting);
  settings.setActive(false);
  menu._settings = &settings;
  menu._switchHUDExceptions = {&menuGo};

  place(bound(stretched(hud), "PauseButton", nullptr, menu, &PauseMenu::Pause).gameObject(), {1, 1}, {100, 100}, {-80, -80});
}

void buildRestartButton(GameObject& hud) {
  auto& go = child(stretched(hud), "RestartButton");
  place(go, {1, 0}, {140, 140}, {-160, 330});  // above the brake, under the right thumb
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
  stretched(go);
  stretched(tutHud);
  stretched(blackout);
  auto& nitro = button(tutHud, "NitroButton");
  auto& rewind = button(tutHud, "RewindButton");
  // Where the HUD has them, so the highlight sits over the real button.
  place(nitro.gameObject(), {1, 0}, {140, 140}, {-330, 330});
  place(rewind.gameObject(), {1, 0}, {140, 140}, {-160, 330});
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
