/*
 * Brings the stored settings into the window and the game, and saves what the player changes. The
 * first Init loads the settings into fields and then replays them by pressing the matching
 * toggles, so a restore runs the same operations as a click. Operations such as SwitchGraphics and
 * SwitchFPS call Save, which writes the whole set from the fields; Load therefore has to read
 * everything before the first press. During the replay _invokeButtons is set, and _switchBlock
 * stops a pressed button from starting SwitchSettings again. Resetting a page deletes its keys and
 * replays.
 */
#include "progression/menu/SettingsMenu.h"

#include <cctype>
#include <cmath>

#include "core/localization/LocalizeUtils.h"
#include "core/platform/LoadingScreenGameParams.h"
#include "core/server/DefaultValues.h"
#include "core/server/Session.h"
#include "core/ui/MessageYesNoPanel.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Quality.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/audio/PlayRandomClip.h"
#include "progression/menu/PlayerControlsSettings.h"
#include "progression/menu/QualityManager.h"
#include "progression/menu/SettingSound.h"
#include "progression/menu/SettingsRealiser.h"
#include "race/run/TrackDataBus.h"

namespace {
engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

void setActive(const engine::Ptr<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->setActive(on);
}

// Child 0 is the chosen look, child 1 the unchosen one.
void showLook(engine::GameObject& go, bool chosen) {
  if (engine::Transform* look = go.transform().child(0)) look->gameObject().setActive(chosen);
  if (engine::Transform* look = go.transform().child(1)) look->gameObject().setActive(!chosen);
}

// BAD when the platform's parameters are of another type; LanguageIdOf turns that into an empty
// id.
LocaleEnum startLocale() {
  auto* params = dynamic_cast<LoadingScreenGameParams*>(&PlatformGlobals::GPS());
  return params ? params->_locale : LocaleEnum::BAD;
}

constexpr const char* kGraph = "setGraph";
constexpr const char* kFPS = "setFPS";
constexpr const char* kControls = "setControls";
constexpr const char* kLang = "setLang";
constexpr const char* kShowFPS = "setShowFPS";
constexpr const char* kRadio = "setRadio";
constexpr const char* kTraj = "setTraj";
constexpr const char* kDist = "setDist";
constexpr const char* kRs = "setRs";
}  // namespace

// The ids are those of toggle group 3. A locale without a toggle gives "", and InitMain presses no
// language toggle for an empty id.
std::string SettingsMenu::LanguageIdOf(LocaleEnum locale) {
  switch (locale) {
    case LocaleEnum::en_US: return "30";
    case LocaleEnum::ru_RU: return "31";
    case LocaleEnum::es_ES: return "32";
    case LocaleEnum::fr_FR: return "33";
    case LocaleEnum::pt_PT: return "34";
    default: return "";
  }
}

void SettingsMenu::Init(engine::Component& sender) {
  _sender = &sender;  // the host of the window's routines
  if (!engine::InputSystem::current().device<engine::Accelerometer>())
    if (const ToggleGroup* steering = engine::checkedAt(_toggleGroups, 2))
      if (const auto* accel = engine::checkedAt(steering->Toggles, kAccelerometerToggle)) setActive(*accel, false);
  // Taken once, before InitMain can overwrite a level's scale; a later reading could give the
  // player's own scale instead of the level's.
  if (!defaultRenderScales_) {
    std::array<float, kQualityLevels> scales{};
    for (int level = 0; level < kQualityLevels; ++level) scales[static_cast<std::size_t>(level)] = engine::QualitySettings::renderScale(level);
    defaultRenderScales_ = scales;
  }
  if (!_settingSound.get()) _settingSound = getComponent<SettingSound>();
  if (SettingSound* sound = _settingSound.get()) sound->Init();
  _pcs = getComponent<PlayerControlsSettings>();
  if (PlayerControlsSettings* pcs = _pcs.get()) pcs->Init();
  // From the second Init on, the sound and steering sliders are refreshed but the replay isn't run
  // again.
  if (_inited) return;
  _inited = true;
  SwitchToggle(0);
  InitMain();
}

