/*
 * Runs the tutorial's booster hints, from the car entering a volume to the press that uses the
 * booster. A volume's trigger calls ShowTutorial, which freezes time and swaps the HUDs, then
 * DeleteTrigger, so the hint does not come up twice in one attempt. The button's handler calls
 * Continue to undo the freeze before it starts the booster. Reset arms the volumes for the next
 * attempt but leaves the time scale and the HUDs alone.
 */
#include "race/screens/TutorialManager.h"

#include "engine/base/Log.h"
#include "engine/camera/CameraBrain.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "progression/Tutorial.h"
#include "race/run/CheckpointRestarter.h"
#include "vehicle/GameLayers.h"
#include "vehicle/run/Nitro.h"
#include "vehicle/run/PlayerSetup.h"

namespace {
bool TutorialRunning() {
  Tutorial* tutorial = Tutorial::Instance.get();
  return tutorial && tutorial->TutorialActive;
}

void Show(const engine::Ptr<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->setActive(shown);
}

// Shown and drawn over its siblings.
void ShowOnTop(const engine::Ptr<engine::GameObject>& go) {
  if (engine::GameObject* o = go.get()) {
    o->setActive(true);
    o->transform().setAsLastSibling();
  }
}

void CameraIgnoresTimeScale(bool ignore) {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  if (engine::CameraBrain* brain = setup ? setup->GetBrain() : nullptr) brain->ignoreTimeScale = ignore;
}
}  // namespace

void TutorialTrigger::Init(TutorialManager* manager) { _tm = manager; }

void TutorialTrigger::onTriggerEnter(engine::Collider& other) {
  // Switching the volume off below makes the activeInHierarchy test fail for a second entry in the
  // same step. Colliders on other layers are ignored.
  TutorialManager* manager = _tm.get();
  // The car's body and its checkpoint trigger may enter in one step: the first takes the hint.
  if (!manager || other.gameObject().layer() != GameLayers::CarBody || !gameObject().activeInHierarchy()) return;
  manager->ShowTutorial(_booster);
  manager->DeleteTrigger(_booster);
}

void TutorialManager::awake() {
  if (!TutorialRunning()) {
    engine::GameObject::destroy(&gameObject());
    return;
  }
  engine::GameObject* triggers = engine::Templates::instantiate(_triggersPref);
  engine::Transform* root = triggers ? &triggers->transform() : nullptr;
  // With fewer than two children the volume pointers stay null. The buttons are still wired, and
  // Show skips null objects, so later calls do no harm to them.
  if (!root || root->childCount() < 2) {
    engine::Log::error("TutorialManager: the template \"" + _triggersPref + "\" has no two volumes; no hints");
  } else {
    _nitroTrigger = &root->children()[0]->gameObject();
    _rewindTrigger = &root->children()[1]->gameObject();
    for (engine::GameObject* volume : {_nitroTrigger.get(), _rewindTrigger.get()})
      if (auto* trigger = volume->getComponent<TutorialTrigger>()) trigger->Init(this);
  }
  // The handlers hold an engine::Ptr and look it up at the press, instead of relying on a raw
  // this.
  engine::Ptr<TutorialManager> self = this;
  if (engine::Button* b = _nitroTutBtn.get())
    b->onClick().subscribe(*this, [self] {
      // Time has to run again before the booster starts, so Continue comes first.
      if (TutorialManager* m = self.get()) m->Continue();
      PlayerSetup* setup = PlayerSetup::Instance.get();
      if (Nitro* nitro = setup ? setup->Nitro.get() : nullptr) nitro->UseNitro();
    });
  if (engine::Button* b = _rewindTutBtn.get())
    b->onClick().subscribe(*this, [self] {
      if (TutorialManager* m = self.get()) m->Continue();
      if (CheckpointRestarter* rewind = CheckpointRestarter::Instance.get()) rewind->RestartFromCheckpoint(false);
    });
}

void TutorialManager::ShowTutorial(BoosterType booster) {
  engine::Time::setTimeScale(0);
  Show(_HUD, false);
  Show(_tutHUD, true);
  // While frozen, the camera follows the time scale and stops with the game; Continue lets it
  // ignore the scale again.
  CameraIgnoresTimeScale(false);
  // The order sets the layers: the blackout goes last among its siblings, then the button goes
  // after it. Under a common parent the button is drawn over the blackout.
  ShowOnTop(_blackout);
  switch (booster) {
    case BoosterType::Nitro:
      Show(_nitroDesc, true);
      ShowOnTop(_nitroBtn);
      break;
    case BoosterType::Rewind:
      Show(_rewindDesc, true);
      ShowOnTop(_rewindBtn);
      break;
    default:
      break;
  }
}

void TutorialManager::Continue() {
  engine::Time::setTimeScale(1);
  Show(_HUD, true);
  Show(_tutHUD, false);
  CameraIgnoresTimeScale(true);
  Show(_blackout, false);
  Show(_nitroDesc, false);
  Show(_rewindDesc, false);
}

void TutorialManager::DeleteTrigger(BoosterType booster) {
  switch (booster) {
    case BoosterType::Rewind:
      Show(_rewindTrigger, false);
      break;
    case BoosterType::Nitro:
      Show(_nitroTrigger, false);
      break;
    default:
      break;
  }
}

void TutorialManager::Reset() {
  if (!TutorialRunning()) return;
  // Continue leaves the highlighted button active, so it is switched off here.
  Show(_nitroBtn, false);
  Show(_rewindBtn, false);
  Show(_nitroTrigger, true);
  Show(_rewindTrigger, true);
  Show(_nitroDesc, false);
  Show(_rewindDesc, false);
}
