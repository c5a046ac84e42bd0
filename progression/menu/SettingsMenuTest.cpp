/*
 * The tests build a settings window in code, restore it from the key-value store with `Init`, then
 * click its buttons or call its switches and compare the store, the engine's quality settings and
 * the widgets. The buttons are wired as in the scene, `SwitchSettings` first and the group's
 * operation after it, so restoring and clicking run through the same listeners. The store, the
 * quality levels, the start-up locale, the steering type and the captured render scales all
 * outlive a window, so `SetUp` gives each a known value before a test.
 */
#include "progression/menu/SettingsMenu.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>

#include "core/localization/Localize.h"
#include "core/platform/LoadingScreenGameParams.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/Quality.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/menu/PlayerControlsSettings.h"
#include "progression/menu/SettingSound.h"
#include "race/run/TrackDataBus.h"

namespace {

using engine::GameObject;
engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

// Toggles per group, in the order of the id's first digit. The valid ids are therefore "00" to
// "04", "10" and "11", "20" to "22" and "30" to "34"; "19" is well formed but names no toggle.
constexpr std::array<int, 4> kToggleCounts{5, 2, 3, 5};
constexpr std::array<int, 2> kFrameRates{30, 60};
// Indexed by the toggle's second digit, so the order has to match the language ids: toggle "31"
// loads ru_RU.
constexpr std::array<const char*, 5> kLocales{"en_US", "ru_RU", "es_ES", "fr_FR", "pt_PT"};

// A settings window as the scene builds it: the four toggle groups, whose buttons switch the toggle and
// then run the group's operation, the switches' check marks, the render-scale widget, the steering rows
// and four pages with their tabs.
struct Window {
  GameObject* go = nullptr;
  SettingsMenu* menu = nullptr;
  PlayerControlsSettings* pcs = nullptr;
  // The listener adds one after its own `SwitchSettings` call returns, so a restore that pressed a
  // button twice would leave 2 here.
  std::array<int, 4> presses{};  // operations run, by group