// An id is two digits, group then toggle: "21" is toggle 1 of group 2. "25" with three toggles
// there gives the fallback, which isn't checked itself.
std::string SettingsMenu::CheckedID(std::string id, int group, std::string_view fallback) const {
  bool ok = id.size() == 2 && id[0] == static_cast<char>('0' + group) && id[1] >= '0' && id[1] <= '9';
  if (ok)
    if (const ToggleGroup* g = engine::checkedAt(_toggleGroups, group); g && !g->Toggles.empty())
      ok = id[1] - '0' < static_cast<int>(g->Toggles.size());
  if (ok) return id;
  engine::Log::warning("SettingsMenu: stored toggle id \"" + id + "\" names no toggle of group " + std::to_string(group) +
                       "; \"" + std::string(fallback) + "\" is used");
  return std::string(fallback);
}

void SettingsMenu::Load() {
  _lastGraphicsID = CheckedID(store().getString(kGraph, DefaultValues::DEFT_SETT_GRAPHICS_LEVEL), 0, DefaultValues::DEFT_SETT_GRAPHICS_LEVEL);
  _lastFPSID = CheckedID(store().getString(kFPS, DefaultValues::DEFT_SETT_FPS), 1, DefaultValues::DEFT_SETT_FPS);
  _lastControlsID = CheckedID(store().getString(kControls, DefaultValues::DEFT_SETT_CONTROLS_TYPE), 2, DefaultValues::DEFT_SETT_CONTROLS_TYPE);
  // Kept apart from _isShowingFPS: the presses in InitMain can save before SwitchShowFPS has set
  // that field, and this copy outlasts it.
  _lastShowingFPS = store().getInt(kShowFPS, DefaultValues::DEFT_SETT_SHOW_FPS) != 0;
  _lastMyRadio = store().getInt(kRadio, DefaultValues::DEFT_SETT_RADIO) != 0;
  const std::string localeDefault = LanguageIdOf(startLocale());
  const std::string lang = store().getString(kLang, DefaultValues::DEFT_SETT_LANGUAGE);
  // An empty id takes the locale the game started with, and so does one that names no toggle.
  _lastLanguage = lang.empty() ? localeDefault : CheckedID(lang, 3, localeDefault);
  // Held negated for the switches to flip back; only 1 is on (what the racing line and the damage read),
  // and no stored number is negated itself (the lowest int has no negative).
  _lastTraj = store().getInt(kTraj, DefaultValues::DEFT_SETT_SHOW_TRAJ) == 1 ? -1 : 1;
  // Stored 1 is held as -1, and SwitchCarDist turns it into 1, which is on. Any other number is
  // held as 1 and ends as -1, off.
  _lastCarDist = store().getInt(kDist, DefaultValues::DEFT_SETT_SHOW_CAR_DIST) == 1 ? -1 : 1;
}

// Load holds the racing line and the car distance negated, so each load needs exactly one
// SwitchTraj and one SwitchCarDist after it.
void SettingsMenu::InitMain() {
  Load();
  const std::array<std::string, 3> ids{_lastGraphicsID, _lastFPSID, _lastControlsID};  // copies: the presses store ids
  for (const std::string& id : ids) {
    // Set anew for each id, since SwitchSettings clears it when it is done.
    _invokeButtons = true;
    SwitchSettings(id);
  }
  if (!_lastLanguage.empty()) {
    _invokeButtons = true;
    SwitchSettings(_lastLanguage);
  }
  SwitchShowFPS(_lastShowingFPS);
  SwitchRadio(_lastMyRadio);
  SwitchTraj();
  SwitchCarDist();
}

// Shows the toggle named by id as chosen and the others in its group as not, then remembers the
// id. In a replay it also presses the toggle's button; otherwise only the looks, the id and, for
// group 2, the slider rows change.
void SettingsMenu::SwitchSettings(const std::string& id) {
  if (_switchBlock) return;
  const bool pressing = _invokeButtons;
  if (pressing) _switchBlock = true;
  const bool digits = id.size() >= 2 && std::isdigit(static_cast<unsigned char>(id[0])) && std::isdigit(static_cast<unsigned char>(id[1]));
  if (!digits) engine::Log::warning("SettingsMenu: \"" + id + "\" is not a toggle id");
  // A bad id gives group -1, which no index matches, so the loop does nothing and the flags are
  // still cleared below.
  const int g = digits ? id[0] - '0' : -1, t = digits ? id[1] - '0' : -1;
  for (int gi = 0; gi < static_cast<int>(_toggleGroups.size()); ++gi) {
    if (gi != g) continue;  // the other groups keep their choice
    const auto& toggles = _toggleGroups[static_cast<std::size_t>(gi)].Toggles;
    for (int ti = 0; ti < static_cast<int>(toggles.size()); ++ti) {
      engine::GameObject* toggle = toggles[static_cast<std::size_t>(ti)].get();
      if (!toggle) continue;
      showLook(*toggle, ti == t);
      if (ti != t) continue;
      // The press runs the group's operation; its own SwitchSettings call returns at once.
      if (pressing)
        if (auto* button = toggle->getComponent<engine::Button>()) button->onClick().invoke();
      switch (g) {
        case 0: _lastGraphicsID = id; break;
        case 1: _lastFPSID = id; break;
        case 2:
          // The toggles of group 2 have to keep the order of VisibleSliders: id "21" shows the
          // slide-steering row, "22" the two accelerometer rows.
          if (PlayerControlsSettings* pcs = _pcs.get()) pcs->ShowSliders(static_cast<VisibleSliders>(t));
          _lastControlsID = id;
          break;
        case 3: _lastLanguage = id; break;
        default: break;
      }
    }
  }
  if (pressing) _invokeButtons = _switchBlock = false;
}

