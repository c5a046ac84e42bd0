// The settings window, one builder for both of its places: the menu's "MenuCanvas/Settings" (opened by
// the home section's settings button) and the run's pause menu. Four pages behind four tabs: graphics
// (quality, frame rate, frame counter, render scale), controls (steering and its sliders), sound (three
// volumes, own music), other (racing line, car damage, language, and in the menu the account's deletion);
// each page has its reset button. In a run the racing-line, damage and steering-slider changes also go
// through the run's `SettingsRealiser`.
#include <array>
#include <string>
#include <vector>

#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "core/localization/UILocalize.h"
#include "engine/render/Quality.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/menu/PlayerControlsSettings.h"
#include "progression/menu/SettingSound.h"
#include "progression/menu/SettingsMenu.h"
#include "progression/menu/SettingsRealiser.h"

using engine::GameObject;

namespace Scenes {

namespace {
using widgets::child;
using widgets::label;

// Builds the settings widgets and wires each one to a SettingsMenu method; the menu and its helper
// components sit on the holder, while tabs and pages go into the window. Small helpers make the
// buttons, sliders and toggle groups, and the builder stores the results in the menu's fields so
// that it can reach them later. Positions carry meaning: a page, a toggle or a group is known by
// its index, so the order in which they are added must match the numbers passed to the handlers.
constexpr std::array<int, 2> kFrameRates{30, 60};
constexpr std::array<const char*, 5> kLanguages{"en_US", "ru_RU", "es_ES", "fr_FR", "pt_PT"};
// Parallel to kLanguages: toggle 2 shows "Español" and switches to "es_ES", so both arrays must
// keep the same order and length. The names are shown as they stand, not looked up as table keys.
constexpr std::array<const char*, 5> kLanguageNames{"English", "Русский", "Español", "Français", "Português"};

// Runs `action` on `target` while the target lives.
template <class T, class F>
void onClick(engine::Button& button, T& target, F action) {
  // The handler holds this handle instead of a reference, so a click that comes after the target
  // is gone does nothing.
  engine::Ptr<T> to = &target;
  button.onClick().subscribe(target, [to, action] {
    if (T* t = to.get()) action(*t);
  });
}

// Without a key the button gets no label at all.
engine::Button& button(GameObject& parent, const char* name, const char* key = nullptr) {
  GameObject& go = child(parent, name);
  go.addComponent<engine::Image>();
  if (key) label(go, "Label").gameObject().addComponent<UILocalize>().key = key;
  return go.addComponent<engine::Button>();
}

// A toggle or tab: its button, child 0 the chosen look, child 1 the unchosen one, each with the caption
// (a table key when `key`).
engine::Button& lookButton(GameObject& parent, const std::string& name, const std::string& caption, bool key = false) {
  GameObject& go = child(parent, name.c_str());
  // The order of this list fixes the child indices, so the chosen look has to stay first.
  for (const char* look : {"Chosen", "Unchosen"}) {
    auto& l = child(go, look);
    l.addComponent<engine::Image>();
    auto& text = child(l, "Text");
    text.addComponent<engine::Text>().text = caption;
    // The text starts out as the raw key, and the localising component is given the same key to
    // look up.
    if (key) text.addComponent<UILocalize>().key = caption;
  }
  go.addComponent<engine::Image>();
  return go.addComponent<engine::Button>();
}

// A switch: its button with a check mark shown while on.
engine::Button& switchButton(GameObject& parent, const char* name, const char* key, engine::Ptr<GameObject>& mark) {
  engine::Button& b = button(parent, name, key);
  auto& check = child(b.gameObject(), "Check");
  check.addComponent<engine::Image>();
  mark = &check;
  return b;
}

engine::Slider& slider(GameObject& row, float min, float max, bool whole = false) {
  auto& s = child(row, "Slider").addComponent<engine::Slider>();
  s.setRange(min, max);
  s.setWholeNumbers(whole);
  return s;
}

// The pair only refers to the row and its widgets, which belong to the page's object tree.
SliderParentPair sliderRow(GameObject& page, const char* name, const char* key, float min, float max) {
  auto& row = child(page, name);
  label(row, "Label").gameObject().addComponent<UILocalize>().key = key;
  SliderParentPair pair;
  pair.Parent = &row;
  pair.Slider = &slider(row, min, max);
  pair.Percent = &label(row, "Percent");
  return pair;
}

// A toggle group: toggle t switches the toggle id "<group><t>", then runs the group's operation.
template <class F>
ToggleGroup toggleGroup(GameObject& page, const char* name, SettingsMenu& menu, int group, int count, F caption,
                        void (*op)(SettingsMenu&, int), bool keys = false) {
  // `caption` is called only while the group is being built, so it may capture the caller's locals
  // by reference. `op` is kept by the click handlers, and as a plain function pointer it cannot
  // capture anything.
  ToggleGroup out;
  auto& holder = child(page, name);
  for (int t = 0; t < count; ++t) {
    // Group 2 with toggle 1 gives "21". The id can be split again only while the group number is a
    // single digit: groups 1 and 11 could both produce "111".
    const std::string id = std::to_string(group) + std::to_string(t);
    engine::Button& b = lookButton(holder, "Toggle" + std::to_string(t), caption(t), keys);
    onClick(b, menu, [id, op, t](SettingsMenu& m) {
      m.SwitchSettings(id);
      op(m, t);
    });
    out.Toggles.push_back(&b.gameObject());
  }
  return out;
}
}  // namespace

// The four toggle groups are pushed in the order of their numbers, 0 quality, 1 frame rate, 2
// steering, 3 language, so a group's number is also its index in _toggleGroups. A new group has to
// keep that match, because the number is built into the toggle ids.
SettingsMenu& BuildSettingsWindow(GameObject& holder, GameObject& window, bool inRun) {
  auto& menu = holder.addComponent<SettingsMenu>();
  auto& sound = holder.addComponent<SettingSound>();
  auto& pcs = holder.addComponent<PlayerControlsSettings>();
  menu._settingSound = &sound;

  auto& tabs = child(window, "Tabs");
  auto& pagesGo = child(window, "Pages");
  const std::array<const char*, 4> pageNames{"Graphics", "Controls", "Sound", "Other"};
  const std::array<const char*, 4> pageKeys{"settings_graphics", "settings_controls", "settings_sound", "settings_other"};
  std::array<GameObject*, 4> pages{};
  // One index p serves the tab, its entry in _toggles, the page in _windows and the reset call, so
  // the page arrays must stay in step with what the menu does for each number.
  for (int p = 0; p < 4; ++p) {
    engine::Button& tab = lookButton(tabs, std::string(pageNames[p]) + "Tab", pageKeys[p], true);
    onClick(tab, menu, [p](SettingsMenu& m) { m.SwitchToggle(p); });
    menu._toggles.push_back(&tab.gameObject());
    pages[p] = &child(pagesGo, pageNames[p]);
    menu._windows.push_back(pages[p]);
    onClick(button(*pages[p], "ResetButton", "settings_reset"), menu, [p](SettingsMenu& m) { m.ResetCurrentPageSettings(p); });
  }

  // Graphics.
  GameObject& graphics = *pages[0];
  const std::vector<std::string> levels = engine::QualitySettings::names();
  // A level without a name falls back to its number: with two names, toggle 2 is captioned "2".
  // This keeps the lookup within the list when there are more toggles than names.
  menu._toggleGroups.push_back(toggleGroup(graphics, "Quality", menu, 0, SettingsMenu::kQualityLevels,
                                           [&levels](int t) { return t < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(t)] : std::to_string(t); },
                                           [](SettingsMenu& m, int t) { m.SwitchGraphics(t); }));
  // The operation receives the rate itself, not the toggle's index: toggle 1 calls SwitchFPS(60).
  menu._toggleGroups.push_back(toggleGroup(graphics, "FrameRate", menu, 1, static_cast<int>(kFrameRates.size()),
                                           [](int t) { return std::to_string(kFrameRates[static_cast<std::size_t>(t)]); },
                                           [](SettingsMenu& m, int t) { m.SwitchFPS(kFrameRates[static_cast<std::size_t>(t)]); }));
  onClick(switchButton(graphics, "ShowFPS", "settings_show_fps", menu._showFpsToggle), menu, [](SettingsMenu& m) { m.SwitchShowFPS(); });
  auto& renderScale = child(graphics, "RenderScale");
  menu._renderScale = &renderScale;
  // Whole numbers leave six positions, 0 to 5, and the handler passes the raw step on, not a
  // scale.
  auto& scaleSlider = slider(renderScale, 0, 5, true);  // 0.5 to 1.0 of the screen's resolution
  menu._renderScaleSlider = &scaleSlider;
  menu._renderScalePercent = &label(renderScale, "Percent");
  engine::Ptr<SettingsMenu> toMenu = &menu;
  scaleSlider.onValueChanged().subscribe(menu, [toMenu](float step) {
    if (SettingsMenu* m = toMenu.get()) m->SetRenderScaleViaSlider(step);
  });

