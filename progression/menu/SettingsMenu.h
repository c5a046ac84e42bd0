#pragma once
// The settings window, in the menu and in the run's pause menu: keeps the player's choices in the stored
// settings, restores them once per window (pressing the chosen toggles' buttons) and applies them:
// graphics quality and render scale, frame rate, steering, language, frame counter, own music, racing
// line and car damage. The volumes are `SettingSound`'s, the steering sliders `PlayerControlsSettings`'.
//
// A toggle id is two digits: the group, then the toggle's index in it. Group 0 graphics (one toggle per
// quality level), 1 frame rate, 2 steering (`SteerInputType`), 3 language (en, ru, es, fr, pt). Each
// toggle object shows child 0 while chosen and child 1 while not, and carries a button whose listeners
// (scene data) call `SwitchSettings(its id)` and then its group's operation.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"

class PlayerControlsSettings;
class SettingSound;
enum class LocaleEnum;

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

struct ToggleGroup {
  std::vector<engine::Ptr<engine::GameObject>> Toggles;
};

class SettingsMenu : public engine::Component, public IMenuInitializie {
 public:
  static constexpr int kQualityLevels = 5;
  static constexpr int kAccelerometerToggle = 2;  // of the steering group
  static constexpr float kRenderScaleBase = 0.5f, kRenderScaleStep = 0.1f;
  static constexpr float kNoRenderScale = -1.0f;  // "setRs" while none was chosen

  std::vector<ToggleGroup> _toggleGroups;
  engine::Ptr<engine::GameObject> _showFpsToggle, _showRadioToggle;  // check marks
  engine::Ptr<engine::GameObject> _showCarDistToggle, _showTrajToggle;
  engine::Ptr<SettingSound> _settingSound;
  engine::Ptr<engine::GameObject> _renderScale;  // the render-scale widget
  engine::Ptr<engine::Text> _renderScalePercent;
  engine::Ptr<engine::Slider> _renderScaleSlider;  // steps of 0.1 above 0.5
  std::vector<engine::Ptr<engine::GameObject>> _toggles;  // the page tabs
  std::vector<engine::Ptr<engine::GameObject>> _windows;  // the window's pages, tab for tab

  void Init(engine::Component& sender) override;
  void InitMain();
  void Load();
  void Save();

  void SwitchSettings(const std::string& id);
  void SwitchGraphics(int level);
  void SwitchFPS(int fps);
  void SwitchControls(int steerInputType);
  void SwitchLanguage(const std::string& locale);
  void SwitchShowFPS(bool on);
  void SwitchShowFPS();
  void SwitchRadio(bool on);
  void SwitchRadio();
  void SwitchTraj();
  void SwitchCarDist();
  void SetRenderScale(int qualityLevel, float step);
  void SetRenderScaleViaSlider(float step);
  float GetDefaultRenderScale(int qualityLevel) const;
  void SwitchToggle(int page);
  void ResetCurrentPageSettings(int page);
  void DeleteAccount();

  // The language toggle id of a start-up locale: "30".."34", empty for any other.
  static std::string LanguageIdOf(LocaleEnum locale);
  // The render scale each quality level had before the game changed any, captured by the first Init
  // of the process; nothing before it.
  static const std::optional<std::array<float, kQualityLevels>>& DefaultRenderScales() { return defaultRenderScales_; }
  static void ForgetDefaultRenderScales() { defaultRenderScales_.reset(); }  // a fresh process, for tests

  bool Inited() const { return _inited; }
  engine::Component* Sender() const { return _sender.get(); }
  int ShownPage() const { return _lastIndex; }
  const std::string& GraphicsID() const { return _lastGraphicsID; }
  const std::string& FPSID() const { return _lastFPSID; }
  const std::string& ControlsID() const { return _lastControlsID; }
  const std::string& LanguageID() const { return _lastLanguage; }
  bool ShowingFPS() const { return _isShowingFPS; }
  bool MyRadio() const { return _isMyRadio; }
  int Traj() const { return _lastTraj; }
  int CarDist() const { return _lastCarDist; }

 private:
  // A stored toggle id of group `group`, or `fallback` (with a warning) when it names no toggle of it.
  std::string CheckedID(std::string id, int group, std::string_view fallback) const;

  static inline std::optional<std::array<float, kQualityLevels>> defaultRenderScales_;

  bool _isShowingFPS = false, _lastShowingFPS = false;
  bool _isMyRadio = false, _lastMyRadio = false;
  std::string _lastGraphicsID, _lastFPSID, _lastControlsID, _lastLanguage;
  int _lastTraj = -1, _lastCarDist = -1;  // held negated until the switches flip them back
  bool _invokeButtons = false;  // restoring: the next SwitchSettings presses the chosen toggle's button
  bool _switchBlock = false;    // the press's own SwitchSettings call returns at once
  bool _inited = false;
  int _lastIndex = -1;  // the page shown
  engine::Ptr<PlayerControlsSettings> _pcs;
  engine::Ptr<engine::Component> _sender;
};
