#pragma once
// The offer before a run of boosters for a rewarded ad, when the player is short of nitro or rewinds.
// (Watching, rejecting and the dialog's tween come with the booster HUD.)
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class BoosterAdPopup : public engine::Component {
 public:
  static constexpr const char* kRejectKey = "reject_booster_ad";

  engine::Ptr<engine::Text> _nitroAmount, _rewindAmount;
  template <class V>
  void fields(V& v) {
    v("_nitroAmount", _nitroAmount);
    v("_rewindAmount", _rewindAmount);
  }

  // Opens the offer when either booster count is below 5.
  void Init();
  void Open();
  void Close();
  // 1 after no rejection, 2 after one, 3 after two, 5 after three or more.
  static int OfferedAmount(int rejections);
  int BoosterAmount() const { return _boosterAmount; }

 private:
  int _boosterAmount = 0;
};
