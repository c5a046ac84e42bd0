#pragma once
// The offer before a run of boosters for a rewarded ad, when the player is short of nitro or rewinds.
// Rejections in a row raise the amount offered; a watched ad resets them.
#include "core/profile/PlayerInventory.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class BoosterAdPopup : public engine::Component {
 public:
  static constexpr const char* kRejectKey = "reject_booster_ad";
  static constexpr const char* kPlacement = "startScreen";
  static constexpr float kOpenSeconds = 0.14f;

  engine::Transform* _dialog = nullptr;
  engine::Ptr<engine::GameObject> _noThanks;
  engine::Ptr<engine::Text> _nitroAmount, _rewindAmount;
  float _rejectBtnAwait = 2;  // seconds of real time before the reject button shows
  template <class V>
  void fields(V& v) {
    v("_nitroAmount", _nitroAmount);
    v("_rewindAmount", _rewindAmount);
    v("_rejectBtnAwait", _rejectBtnAwait);
  }

  // Opens the offer when either booster count is below 5.
  void Init();
  void Open();
  // The reject button: one more rejection stored, then closed.
  void Reject();
  void Close();
  // The watch button: the rewarded ad, and the boosters when it was watched.
  void WatchAD();
  void OnWatched();
  // The amount to one booster only (for scene controls).
  void GiveBoosters(BoosterType type);

  // 1 after no rejection, 2 after one, 3 after two, 5 after three or more.
  static int OfferedAmount(int rejections);
  int BoosterAmount() const { return _boosterAmount; }

 private:
  static engine::Routine ShowRejectButton(BoosterAdPopup* self);
  int _boosterAmount = 0;
  engine::RoutineHandle _ntCor;
  engine::Tween _openTween;
};