  GameObject& toggle(int group, int index) const { return *menu->_toggleGroups[group].Toggles[index].get(); }
  // Both halves are checked: a toggle showing its two children together, or neither, does not
  // count as chosen.
  bool chosen(int group, int index) const {
    GameObject& t = toggle(group, index);
    return t.transform().child(0)->gameObject().activeSelf() && !t.transform().child(1)->gameObject().activeSelf();
  }
  // The chosen toggle of a group; -1 for none.
  int chosenOf(int group) const {
    int found = -1;
    // A second chosen toggle turns the result into -2, and it stays -2 from then on. With toggles
    // 0 and 3 chosen it goes -1, 0, -2, which matches no expected index and not the "none" value
    // either.
    for (int t = 0; t < kToggleCounts[group]; ++t)
      if (chosen(group, t)) found = found == -1 ? t : -2;
    return found;
  }
  bool mark(const engine::Ptr<GameObject>& m) const { return m.get()->activeSelf(); }
};

// The engine is a member, so it is constructed before `SetUp` runs and destroyed after `TearDown`;
// both can use engine services.
class SettingsMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store().deleteAll();
    engine::AudioMixer::setMain(engine::AudioMixer::create("TestMixer"));
    // One entry for each of the `kQualityLevels`. The scales differ from level to level, so a test
    // can tell whose scale is applied, and each lies on a whole slider step: 0.6 is step 1, 1.0 is
    // step 5. Level 2, at 0.8, is the one a first start must end on.
    engine::QualitySettings::setLevels({{"Very Low", 0.6f}, {"Low", 0.7f}, {"Medium", 0.8f}, {"High", 0.9f}, {"Ultra", 1.0f}}, 2);
    // The captured scales are static and taken once per process, so without this a test would work
    // with those of an earlier test.
    SettingsMenu::ForgetDefaultRenderScales();
    TrackDataBus::Instance().Data.SteerInputType = Tarvik::SteerInputType::Classic;
    savedRoot = engine::TextResources::root();
    engine::TextResources::setRoot(std::string(GAME_SOURCE_DIR) + "/assets");
    setLocale(LocaleEnum::en_US);
  }
  void TearDown() override {
    engine::QualitySettings::resetToDefaults();
    SettingsMenu::ForgetDefaultRenderScales();
    engine::TextResources::setRoot(savedRoot);
    engine::AudioMixer::setMain(nullptr);
    PlatformGlobals::SetGPS(std::make_unique<GPSClass>());
  }
  // The locale decides the language only when no usable "setLang" is stored, and it is read during
  // the restore, so it has to be set before the window's `Init`.
  static void setLocale(LocaleEnum locale) {
    auto params = std::make_unique<LoadingScreenGameParams>();
    params->_locale = locale;
    PlatformGlobals::SetGPS(std::move(params));
  }

  // The window is held by pointer because the button listeners capture its raw address. It must
  // neither move nor be freed while its buttons can still be clicked.
  std::unique_ptr<Window> makeWindow() {
    auto w = std::make_unique<Window>();
    Window* win = w.get();
    GameObject& go = GameObject::create("Settings");
    w->go = &go;
    auto& menu = go.addComponent<SettingsMenu>();
    w->menu = &menu;
    for (int g = 0; g < 4; ++g) {
      ToggleGroup group;
      for (int t = 0; t < kToggleCounts[g]; ++t) {
        auto& toggle = GameObject::createChild(go, "Toggle" + std::to_string(g) + std::to_string(t));
        GameObject::createChild(toggle, "Chosen");
        GameObject::createChild(toggle, "Unchosen");
        const std::string id = std::to_string(g) + std::to_string(t);
        toggle.addComponent<engine::Button>().onClick().subscribe([win, id, g, t] {
          // During a restore this call comes from a press that `SwitchSettings` itself made, and
          // it returns at once, so the press does not start another. The operation below still
          // runs and applies the restored choice.
          win->menu->SwitchSettings(id);
          ++win->presses[g];
          switch (g) {
            case 0: win->menu->SwitchGraphics(t); break;
            case 1: win->menu->SwitchFPS(kFrameRates[t]); break;
            case 2: win->menu->SwitchControls(t); break;
            default: win->menu->SwitchLanguage(kLocales[t]); break;
          }
        });
        group.Toggles.push_back(&toggle);
      }
      // The position in this list is the group number, so the groups have to be added in the order
      // of the ids' first digit.
      menu._toggleGroups.push_back(group);
    }
    for (auto* mark : {&menu._showFpsToggle, &menu._showRadioToggle, &menu._showTrajToggle, &menu._showCarDistToggle})
      *mark = &GameObject::createChild(go, "Mark");
    auto& renderScale = GameObject::createChild(go, "RenderScale");
    menu._renderScale = &renderScale;
    auto& slider = GameObject::createChild(renderScale, "Slider").addComponent<engine::Slider>();
    // Whole steps of 0.1 above 0.5: position 0 is a scale of 0.5 and position 10 is 1.5.
    slider.setRange(0, 10);
    slider.setWholeNumbers(true);
    menu._renderScaleSlider = &slider;
    menu._renderScalePercent = &GameObject::createChild(renderScale, "Percent").addComponent<engine::Text>();
    for (int page = 0; page < 4; ++page) {
      auto& tab = GameObject::createChild(go, "Tab" + std::to_string(page));
      GameObject::createChild(tab, "Chosen");
      GameObject::createChild(tab, "Unchosen");
      tab.addComponent<engine::Button>();
      menu._toggles.push_back(&tab);
      menu._windows.push_back(&GameObject::createChild(go, "Page" + std::to_string(page)));
    }
    // The menu's `_settingSound` is not set here. The page reset test uses it after `Init`, so
    // `Init` has to find this component itself.
    auto& sound = go.addComponent<SettingSound>();
    for (int i = 0; i < 3; ++i) {
      sound._sliders[i] = &GameObject::createChild(go, "Volume").addComponent<engine::Slider>();
      sound._percents[i] = &GameObject::createChild(go, "VolumePercent").addComponent<engine::Text>();
    }
    auto& pcs = go.addComponent<PlayerControlsSettings>();
    w->pcs = &pcs;
    // The parent is what gets hidden when the row does not belong to the chosen steering, taking
    // its slider and percentage with it.
    auto row = [&](SliderParentPair& pair, const char* name) {
      auto& parent = GameObject::createChild(go, name);
      pair.Parent = &parent;
      pair.Slider = &GameObject::createChild(parent, "Slider").addComponent<engine::Slider>();
      pair.Percent = &GameObject::createChild(parent, "Percent").addComponent<engine::Text>();
    };
    row(pcs._accelSliders[0], "Sensitivity");
    row(pcs._accelSliders[1], "AccelDeadZone");
    row(pcs._sliderSlider, "SliderDeadZone");
    return w;
  }

  engine::Engine engine;
  std::string savedRoot;
};

