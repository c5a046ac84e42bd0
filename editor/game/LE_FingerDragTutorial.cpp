/*
 * Shows an animated finger hint when a level has finished loading and holds no objects. start
 * launches a routine that waits, checks the level once and then turns the hint on; StopAnimation
 * turns it off again.
 */
#include "editor/game/LE_FingerDragTutorial.h"

#include "editor/kit/LE_Object.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"

engine::Ptr<LE_FingerDragTutorial> LE_FingerDragTutorial::Instance;

namespace {
engine::Routine showWhenEmpty(engine::Ptr<LE_FingerDragTutorial> self) {
  co_await engine::waitSeconds(0.1f);
  co_await engine::waitUntil([] { return LE_ExtensionInterface::FileSelectionInstance().ObjectsLoaded; });
  // The component may have been destroyed during the waits, so the handle is resolved only now.
  LE_FingerDragTutorial* hint = self.get();
  if (!hint) co_return;
  // An object already marked for destruction can still be found, so it does not count as content.
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>())
    if (!o->gameObject().destroyPending()) co_return;
  if (engine::GameObject* finger = hint->_finger.get()) finger->setActive(true);
  hint->_animationPlaying = true;
  hint->_am = hint->getComponent<engine::Animator>();
  if (engine::Animator* am = hint->_am.get()) am->setTrigger("Play");
}
}  // namespace

void LE_FingerDragTutorial::awake() { Instance = this; }

void LE_FingerDragTutorial::start() { startRoutine(showWhenEmpty(this), "finger hint"); }

void LE_FingerDragTutorial::onDestroy() {
  if (Instance.raw() == this) Instance.reset();
}

void LE_FingerDragTutorial::StopAnimation() {
  // Calls made while no hint is playing, repeated ones included, change nothing.
  if (!_animationPlaying) return;
  _animationPlaying = false;
  if (engine::GameObject* finger = _finger.get()) finger->setActive(false);
  if (engine::Animator* am = _am.get()) am->setEnabled(false);
}
