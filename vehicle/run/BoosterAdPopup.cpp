/*
 * Offers nitro and rewind boosters in exchange for a rewarded ad. Opening reads the stored
 * rejection count, fixes the amount, shows it on both labels and starts a timed reveal of the
 * reject button. Rejecting raises the stored count and closes; a watched ad pays the amount to
 * both boosters, deletes the count and closes.
 */
#include "vehicle/run/BoosterAdPopup.h"

#include <algorithm>
#include <string>

#include "core/services/AdsCaller.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"

int BoosterAdPopup::OfferedAmount(int rejections) {
  // Three rejections give 3 + 1 + 1 = 5, so 4 is never offered; four give 6, which the clamp
  // brings back to 5.
  int amount = rejections + 1 + (rejections > 2 ? 1 : 0);
  return std::clamp(amount, 0, 5);
}

void BoosterAdPopup::Init() {
  if (PlayerInventory::GetBoosterAmount(BoosterType::Rewind) < 5 || PlayerInventory::GetBoosterAmount(BoosterType::Nitro) < 5)
    Open();
}

void BoosterAdPopup::Open() {
  if (auto* reject = _noThanks.get()) reject->setActive(false);
  gameObject().setActive(true);
  if (engine::Transform* dialog = _dialog) {
    // Flattened to zero height first, so that the tween has something to unfold.
    dialog->setLocalScale({1, 0, 1});
    _openTween.kill();
    _openTween = engine::Tweens::scaleYTo(*dialog, 1, kOpenSeconds);
    _openTween.setEase(engine::Ease::InOutSine).setUnscaled();
  }
  _boosterAmount = OfferedAmount(engine::KeyValueStore::global().getInt(kRejectKey, 0));
  std::string text = "+" + std::to_string(_boosterAmount);
  if (auto* t = _nitroAmount.get()) t->text = text;
  if (auto* t = _rewindAmount.get()) t->text = text;
  // A wait left from an earlier opening would show the reject button too soon.
  _ntCor.stop();
  _ntCor = startRoutine(ShowRejectButton(this), "ShowRejectButton");
}

engine::Routine BoosterAdPopup::ShowRejectButton(BoosterAdPopup* self) {
  co_await engine::waitRealSeconds(self->_rejectBtnAwait);
  if (auto* reject = self->_noThanks.get()) reject->setActive(true);
}

void BoosterAdPopup::Reject() {
  auto& store = engine::KeyValueStore::global();
  store.setInt(kRejectKey, store.getInt(kRejectKey, 0) + 1);
  Close();
}

void BoosterAdPopup::Close() {
  _ntCor.stop();
  gameObject().setActive(false);
}

void BoosterAdPopup::WatchAD() {
  // The callback checks this pointer when it runs, and pays nothing if the popup is gone.
  engine::Ptr<BoosterAdPopup> self = this;
  AdsCaller::Rewarded(&gameObject(), [self] {
    if (auto* popup = self.get()) popup->OnWatched();
  }, kPlacement);
}

void BoosterAdPopup::OnWatched() {
  PlayerInventory::SetBoosterAmount(BoosterType::Nitro, PlayerInventory::GetBoosterAmount(BoosterType::Nitro) + _boosterAmount);
  PlayerInventory::SetBoosterAmount(BoosterType::Rewind, PlayerInventory::GetBoosterAmount(BoosterType::Rewind) + _boosterAmount);
  // With the key gone the next opening reads 0 and offers 1 again.
  engine::KeyValueStore::global().deleteKey(kRejectKey);
  Close();
}

void BoosterAdPopup::GiveBoosters(BoosterType type) {
  PlayerInventory::SetBoosterAmount(type, PlayerInventory::GetBoosterAmount(type) + _boosterAmount);
}
