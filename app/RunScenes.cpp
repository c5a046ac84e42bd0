// The run scenes: a biome scene ("Track_day", "Track_night") carries the track loader and the biome's
// light; "ManagerScene", added on top, holds the run systems, the HUD and the run screens. The car set-up
// and the start timer wait disabled until the track loader has built the level.
#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "core/diagnostics/Diagnostics.h"
#include "core/services/Sharing.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/render/Effects.h"
#include "engine/render/Quality.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/menu/QualityManager.h"
#include "progression/menu/SettingsRealiser.h"
#include "race/ghosts/ShadowsSpawner.h"
#include "race/records/CheckpointRecord.h"
#include "race/run/CarStartTimer.h"
#include "race/run/CheckpointRestarter.h"
#include "race/run/CustomTrackLoader.h"
#include "race/run/TimerDisplays.h"
#include "race/run/TrackNameDisplayer.h"
#include "race/run/TrackTimer.h"
#include "race/screens/FinishScreen.h"
#include "race/screens/RaceScoreController.h"
#include "race/screens/StartScreen.h"
#include "race/screens/TutorialManager.h"
#include "engine/camera/Impulse.h"
#include "vehicle/camera/CameraOffsets.h"
#include "vehicle/camera/CameraSwitch.h"
#include "vehicle/camera/PlayerCameraRotation.h"
#include "vehicle/camera/SteeringSlider.h"
#include "core/localization/UILocalize.h"
#include "vehicle/camera/SteeringSlider.h"
#include "vehicle/run/BoosterAdPopup.h"
#include "vehicle/run/ConsumableIcon.h"
#include "vehicle/run/Nitro.h"
#include "vehicle/run/WarningMessage.h"
#include "vehicle/run/PlayerSetup.h"

using engine::GameObject;