// The window has pages but no toggle groups, tabs or widgets, so `Init` must also cope with those
// missing. The page is turned with `setActive`, behind the menu's back: if the second `Init` built
// the main view again, `other` would be hidden. The sender, in contrast, is replaced each time.
TEST_F(SettingsMenuTest, EveryInitSetsUpAndOnlyTheFirstBuildsTheMainView) {
  auto& go = GameObject::create("Settings");
  auto& menu = go.addComponent<SettingsMenu>();
  auto& main = GameObject::createChild(go, "Main");
  auto& other = GameObject::createChild(go, "Other");
  menu._windows = {&main, &other};
  auto& pause = GameObject::create("Pause").addComponent<SettingsMenu>();
  menu.Init(pause);
  EXPECT_TRUE(main.activeSelf());
  EXPECT_FALSE(other.activeSelf());
  EXPECT_EQ(menu.Sender(), &pause);
  // The player turns a page; a second set-up keeps it.
  main.setActive(false);
  other.setActive(true);
  auto& starter = GameObject::create("Starter").addComponent<SettingsMenu>();
  menu.Init(starter);
  EXPECT_TRUE(other.activeSelf());
  EXPECT_EQ(menu.Sender(), &starter);
}

TEST_F(SettingsMenuTest, RestorePressesTheStoredTogglesOnceEach) {
  struct Case {
    const char* what;
    const char* graph;  // nullptr: not stored
    const char* fps;
    const char* controls;
    const char* lang;
    LocaleEnum locale;
    std::array<int, 4> chosen;  // by group; -1 none
    int fpsRate;
    Tarvik::SteerInputType steer;
    const char* storedLang;
  };
  using S = Tarvik::SteerInputType;
  // The bad ids fail in different ways: "0x" has no digit for the index, "19" and "39" point past
  // the end of their groups, "7" is too short, and the last case holds ids that are valid
  // elsewhere. Graphics, frame rate and steering then fall back to "02", "11" and "20". The
  // language falls back to that of the locale, "33" for French, or to no toggle at all when the
  // locale has none.
  const Case cases[] = {
      {"first start", nullptr, nullptr, nullptr, nullptr, LocaleEnum::en_US, {2, 1, 0, 0}, 60, S::Classic, "30"},
      {"first start, system in Spanish", nullptr, nullptr, nullptr, nullptr, LocaleEnum::es_ES, {2, 1, 0, 2}, 60, S::Classic, "32"},
      {"first start, system in Turkish", nullptr, nullptr, nullptr, nullptr, LocaleEnum::tr_TR, {2, 1, 0, -1}, 60, S::Classic, ""},
      {"stored choices", "04", "10", "21", "31", LocaleEnum::en_US, {4, 0, 1, 1}, 30, S::Slider, "31"},
      {"ids that name no toggle get the defaults", "0x", "19", "7", "39", LocaleEnum::fr_FR, {2, 1, 0, 3}, 60, S::Classic, "33"},
      {"an id of another group", "21", "02", "", "10", LocaleEnum::BAD, {2, 1, 0, -1}, 60, S::Classic, ""},
  };
  // The quality level and the steering type carry over from case to case. After the stored choices
  // leave level 4 and the slider, the next case passes only if its restore really sets level 2 and
  // the classic steering.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().deleteAll();
    setLocale(c.locale);
    // A null pointer leaves the key missing, while "" is stored as an empty id; the last case uses
    // that for the steering.
    if (c.graph) store().setString("setGraph", c.graph);
    if (c.fps) store().setString("setFPS", c.fps);
    if (c.controls) store().setString("setControls", c.controls);
    if (c.lang) store().setString("setLang", c.lang);
    auto w = makeWindow();
    auto& host = GameObject::create("Host").addComponent<SettingsMenu>();
    w->menu->Init(host);
    for (int g = 0; g < 4; ++g) {
      SCOPED_TRACE(g);
      EXPECT_EQ(w->chosenOf(g), c.chosen[g]);
      EXPECT_EQ(w->presses[g], c.chosen[g] == -1 ? 0 : 1) << "one press; the press's own switch returns at once";
    }
    EXPECT_EQ(engine::QualitySettings::level(), c.chosen[0]);
    EXPECT_EQ(w->go->transform().find("RenderScale")->gameObject().activeSelf(), c.chosen[0] != 4) << "no render scale on Ultra";
    EXPECT_EQ(engine::QualitySettings::targetFrameRate(), c.fpsRate);
    EXPECT_EQ(TrackDataBus::Instance().Data.SteerInputType, c.steer);
    EXPECT_EQ(w->pcs->_sliderSlider.Parent.get()->activeSelf(), c.steer == S::Slider);
    EXPECT_FALSE(w->pcs->_accelSliders[0].Parent.get()->activeSelf());
    // The "none" fallback tells a missing key from an empty one: with no language toggle for the
    // locale, an empty id is still written.
    EXPECT_EQ(store().getString("setLang", "none"), c.storedLang);
    // The corrected id is written back, so a stored "0x" reads "02" after the restore.
    EXPECT_EQ(store().getString("setGraph"), std::string("0") + std::to_string(c.chosen[0]));
    // The frame completes the destruction while `w` still exists, as the buttons' listeners point
    // into it.
    GameObject::destroy(w->go);
    engine.runFrame();
  }
}

