// The rewind's part of "ManagerScene": the frozen countdown's label, the blackout and the touch block
// over the whole screen, the hint of the rewinds left, and the rewind button's glow and restart block;
// the rewind takes the pause menu's no-checkpoints panel, so it is built after BuildPauseAndHints.
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progression/fuel/NoCheckpointsPanel.h"
#include "race/run/CheckpointRestarter.h"

using engine::GameObject;

namespace Scenes {

namespace {

GameObject& fullScreen(GameObject& parent, const char* name, engine::Color colour) {
  GameObject& go = GameObject::createChild(parent, name);
  auto& rect = go.addComponent<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  go.addComponent<engine::Image>().color = colour;
  return go;
}

}  // namespace

void BuildRewindScreen(GameObject& ui, GameObject& hud, CheckpointRestarter& rewind) {
  GameObject& screen = GameObject::createChild(ui, "Rewind");
  // Drawn over the HUD, in this order: blackout, touch block, countdown, hint.
  GameObject& blackout = fullScreen(screen, "Blackout", {0, 0, 0, 0});
  rewind._blackout = blackout.getComponent<engine::Image>();
  rewind._blackout->raycastTarget = false;  // always there, see-through: the block stops the touches
  GameObject& block = fullScreen(screen, "Block", {0, 0, 0, 0});
  rewind._block = block.getComponent<engine::Image>();
  block.setActive(false);
  GameObject& countdown = GameObject::createChild(screen, "Countdown");
  GameObject& label = GameObject::createChild(countdown, "Label");
  auto& text = label.addComponent<engine::Text>("3");
  text.fontSize = 120;
  text.raycastTarget = false;
  rewind._chpTimerText = &text;
  label.setActive(false);
  GameObject& hint = GameObject::createChild(screen, "CheckpointsLeft");
  rewind._cpntsLeftObject = &hint;
  rewind._cpntsLeftText = &GameObject::createChild(hint, "Text").addComponent<engine::Text>();
  rewind._cpntsLeftText->raycastTarget = false;
  hint.setActive(false);

  GameObject& glow = GameObject::createChild(hud, "RewindGlow");
  auto controller = engine::AnimatorController::create("RewindGlow");
  controller->addState("Idle", engine::AnimationClip::create("Idle", 0));
  controller->addState("Glow", engine::AnimationClip::create("Glow", 0.6f));
  controller->addTrigger("Glow");
  controller->addTransition({"", "Glow", {{engine::AnimatorCondition::Kind::Trigger, "Glow"}}});
  controller->addTransition({"Glow", "Idle", {}, 1.0f});
  auto& animator = glow.addComponent<engine::Animator>();
  animator.setController(controller);
  rewind._glowAm = &animator;
  glow.setActive(false);
  // The fast races' way out of a rewind without boosters (the pause menu's builder makes it first).
  if (engine::Transform* panel = ui.transform().find("NoCheckpointsPanel"))
    rewind._ncPanel = panel->gameObject().getComponent<NoCheckpointsPanel>();
  GameObject& restartBlock = GameObject::createChild(hud, "RestartBlock");
  rewind._restartBlock = &restartBlock;
  restartBlock.setActive(false);
}

}  // namespace Scenes