namespace Scenes {

void BuildRewindScreen(GameObject& ui, GameObject& hud, CheckpointRestarter& rewind);  // RunScenesRewind.cpp

namespace {
using widgets::child;
using widgets::label;

engine::Button& button(GameObject& parent, const char* name) {
  GameObject& go = child(parent, name);
  go.addComponent<engine::Image>();
  return go.addComponent<engine::Button>();
}

// A booster's count and countdown: idle and running layers, the count, the timer and its fill.
ConsumableIcon& boosterIcon(GameObject& parent, const char* name, BoosterType type) {
  GameObject& go = child(parent, name);
  auto& icon = go.addComponent<ConsumableIcon>();
  icon.consumableType = type;
  icon.passiveLayer = &child(go, "Passive");
  auto& active = child(go, "Active");
  icon.activeLayer = &active;
  icon.fillImage = &child(active, "Fill").addComponent<engine::Image>();
  icon.timerText = &label(active, "Timer", "0");
  icon.amountText = &label(icon.passiveLayer.get() ? *icon.passiveLayer : go, "Amount");
  active.setActive(false);
  return icon;
}

void buildBiome(const engine::Color& sunColor, float sunIntensity, const char* volumeProfile) {
  GameObject::create("TrackLoader").addComponent<CustomTrackLoader>();
  BuildQualityVolume(volumeProfile);
  auto& sun = GameObject::create("Sun");
  sun.transform().setRotation(engine::Quaternion::euler(50, -30, 0));
  auto& light = sun.addComponent<engine::Light>();
  light.type = engine::LightType::Directional;
  light.color = sunColor;
  light.intensity = sunIntensity;
}
}  // namespace

void BuildQualityVolume(const char* profileName) {
  auto& volume = GameObject::create("PostProcessVolume");
  volume.addComponent<engine::PostProcessVolume>().profileName = profileName;
  GameObject::create("QualitySettingsController").addComponent<QualitySettingsController>()._volume = &volume;
}

void BuildTrackDayScene(engine::Scene&) { buildBiome({1.0f, 0.96f, 0.88f, 1}, 1.1f, "TrackDay"); }

void BuildTrackNightScene(engine::Scene&) { buildBiome({0.55f, 0.62f, 0.85f, 1}, 0.35f, "TrackNight"); }

void BuildManagerScene(engine::Scene&) {
  // Before the pause menu, whose settings window restores the graphics level (and so the culling) at once.
  auto& runSettings = GameObject::create("RunSettings");
  runSettings.addComponent<SettingsRealiser>();
  auto& quality = runSettings.addComponent<QualityManager>();

  auto& ui = GameObject::create(kRunCanvas);
  ui.addComponent<engine::Canvas>().sortingOrder = 10;
  ui.addComponent<engine::GraphicRaycaster>();

  // The driving HUD.
  auto& hud = child(ui, "HUD");
  auto& speed = label(hud, "Speed", "0");
  auto& left = button(hud, "SteerLeft");
  auto& right = button(hud, "SteerRight");
  auto& sliderObject = child(hud, "SteeringSlider");
  auto& slider = sliderObject.addComponent<engine::Slider>();
  slider.setRange(-1, 1);
  sliderObject.addComponent<SteeringSlider>();
  auto& brake = button(hud, "Brake").gameObject().addComponent<engine::RectTransform>();
  auto& raceTime = child(hud, "RaceTime");
  raceTime.addComponent<TimerDisplayer>()._timerText = &raceTime.addComponent<engine::Text>("00:00:00");
  auto& driftTime = child(hud, "DriftTime");
  driftTime.addComponent<TimerDisplayer>()._timerText = &driftTime.addComponent<engine::Text>("00:00:00");
  raceTime.setActive(false);
  driftTime.setActive(false);
  auto& arena = child(hud, "ArenaTimer");
  arena.addComponent<ArenaTimer>()._timer = &arena.addComponent<engine::Text>("00:00:00");
  auto& names = child(hud, "TrackNames").addComponent<TrackNameDisplayer>();
  names._levelNameText = &label(names.gameObject(), "Track");
  names._levelListNameText = &label(names.gameObject(), "List");
  BuildStandingsWidgets(hud);
  // The frame counter the settings switch: a back and the number.
  auto& fpsGo = child(hud, "FPS");
  fpsGo.addComponent<engine::RectTransform>();
  child(fpsGo, "Back").addComponent<engine::Image>().color = {0, 0, 0, 0.4f};
  fpsGo.addComponent<FPSDisplayer>()._fpsText = &label(fpsGo, "Text", "0");
  auto& rewindCount = child(hud, "RewindCount");
  rewindCount.setActive(false);
  // The boosters: the nitro button and its icon, the rewind icon; the gas button that ends the look-around.
  auto& nitroButton = button(hud, "NitroButton");
  ConsumableIcon& nitroIcon = boosterIcon(hud, "NitroIcon", BoosterType::Nitro);
  boosterIcon(hud, "RewindIcon", BoosterType::Rewind);
  auto& gas = button(hud, "GasButton").gameObject().addComponent<ButtonClicked>();
  gas.SwitchOffRotation = true;
  // The one-second warning of a used-up booster, a body per kind.
  auto& warningGo = child(hud, "Warning");
  auto& warning = warningGo.addComponent<WarningMessage>();
  warning.warningMessageText = &label(warningGo, "Text");
  warning.MessageBodies = {{WarningMessageType::NoRewind, "warning_no_rewind"}, {WarningMessageType::NoNitro, "warning_no_nitro"}};
  warningGo.setActive(false);
  // The booster offer before a run.
  auto& offerGo = child(ui, "BoosterOffer");
  auto& offer = offerGo.addComponent<BoosterAdPopup>();
  auto& dialog = child(offerGo, "Dialog");
  offer._dialog = &dialog.transform();
  label(dialog, "Title").gameObject().addComponent<UILocalize>().key = "booster_offer_title";
  offer._nitroAmount = &label(dialog, "NitroAmount");
  offer._rewindAmount = &label(dialog, "RewindAmount");
  engine::Ptr<BoosterAdPopup> toOffer = &offer;
  button(dialog, "WatchButton").onClick().subscribe(offer, [toOffer] {
    if (auto* o = toOffer.get()) o->WatchAD();
  });
  auto& reject = button(dialog, "NoThanksButton");
  label(reject.gameObject(), "Label").gameObject().addComponent<UILocalize>().key = "booster_offer_reject";
  reject.onClick().subscribe(offer, [toOffer] {
    if (auto* o = toOffer.get()) o->Reject();
  });
  offer._noThanks = &reject.gameObject();
  offerGo.setActive(false);

  // The start screen: the press-to-start prompt, or the panel of a fast race or a shared track.
  StartScreen& startScreen = BuildStartScreenWidgets(ui);
  auto& startScreenGo = startScreen.gameObject();
  auto& startBlur = child(startScreenGo, "Blur").addComponent<engine::BackgroundBlur>();
  startBlur.setEnabled(false);

  BuildFinishScreen(ui);

  TutorialManager* hints = BuildPauseAndHints(ui, hud);

  auto& systems = GameObject::create("RunSystems");
  auto& clock = systems.addComponent<TrackTimer>();
  clock._raceTime = &raceTime;
  clock._driftTime = &driftTime;
  auto& rewind = systems.addComponent<CheckpointRestarter>();
  rewind._restartCount = &rewindCount;
  BuildRewindScreen(ui, hud, rewind);
  systems.addComponent<ShadowsSpawner>();

  auto& camera = GameObject::create("MainCamera");
  quality._perLayerCulling = &camera.addComponent<engine::Camera>();
  auto& brain = camera.addComponent<engine::CameraBrain>();

  // Enabled by the track loader once the level stands: first the car set-up, then the start timer.
  auto& setupGo = GameObject::create(kPlayerSetup);
  auto& setup = setupGo.addComponent<PlayerSetup>();
  setup._speedText = &speed;
  setup._steeringButtons = {&left.gameObject(), &right.gameObject()};
  setup._steeringSlider = &slider;
  setup._brakesButton = &brake;
  setup._brain = &brain;
  auto& nitro = setupGo.addComponent<Nitro>();
  setup.Nitro = &nitro;
  nitro._nitroButton = &nitroButton;
  nitro._nitroIcon = &nitroIcon;
  engine::Ptr<Nitro> toNitro = &nitro;
  nitroButton.onClick().subscribe(nitro, [toNitro] {
    if (auto* n = toNitro.get()) n->UseNitro();
  });
  setup.WM = &warning;
  setup._adPopup = &offer;
  // The camera impulses: the crash source at child 0, the landing source at child 1.
  auto& impulses = child(setupGo, "Impulses");
  child(impulses, "CrashImpulse").addComponent<engine::ImpulseSource>();
  child(impulses, "LandImpulse").addComponent<engine::ImpulseSource>();
  setup._impulsesParent = &impulses.transform();
  // The race cameras by index, as the look-around expects them: 0 start, 1 free, 2 look-around, 3 locked,
  // 4 drift; the camera switch tells them apart by name. The chase cameras shake with speed.
  auto& cameras = child(setupGo, "Cameras");
  setup._camerasParent = &cameras.transform();
  for (const char* name : {"VCAM.CAM_START", "VCAM.CAM_FREE", "VCAM.CAM_LOOK", "VCAM.CAM_LOCKED", "VCAM.CAM_DRIFT"}) {
    auto& camGo = child(cameras, name);
    auto& cam = camGo.addComponent<engine::VirtualCamera>();
    cam.setPriority(0);
    camGo.addComponent<engine::ImpulseListener>();
    const std::string_view n = name;
    if (n != "VCAM.CAM_START" && n != "VCAM.CAM_LOOK") camGo.addComponent<engine::CameraNoise>();
    if (n == "VCAM.CAM_FREE") {
      camGo.addComponent<engine::CameraOffset>();
      auto& tilt = camGo.addComponent<CameraTiltController>();
      tilt._offsetCurve = engine::Curve::linear(-0.5f, -0.6f, 0.5f, 0.6f);  // pitch (forward · up) to metres
      camGo.addComponent<CameraSpeedDumping>()._curve = engine::Curve::linear(0, 0, 60, -1.5f);
    }
  }
  cameras.addComponent<CameraSwitch>();
  cameras.addComponent<PlayerCameraRotation>();
  setupGo.setActive(false);

  auto& timerGo = GameObject::create(kCarStartTimer);
  auto& timer = timerGo.addComponent<CarStartTimer>();
  timer._startAudio = &timerGo.addComponent<engine::AudioSource>();
  timer._speed = &speed.gameObject();
  timer._startScreen = &startScreen;
  timer._blur = &startBlur;
  timer._tm = hints;
  timerGo.setActive(false);
}

}  // namespace Scenes
