#include "vehicle/run/BoosterAdPopup.h"

#include <algorithm>
#include <string>

#include "core/profile/PlayerInventory.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"

int BoosterAdPopup::OfferedAmount(int rejections) {
  int amount = rejections + 1 + (rejections > 2 ? 1 : 0);
  return std::clamp(amount, 0, 5);
}

void BoosterAdPopup::Init() {
  if (PlayerInventory::GetBoosterAmount(BoosterType::Rewind) < 5 || PlayerInventory::GetBoosterAmount(BoosterType::Nitro) < 5)
    Open();
}

void BoosterAdPopup::Open() {
  gameObject().setActive(true);
  _boosterAmount = OfferedAmount(engine::KeyValueStore::global().getInt(kRejectKey, 0));
  std::string text = "+" + std::to_string(_boosterAmount);
  if (auto* t = _nitroAmount.get()) t->text = text;
  if (auto* t = _rewindAmount.get()) t->text = text;
}

void BoosterAdPopup::Close() { gameObject().setActive(false); }