TEST_F(SettingsMenuTest, TheLanguageTogglesLoadTheirTable) {
  store().setString("setLang", "31");
  auto w = makeWindow();
  w->menu->Init(*w->menu);
  EXPECT_EQ(Localize::T("settings"), "Настройки");
  w->toggle(3, 0).getComponent<engine::Button>()->click();
  EXPECT_EQ(Localize::T("settings"), "Settings");
  EXPECT_EQ(store().getString("setLang"), "30");
  EXPECT_EQ(w->chosenOf(3), 0);
  // A table that is not there leaves the loaded one; the choice is still saved.
  w->menu->SwitchLanguage("xx_XX");
  EXPECT_EQ(Localize::T("settings"), "Settings");
  // The saved id is that of the last toggle switched, "30", and does not depend on the locale
  // passed in.
  EXPECT_EQ(store().getString("setLang"), "30");
}

TEST_F(SettingsMenuTest, SwitchesFlipTheirStoredValues) {
  store().setInt("setTraj", -1);
  // The restore holds the value negated until its switch flips it back, and the lowest int has no
  // negation that fits an int. It must be brought to off, -1, before that.
  store().setInt("setDist", std::numeric_limits<int>::min());  // no number but 1 is on
  store().setInt("setShowFPS", 1);
  auto w = makeWindow();
  SettingsMenu& m = *w->menu;
  m.Init(m);
  EXPECT_EQ(m.Traj(), -1);
  EXPECT_FALSE(w->mark(m._showTrajToggle));
  EXPECT_EQ(m.CarDist(), -1);
  EXPECT_FALSE(w->mark(m._showCarDistToggle));
  EXPECT_TRUE(m.ShowingFPS());
  EXPECT_TRUE(w->mark(m._showFpsToggle));
  // The line and the damage flip between 1 and -1, the counter and the radio between 1 and 0, so
  // one call each turns off into 1 for three of them and the counter's 1 into 0.
  m.SwitchTraj();
  m.SwitchCarDist();
  m.SwitchShowFPS();
  m.SwitchRadio();
  EXPECT_EQ(store().getInt("setTraj"), 1);
  EXPECT_EQ(store().getInt("setDist"), 1);
  EXPECT_EQ(store().getInt("setShowFPS"), 0);
  EXPECT_EQ(store().getInt("setRadio"), 1);
  EXPECT_TRUE(w->mark(m._showRadioToggle));
  EXPECT_TRUE(w->mark(m._showCarDistToggle));
}

