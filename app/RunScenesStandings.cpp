// The run HUD's standings and split panel, built into "ManagerScene" (RunScenes.cpp calls it).
#include "app/Scenes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/render/Material.h"
#include "race/ghosts/Trajectory.h"
#include "race/records/CheckpointRecord.h"
#include "race/screens/RaceScoreController.h"
#include "race/screens/ResultRows.h"
#include "race/screens/StartScreen.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "core/localization/UILocalize.h"

using engine::GameObject;

namespace Scenes {

namespace {
engine::Text& label(GameObject& parent, const char* name, const char* key = nullptr) {
  GameObject& go = GameObject::createChild(parent, name);
  auto& text = go.addComponent<engine::Text>();
  if (key) go.addComponent<UILocalize>().key = key;
  return text;
}
engine::Button& button(GameObject& parent, const char* name) {
  GameObject& go = GameObject::createChild(parent, name);
  go.addComponent<engine::Image>();
  return go.addComponent<engine::Button>();
}
}  // namespace

void BuildStandingsWidgets(GameObject& hud) {
  ResultRows::RegisterTemplates();
  // The split panel: the time since the start and the delta on its badge; hidden by scale 0.
  auto& splits = GameObject::createChild(hud, "Splits");
  auto& record = splits.addComponent<CheckpointRecord>();
  record._parentContainer = &splits.transform();
  record._curTimeFromStart = &GameObject::createChild(splits, "TimeFromStart").addComponent<engine::Text>("00:00:00");
  auto& badge = GameObject::createChild(splits, "DeltaBackground");
  badge.addComponent<engine::Image>();
  record._delteBackground = &badge;
  record._delta = &GameObject::createChild(badge, "Delta").addComponent<engine::Text>();
  splits.transform().setLocalScale({0, 0, 0});
  // The standings: one row per run, 45 units apart, made from the row template at every countdown.
  GameObject::createChild(hud, "Standings").addComponent<RaceScoreController>()._entryPrefab = ResultRows::kHUDPlayerItem;
  // The racing line of career and fast-race runs: tube pieces of 20 points, in the scene beside the HUD.
  auto& line = GameObject::create("Trajectory").addComponent<Trajectory>();
  line._pointsPerSpline = 20;
  line._mat = engine::Material::create("Standard", "RacingLine");
  line._mat->setColor({0.2f, 0.85f, 1.0f, 0.6f});
}

StartScreen& BuildStartScreenWidgets(GameObject& ui) {
  auto& go = GameObject::createChild(ui, "StartScreen");
  auto& screen = go.addComponent<StartScreen>();
  // The press-to-start prompt of career and editor runs: the mode label, the control hints (one per
  // steering type) and the prompt's animation.
  auto& prompt = GameObject::createChild(go, "PressToStart");
  screen._pressToStart = &prompt;
  screen._startRaceBtn = &button(prompt, "StartRaceButton");
  auto& raceLabel = GameObject::createChild(prompt, "RaceLabel");
  label(raceLabel, "Text", "racing_info");
  auto& driftLabel = GameObject::createChild(prompt, "DriftLabel");
  label(driftLabel, "Text", "drift_info");
  raceLabel.setActive(false);
  driftLabel.setActive(false);
  screen._defRaceLabel = &raceLabel;
  screen._defDriftLabel = &driftLabel;
  auto& controls = GameObject::createChild(prompt, "Controls");
  for (const char* name : {"Classic", "Slider", "Accelerometer"}) {
    auto& hint = GameObject::createChild(controls, name);
    hint.addComponent<engine::Image>();
    hint.setActive(false);
    screen._controlMaps.emplace_back(&hint);
  }
  controls.setActive(false);
  screen._controlGO = &controls;
  // The prompt's pulse: "Start" as it opens, "End" at the press.
  auto pulse = engine::AnimatorController::create("PressToStart");
  pulse->addState("Hidden", engine::AnimationClip::create("Hidden", 0.1f));
  pulse->addState("Pulse", engine::AnimationClip::create("Pulse", 1.0f, true));
  pulse->addState("Out", engine::AnimationClip::create("Out", 0.25f));
  pulse->addTrigger("Start");
  pulse->addTrigger("End");
  pulse->addTransition({"", "Pulse", {{engine::AnimatorCondition::Kind::Trigger, "Start"}}});
  pulse->addTransition({"", "Out", {{engine::AnimatorCondition::Kind::Trigger, "End"}}});
  GameObject::createChild(prompt, "Pulse").addComponent<engine::Animator>().setController(pulse);
  // The panel of fast races and shared tracks: the picture, names, badges and the opponents.
  auto& menu = GameObject::createChild(go, "StartMenu");
  screen._startMenu = &menu;
  screen._playBtn = &button(menu, "PlayButton");
  screen._cupName = &label(menu, "CupName");
  screen._trackName = &label(menu, "TrackName");
  screen._modeLabel = &label(menu, "ModeLabel");
  auto& frame = GameObject::createChild(menu, "PictureFrame");
  auto& picture = GameObject::createChild(frame, "Picture");
  auto& pictureRect = picture.addComponent<engine::RectTransform>();
  pictureRect.sizeDelta = {320, 180};
  screen._icon = &picture.addComponent<engine::RawImage>();
  auto& typeBadge = GameObject::createChild(menu, "TrackType");
  screen._trackTypeColors = {&typeBadge.addComponent<engine::Image>()};
  screen._trackTypeIcon = &GameObject::createChild(typeBadge, "Icon").addComponent<engine::Image>();
  auto& classBadge = GameObject::createChild(menu, "TrackClass");
  screen._levelClassColors = {&classBadge.addComponent<engine::Image>()};
  screen._trackClassText = &label(classBadge, "Letter");
  auto& items = GameObject::createChild(menu, "Opponents");
  items.addComponent<engine::RectTransform>();
  screen._itemsContainer = &items;
  screen._playerItem = ResultRows::kPlayerFinishItem;
  menu.setActive(false);
  prompt.setActive(false);
  return screen;
}

}  // namespace Scenes
