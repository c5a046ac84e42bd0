#pragma once
// The booster hints of the tutorial run: two volumes on the tutorial track stop the game, swap the HUD
// for the tutorial HUD and highlight the nitro button, then the rewind button; pressing the highlighted
// button goes on and uses that booster. Every restart of the run arms both again. In any other run the
// manager removes itself.
#include <string>

#include "core/profile/InventoryTypes.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Collider;
class GameObject;
}  // namespace engine

class TutorialManager;

// A marker of the tutorial run's scene objects; it has no fields or operations of its own.
class TutorialHack : public engine::Component {};

// On each tutorial volume: the player's car entering it (layer "carBody") brings up its booster's hint.
class TutorialTrigger : public engine::Component {
 public:
  BoosterType _booster = BoosterType::Rewind;
  template <class V>
  void fields(V& v) {
    v("_booster", _booster);
  }

  void Init(TutorialManager* manager);
  TutorialManager* Manager() const { return _tm.get(); }

  void onTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ptr<TutorialManager> _tm;
};

class TutorialManager : public engine::Component {
 public:
  static constexpr const char* kTriggersTemplate = "prefabs/tutorial/TutorialTriggers";

  // Scene fields.
  std::string _triggersPref = kTriggersTemplate;  // child 0 the nitro volume, child 1 the rewind volume
  engine::Ptr<engine::GameObject> _nitroBtn, _rewindBtn;   // the highlighted boosters of the tutorial HUD
  engine::Ptr<engine::Button> _nitroTutBtn, _rewindTutBtn;  // the buttons that go on
  engine::Ptr<engine::GameObject> _blackout;
  engine::Ptr<engine::GameObject> _nitroDesc, _rewindDesc;
  engine::Ptr<engine::GameObject> _HUD, _tutHUD;

  // Time frozen, the tutorial HUD with the booster's button and description.
  void ShowTutorial(BoosterType booster);
  // Time running again, the run's HUD back.
  void Continue();
  // The booster's volume switched off.
  void DeleteTrigger(BoosterType booster);
  // Before every attempt (the start countdown): both volumes armed again, the hints hidden.
  void Reset();

  engine::GameObject* NitroTrigger() const { return _nitroTrigger.get(); }
  engine::GameObject* RewindTrigger() const { return _rewindTrigger.get(); }

  void awake() override;

 private:
  engine::Ptr<engine::GameObject> _nitroTrigger, _rewindTrigger;
};