TEST_F(SettingsMenuTest, RenderScaleRestoredButResetByAPressOfTheLevel) {
  auto w = makeWindow();
  SettingsMenu& m = *w->menu;
  m.Init(m);
  EXPECT_FLOAT_EQ(m._renderScaleSlider.get()->value(), 3) << "(0.8 - 0.5) / 0.1";
  EXPECT_EQ(m._renderScalePercent.get()->text, "80%");
  m.SetRenderScaleViaSlider(5);
  // 0.5 + 5 * 0.1 = 1.0, written to the current level and stored as the scale itself, not as the
  // slider's step.
  EXPECT_FLOAT_EQ(engine::QualitySettings::renderScale(2), 1.0f);
  EXPECT_EQ(m._renderScalePercent.get()->text, "100%");
  EXPECT_FLOAT_EQ(store().getFloat("setRs"), 1.0f);

  // A second window (the pause menu, the menu opened again) keeps the player's scale; the defaults
  // were captured once, before it changed.
  auto again = makeWindow();
  // Level 2 already stands at 1.0 here, so capturing again would record 1.0 as its default. The
  // restore also presses the level's button, which normally resets the scale, yet the stored 1.0
  // has to survive it.
  again->menu->Init(*again->menu);
  EXPECT_FLOAT_EQ(engine::QualitySettings::renderScale(2), 1.0f);
  EXPECT_FLOAT_EQ(again->menu->_renderScaleSlider.get()->value(), 5);
  ASSERT_TRUE(SettingsMenu::DefaultRenderScales());
  EXPECT_FLOAT_EQ((*SettingsMenu::DefaultRenderScales())[2], 0.8f);

  // Pressing level 2 goes back to its own scale.
  again->toggle(0, 2).getComponent<engine::Button>()->click();
  EXPECT_FLOAT_EQ(engine::QualitySettings::renderScale(2), 0.8f);
  EXPECT_EQ(again->menu->_renderScalePercent.get()->text, "80%");
  // Another level takes its own default.
  again->toggle(0, 0).getComponent<engine::Button>()->click();
  EXPECT_EQ(engine::QualitySettings::level(), 0);
  // (0.6 - 0.5) / 0.1 = 1, the scale of level 0.
  EXPECT_FLOAT_EQ(again->menu->_renderScaleSlider.get()->value(), 1);
  EXPECT_EQ(store().getString("setGraph"), "00");
}

TEST_F(SettingsMenuTest, AStoredRenderScaleThatIsNoScaleGivesTheLevelsOwn) {
  // NaN compares false with everything, so a range check written as "too low or too high" would
  // let it through; 40 and 0 lie on either side of the usable range.
  for (float stored : {std::nanf(""), 40.0f, 0.0f}) {
    SCOPED_TRACE(stored);
    SettingsMenu::ForgetDefaultRenderScales();
    store().setFloat("setRs", stored);
    auto w = makeWindow();
    w->menu->Init(*w->menu);
    EXPECT_FLOAT_EQ(engine::QualitySettings::renderScale(2), 0.8f);
    EXPECT_FLOAT_EQ(store().getFloat("setRs"), 0.8f);
  }
}

TEST_F(SettingsMenuTest, AGraphicsLevelOutsideTheListChangesNothingButIsSaved) {
  auto w = makeWindow();
  w->menu->Init(*w->menu);
  w->menu->SwitchGraphics(7);
  EXPECT_EQ(engine::QualitySettings::level(), 2);
  // The id comes from the toggle pressed during the restore, so the 7 never reaches the store.
  EXPECT_EQ(store().getString("setGraph"), "02");
}

TEST_F(SettingsMenuTest, PageTabsShowOnePage) {
  auto w = makeWindow();
  SettingsMenu& m = *w->menu;
  m.Init(m);
  m.SwitchToggle(2);
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(m._windows[page].get()->activeSelf(), page == 2);
    EXPECT_EQ(m._toggles[page].get()->transform().child(0)->gameObject().activeSelf(), page == 2);
    // The tab of the page shown cannot be clicked again.
    EXPECT_EQ(m._toggles[page].get()->getComponent<engine::Button>()->interactable(), page != 2);
  }
  EXPECT_EQ(m.ShownPage(), 2);
}