void SettingsMenu::SwitchGraphics(int level) {
  if (level >= 0 && level < engine::QualitySettings::count()) {
    if (QualityManager* quality = QualityManager::Instance.get()) quality->SetQuality(level);
    engine::QualitySettings::setLevel(level, true);
    setActive(_renderScale, level != 4);
    // Rounds to whole slider steps. A scale 2.9 steps above the base gives step 3, and
    // SetRenderScale applies and stores the scale of that step, not the one read.
    const float step = static_cast<float>(engine::math::roundToInt((GetDefaultRenderScale(level) - kRenderScaleBase) / kRenderScaleStep));
    SetRenderScale(level, step);
  } else {
    engine::Log::warning("SettingsMenu: no quality level " + std::to_string(level));
  }
  Save();
}

float SettingsMenu::GetDefaultRenderScale(int level) const {
  // A restore keeps the player's render scale; a press of a graphics toggle goes back to the level's own.
  if (_invokeButtons && store().hasKey(kRs)) {
    const float stored = store().getFloat(kRs, kNoRenderScale);
    if (std::isfinite(stored) && stored >= engine::QualitySettings::kMinRenderScale && stored <= engine::QualitySettings::kMaxRenderScale)
      return stored;
    // kNoRenderScale passes without a warning; another number outside the limits, or NaN, is
    // reported before the level's own scale is used.
    if (stored != kNoRenderScale) engine::Log::warning("SettingsMenu: stored \"setRs\" " + engine::text::toString(stored) + " is no render scale; the level's own is used");
  }
  // The captured scale comes first because SetRenderScale may since have changed the engine's
  // value for the level.
  if (defaultRenderScales_)
    if (const float* captured = engine::checkedAt(*defaultRenderScales_, level)) return *captured;
  return engine::QualitySettings::renderScale(level);
}

void SettingsMenu::SetRenderScale(int level, float step) {
  const float scale = step * kRenderScaleStep + kRenderScaleBase;
  engine::QualitySettings::setRenderScale(level, scale);
  if (engine::Slider* slider = _renderScaleSlider.get()) slider->setValueWithoutNotify(step);
  if (engine::Text* percent = _renderScalePercent.get()) percent->text = engine::text::format("{0}%", engine::math::roundToInt(scale * 100));
  store().setFloat(kRs, scale);
}

void SettingsMenu::SetRenderScaleViaSlider(float step) { SetRenderScale(engine::QualitySettings::level(), step); }

void SettingsMenu::SwitchFPS(int fps) {
  engine::QualitySettings::setTargetFrameRate(fps);
  Save();
}

void SettingsMenu::SwitchControls(int steerInputType) {
  // Set before the realiser is told, which may not exist; the choice then still stands in the
  // shared race data.
  TrackDataBus::Instance().Data.SteerInputType = static_cast<Tarvik::SteerInputType>(steerInputType);
  Save();
  if (SettingsRealiser* realiser = SettingsRealiser::Instance.get()) realiser->RealiseControls(steerInputType);
}

void SettingsMenu::SwitchLanguage(const std::string& locale) {
  if (auto table = engine::TextResources::load(std::string(LoadingScreenGameParams::kLocaleFolder) + locale)) {
    // The table goes in before the message, so whoever handles it finds the new texts.
    LocalizeUtils::load(std::string_view(*table), false);
    PlatformGlobals::SendMonoMessage("OnLocalize");
  } else {
    engine::Log::warning("SettingsMenu: no locale table \"" + locale + "\"; the current one stays");
  }
  Save();
}

