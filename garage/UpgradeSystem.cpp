#include "garage/UpgradeSystem.h"

#include "core/config/CarsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "engine/base/Log.h"
#include "garage/ImprovementTracker.h"

void UpgradeSystem::GetUpgradedImprovements(Car& car) {
  const int packed = PlayerInventory::GetCarRating(car.ID);
  for (ImproveType type : {ImproveType::Speed, ImproveType::Control, ImproveType::Acceleration})
    SetRatingOnCar(car, type, ImprovementTracker::GetStep(packed, type));
}

void UpgradeSystem::SetRatingOnCar(Car& car, ImproveType type, int step) {
  // The designers' lists are looked at through the speed list for all three stats.
  if (car.MaxSpeedSteps.empty()) {
    if (type == ImproveType::Speed) car.UpgradedMaxSpeedRating = car.carMaxSpeedRating;
    if (type == ImproveType::Control) car.UpgradedControlRating = car.carControlRating;
    if (type == ImproveType::Acceleration) car.UpgradedAccelerationRating = car.carAccelerationRating;
    return;
  }
  const auto& steps = type == ImproveType::Speed   ? car.MaxSpeedSteps
                      : type == ImproveType::Control ? car.ControlSteps
                                                     : car.AccelerationSteps;
  // A stored step beyond the list (outside data) holds at the list's last step.
  if (steps.empty()) return;
  if (step < 0 || step >= static_cast<int>(steps.size())) {
    engine::Log::warning("UpgradeSystem: car " + std::to_string(car.ID) + " has no upgrade step " + std::to_string(step));
    step = step < 0 ? 0 : static_cast<int>(steps.size()) - 1;
  }
  const int rating = steps[static_cast<std::size_t>(step)].Rating;
  if (type == ImproveType::Speed) car.UpgradedMaxSpeedRating = rating, car.CurrMaxSpeedStep = step;
  if (type == ImproveType::Control) car.UpgradedControlRating = rating, car.CurrControlStep = step;
  if (type == ImproveType::Acceleration) car.UpgradedAccelerationRating = rating, car.CurrAccelerationStep = step;
}

int UpgradeSystem::GetUpgradedRating(Car& car) {
  car.UpgradedRating = car.UpgradedControlRating + car.UpgradedMaxSpeedRating + car.UpgradedAccelerationRating;
  return car.UpgradedRating;
}