  // Controls.
  GameObject& controls = *pages[1];
  const std::array<const char*, 3> steering{"settings_steer_buttons", "settings_steer_slider", "settings_steer_tilt"};
  // Here the captions are table keys, hence the final `true`; the operation gets the toggle's
  // index, 0 for buttons, 1 for the slider and 2 for tilt.
  menu._toggleGroups.push_back(toggleGroup(controls, "Steering", menu, 2, 3, [&steering](int t) { return std::string(steering[static_cast<std::size_t>(t)]); },
                                           [](SettingsMenu& m, int t) { m.SwitchControls(t); }, true));
  pcs._accelSliders[0] = sliderRow(controls, "Sensitivity", "settings_accel_sens", 0.05f, 1.0f);
  pcs._accelSliders[1] = sliderRow(controls, "AccelDeadZone", "settings_accel_deadzone", 0.0f, 0.3f);
  pcs._sliderSlider = sliderRow(controls, "SliderDeadZone", "settings_slider_deadzone", 0.0f, 0.5f);
  // The loop goes over pointers to the stored pairs, after all three have been filled in. Outside
  // a run nothing is subscribed here.
  if (inRun)
    for (SliderParentPair* row : {&pcs._accelSliders[0], &pcs._accelSliders[1], &pcs._sliderSlider})
      row->Slider.get()->onValueChanged().subscribe(menu, [](float) {
        // The realiser is looked up at each change, so the window can be built before one exists;
        // without one this step is skipped. The slider's new value is not passed along.
        if (SettingsRealiser* r = SettingsRealiser::Instance.get()) r->RealiseControlsSliders();
      });