TEST_F(SettingsMenuTest, APageResetDeletesItsKeysAndRestoresAgain) {
  struct Case {
    int page;
    // One key from each of the other pages, which the reset must leave alone.
    std::vector<const char*> kept;
  };
  const Case cases[] = {
      {0, {"setControls", "s_master", "setDist"}},
      {1, {"setGraph", "s_master", "setDist"}},
      {2, {"setGraph", "setControls", "setDist"}},
      {3, {"setGraph", "setControls", "s_master"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    store().deleteAll();
    // Russian is neither the first language nor the one the player picks below, so an id of "31"
    // can only come from the locale.
    setLocale(LocaleEnum::ru_RU);
    auto w = makeWindow();
    SettingsMenu& m = *w->menu;
    m.Init(m);
    m.SwitchToggle(c.page);
    // The player changes something on every page.
    w->toggle(0, 4).getComponent<engine::Button>()->click();
    m.SwitchShowFPS();
    w->toggle(2, 1).getComponent<engine::Button>()->click();
    w->pcs->_accelSliders[0].Slider.get()->setValue(0.5f);
    m._settingSound.get()->_sliders[0].get()->setValue(0.3f);
    m.SwitchRadio();
    m.SwitchTraj();
    m.SwitchCarDist();
    w->toggle(3, 3).getComponent<engine::Button>()->click();
    // Taken after the player's changes, so the checks below compare other pages with the changed
    // values, not the defaults.
    const std::string before[] = {store().getString("setGraph"), store().getString("setControls"), store().getString("setLang")};

    m.ResetCurrentPageSettings(c.page);
    EXPECT_EQ(m.ShownPage(), c.page) << "the page stays";
    for (const char* key : c.kept) EXPECT_TRUE(store().hasKey(key)) << key;
    if (c.page != 2) {
      EXPECT_FLOAT_EQ(store().getFloat("s_master"), 0.3f);
    }
    switch (c.page) {
      case 0:
        EXPECT_EQ(store().getString("setGraph"), "02");
        EXPECT_EQ(w->chosenOf(0), 2);
        EXPECT_FLOAT_EQ(engine::QualitySettings::renderScale(2), 0.8f);
        EXPECT_FALSE(m.ShowingFPS());
        // The -5 fallback shows that the restore wrote the key again after the reset deleted it.
        EXPECT_EQ(store().getInt("setShowFPS", -5), 0);
        EXPECT_EQ(store().getString("setControls"), before[1]);
        break;
      case 1:
        EXPECT_EQ(store().getString("setControls"), "20");
        EXPECT_EQ(w->chosenOf(2), 0);
        EXPECT_FLOAT_EQ(store().getFloat("accel_sens"), 0.25f);
        EXPECT_EQ(w->pcs->_accelSliders[0].Percent.get()->text, "25\u00B0");
        EXPECT_EQ(store().getString("setGraph"), before[0]);
        break;
      case 2:
        EXPECT_FALSE(m.MyRadio());
        EXPECT_EQ(store().getInt("setRadio", -5), 0);
        EXPECT_FLOAT_EQ(store().getFloat("s_master"), 1.0f);
        EXPECT_FLOAT_EQ(m._settingSound.get()->_sliders[0].get()->value(), 1.0f);
        break;
      case 3:
        // A missing key counts as on, so the player's single switch made this -1 and the reset
        // brings it back to 1.
        EXPECT_EQ(m.Traj(), 1);
        EXPECT_EQ(m.CarDist(), 1);
        EXPECT_EQ(store().getInt("setTraj"), 1);
        EXPECT_EQ(store().getInt("setDist"), 1);
        EXPECT_EQ(store().getString("setLang"), "31") << "back to the system locale's language";
        EXPECT_EQ(w->chosenOf(3), 1);
        EXPECT_EQ(store().getString("setGraph"), before[0]);
        break;
    }
    GameObject::destroy(w->go);
    engine.runFrame();
  }
}

TEST_F(SettingsMenuTest, ThePageResetOfThePageNumberThatIsNoneChangesNothing) {
  // Level 3 is not the default, so a reset that deleted the key would show as "02". Page 4 is the
  // first number past the last page.
  store().setString("setGraph", "03");
  auto w = makeWindow();
  w->menu->Init(*w->menu);
  w->menu->ResetCurrentPageSettings(4);
  EXPECT_EQ(store().getString("setGraph"), "03");
}

TEST_F(SettingsMenuTest, WithoutAnAccelerometerItsSteeringToggleIsHidden) {
  auto w = makeWindow();
  w->menu->Init(*w->menu);
  EXPECT_FALSE(w->toggle(2, 2).activeSelf()) << "the test engine has no accelerometer";
  EXPECT_TRUE(w->toggle(2, 1).activeSelf());
}

}  // namespace
