/*
 * Keeps a booster's number up to date and runs its countdown. The number is refreshed when the
 * icon is enabled and when the inventory announces a change. Activate swaps the layers and starts
 * the clock, update advances it each frame, and Deactivate brings back the idle look when the
 * duration is used up.
 */
#include "vehicle/run/ConsumableIcon.h"

#include <string>

#include "engine/base/Math.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "progression/Tutorial.h"
#include "vehicle/run/Nitro.h"
#include "vehicle/run/PlayerSetup.h"

void ConsumableIcon::awake() {
  engine::Ptr<ConsumableIcon> self = this;
  _subscription = PlayerInventory::OnBoosterAmountChanged.subscribe(*this, [self] {
    if (auto* icon = self.get()) icon->UpdateAmount();
  });
}

void ConsumableIcon::onDestroy() { PlayerInventory::OnBoosterAmountChanged.unsubscribe(_subscription); }

void ConsumableIcon::onEnable() { UpdateAmount(); }

void ConsumableIcon::UpdateAmount() {
  engine::Text* text = amountText.get();
  if (!text) return;
  int amount = PlayerInventory::GetBoosterAmount(consumableType);
  Tutorial* tutorial = Tutorial::Instance.get();
  // The inventory count stands unless the tutorial run, the player setup and its nitro are all
  // present.
  if (consumableType == BoosterType::Nitro && tutorial && tutorial->TutorialActive)
    if (PlayerSetup* setup = PlayerSetup::Instance.get())
      if (::Nitro* nitro = setup->Nitro.get()) amount = nitro->GetTutorialNitroUses();
  text->text = std::to_string(amount);
}

void ConsumableIcon::Activate(float boosterDuration) {
  isActive = true;
  if (auto* layer = passiveLayer.get()) layer->setActive(false);
  if (auto* layer = activeLayer.get()) layer->setActive(true);
  duration = boosterDuration;
  curDuration = 0;
}

void ConsumableIcon::Deactivate() {
  isActive = false;
  if (auto* layer = passiveLayer.get()) layer->setActive(true);
  if (auto* layer = activeLayer.get()) layer->setActive(false);
  if (auto* text = timerText.get()) text->text = "0";
  if (auto* fill = fillImage.get()) fill->setFillAmount(1);
  duration = 0;
  curDuration = 0;
}

void ConsumableIcon::update() {
  if (!isActive) return;
  // This test also keeps the division below away from zero: a duration of 0 goes straight to
  // Deactivate.
  if (duration > curDuration) {
    // Drawn before the time advances, so the first frame shows a full image; 2 s into a 5 s
    // booster gives 0.6.
    if (auto* fill = fillImage.get()) fill->setFillAmount(1 - curDuration / duration);
    curDuration += engine::Time::deltaTime();
    // Halves round to the even number: both 2.5 s and 1.5 s left show "2".
    if (auto* text = timerText.get())
      text->text = std::to_string(static_cast<int>(engine::math::roundHalfEven(duration - curDuration)));
  } else {
    Deactivate();
  }
}