  // Sound.
  GameObject& soundPage = *pages[2];
  const std::array<const char*, 3> volumes{"Master", "Music", "Effects"};
  // The index ties each row to its slot in _sliders and _percents: 0 master, 1 music, 2 effects.
  // Reordering the names would also mean changing the key choice below.
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    auto& row = child(soundPage, volumes[i]);
    label(row, "Label").gameObject().addComponent<UILocalize>().key = i == 0 ? "settings_master" : i == 1 ? "settings_music" : "settings_effects";
    sound._sliders[i] = &slider(row, 0, 1);
    sound._percents[i] = &label(row, "Percent");
  }
  onClick(switchButton(soundPage, "OwnMusic", "settings_own_music", menu._showRadioToggle), menu, [](SettingsMenu& m) { m.SwitchRadio(); });

  // Other.
  GameObject& other = *pages[3];
  // The setting is switched first and the realiser runs after it, so the run is updated following
  // the change. In the menu, `inRun` is false and only the setting changes.
  onClick(switchButton(other, "RacingLine", "settings_racing_line", menu._showTrajToggle), menu, [inRun](SettingsMenu& m) {
    m.SwitchTraj();
    if (SettingsRealiser* r = SettingsRealiser::Instance.get(); r && inRun) r->RealiseTrajectory();
  });
  onClick(switchButton(other, "CarDamage", "settings_car_damage", menu._showCarDistToggle), menu, [inRun](SettingsMenu& m) {
    m.SwitchCarDist();
    if (SettingsRealiser* r = SettingsRealiser::Instance.get(); r && inRun) r->RealiseCarDistruction();
  });
  // Toggle t passes the language code while showing the name at the same index; toggle 1 calls
  // SwitchLanguage("ru_RU").
  menu._toggleGroups.push_back(toggleGroup(other, "Language", menu, 3, static_cast<int>(kLanguages.size()),
                                           [](int t) { return std::string(kLanguageNames[static_cast<std::size_t>(t)]); },
                                           [](SettingsMenu& m, int t) { m.SwitchLanguage(kLanguages[static_cast<std::size_t>(t)]); }));
  if (!inRun) onClick(button(other, "DeleteAccountButton", "settings_delete_account"), menu, [](SettingsMenu& m) { m.DeleteAccount(); });
  return menu;
}

// Both buttons act on the inner window alone, so closing it leaves the holder and the menu
// component on it active.
SettingsMenu& BuildMenuSettings(GameObject& canvas, GameObject& home) {
  // The holder stays active, so the menu start-up finds its window to set up; the window itself opens.
  auto& holder = child(canvas, "Settings");
  auto& window = child(holder, "Window");
  window.addComponent<engine::Image>();
  SettingsMenu& menu = BuildSettingsWindow(holder, window, false);
  engine::Ptr<GameObject> toWindow = &window;
  button(window, "BackButton", "back").onClick().subscribe(window, [toWindow] {
    if (GameObject* w = toWindow.get()) w->setActive(false);
  });
  // The button sits in the home section, but the subscription is tied to the window, the object it
  // opens.
  button(home, "SettingsButton", "settings").onClick().subscribe(window, [toWindow] {
    if (GameObject* w = toWindow.get()) w->setActive(true);
  });
  // Hidden only once everything is built, so the menu starts with the settings closed.
  window.setActive(false);
  return menu;
}

}  // namespace Scenes