void SettingsMenu::SwitchShowFPS(bool on) {
  _isShowingFPS = on;
  setActive(_showFpsToggle, on);
  Save();
}

// Unlike the overload with a value, which the replay uses, this flips the state and tells the
// realiser.
void SettingsMenu::SwitchShowFPS() {
  SwitchShowFPS(!_isShowingFPS);
  if (SettingsRealiser* realiser = SettingsRealiser::Instance.get()) realiser->RealiseFPS();
}

void SettingsMenu::SwitchRadio(bool on) {
  _isMyRadio = on;
  setActive(_showRadioToggle, on);
  Save();
  if (PlayRandomClip* music = PlayRandomClip::S.get()) music->RestartMusic(_isMyRadio);
}

void SettingsMenu::SwitchRadio() { SwitchRadio(!_isMyRadio); }

void SettingsMenu::SwitchTraj() {
  _lastTraj = -_lastTraj;
  setActive(_showTrajToggle, _lastTraj == 1);
  Save();
}

void SettingsMenu::SwitchCarDist() {
  _lastCarDist = -_lastCarDist;
  setActive(_showCarDistToggle, _lastCarDist == 1);
  Save();
}

// Each call writes all eight values, whichever one changed, so a setting not read beforehand would
// be overwritten.
void SettingsMenu::Save() {
  store().setString(kGraph, _lastGraphicsID);
  store().setString(kFPS, _lastFPSID);
  store().setString(kControls, _lastControlsID);
  store().setString(kLang, _lastLanguage);
  store().setInt(kShowFPS, _isShowingFPS ? 1 : 0);
  store().setInt(kRadio, _isMyRadio ? 1 : 0);
  store().setInt(kTraj, _lastTraj == 1 ? 1 : -1);
  store().setInt(kDist, _lastCarDist == 1 ? 1 : -1);
}

void SettingsMenu::SwitchToggle(int page) {
  // Choosing the open page again changes nothing; its button is disabled below as well.
  if (page == _lastIndex) return;
  for (int i = 0; i < static_cast<int>(_toggles.size()); ++i)
    if (engine::GameObject* tab = _toggles[static_cast<std::size_t>(i)].get()) {
      showLook(*tab, i == page);
      if (auto* button = tab->getComponent<engine::Button>()) button->setInteractable(i != page);
    }
  for (int i = 0; i < static_cast<int>(_windows.size()); ++i) setActive(_windows[static_cast<std::size_t>(i)], i == page);
  _lastIndex = page;
}

void SettingsMenu::ResetCurrentPageSettings(int page) {
  // One row per page; nullptr fills up the last row, which has three keys. The volume and steering
  // keys repeat the literals of the classes that store them.
  static const std::array<std::array<const char*, 4>, 4> kPageKeys{{
      {kGraph, kFPS, kShowFPS, kRs},
      {kControls, "accel_sens", "accel_deadzone", "slider_deadzone"},
      {"s_effects", "s_master", "s_music", kRadio},
      {kDist, kTraj, kLang, nullptr},
  }};
  const auto* keys = engine::checkedAt(kPageKeys, page);
  if (!keys) {
    engine::Log::warning("SettingsMenu: no settings page " + std::to_string(page));
    return;
  }
  for (const char* key : *keys)
    if (key) store().deleteKey(key);
  // Load finds the deleted keys missing and takes their defaults, while the other pages come back
  // as stored. The volumes and steering values aren't part of it, so their classes read the store
  // again below.
  InitMain();
  if (SettingSound* sound = _settingSound.get()) sound->Init();
  if (PlayerControlsSettings* pcs = _pcs.get()) pcs->Init();
}

void SettingsMenu::DeleteAccount() {
  MessageYesNoPanel* panel = MessageYesNoPanel::Instance.get();
  if (!panel) {
    engine::Log::warning("SettingsMenu: no confirmation dialog to delete the account");
    return;
  }
  // Nothing is deleted until the first callback runs; the second leaves all as it is.
  panel->Open(
      MessageYesNoPanel::MessageYesNoType::DeleteAccount,
      [] {
        engine::Time::setTimeScale(1);
        if (Session* session = Session::Instance.get()) session->DeleteAccount();
      },
      [] {});
}
