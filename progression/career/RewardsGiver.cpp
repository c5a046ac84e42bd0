/*
 * Walks the loading screen's `UnvalidRewards` in the constructor and gives back cars by id and
 * parts by prefixed id, so wheels 2 become tune "3_2"; other reward types are skipped.
 */
#include "progression/career/RewardsGiver.h"

#include <string>

#include "core/profile/PlayerInventory.h"
#include "core/startup/LoadingScreen.h"

RewardsGiver::RewardsGiver() {
  LoadingScreen* screen = LoadingScreen::Instance.get();
  // Without a loading screen there is no list, so nothing is granted.
  if (!screen) return;
  for (const auto& reward : screen->UnvalidRewards) {
    const std::string id = std::to_string(reward.ID);
    switch (reward.type) {
      case RewardType::Car: PlayerInventory::BuyCar(reward.ID); break;
      case RewardType::Wheels: PlayerInventory::BuyTune("3_" + id, false); break;
      case RewardType::Sign: PlayerInventory::BuyTune("4_" + id, false); break;
      case RewardType::Paint: PlayerInventory::BuyTune("1_" + id, false); break;
      default: break;
    }
  }
}
