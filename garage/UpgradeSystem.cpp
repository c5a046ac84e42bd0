/*
 * Turns a car's stored upgrade steps into three stat ratings and their total, and runs the garage
 * page where steps are bought. Init caches the config and wires the open and back buttons.
 * OpenPage takes the garage's current car into _car; UpdateBars, UpdateBtns and ShowMaxRating work
 * on that car and do nothing without one. SaveCarUpgrades pays first, then brings the car's
 * ratings in line through the same SetRatingOnCar that loading uses. ClosePage refreshes the
 * garage's own widgets.
 */
#include "garage/UpgradeSystem.h"

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/services/AnalyticsSender.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/CarStatsWidget.h"
#include "garage/CarsGarageLoader.h"
#include "garage/ImproveCarButton.h"
#include "garage/ImprovementBar.h"
#include "garage/ImprovementTracker.h"
#include "garage/RotatePreview.h"
#include "progression/menu/MenuSwitcher.h"

engine::Ptr<UpgradeSystem> UpgradeSystem::Instance;

namespace {
void show(const engine::Ptr<engine::GameObject>& go, bool on) {
  if (auto* o = go.get()) o->setActive(on);
}
// The main menu's section bar: the switcher's own object.
void showSectionBar(bool on) {
  if (MenuSwitcher* menu = MenuSwitcher::Instance.get()) menu->gameObject().setActive(on);
}
}  // namespace

// --- the stat model ------------------------------------------------------------------------------

void UpgradeSystem::GetUpgradedImprovements(Car& car) {
  // One packed integer holds the steps of all three stats, so it is read once and split by
  // GetStep. The total is not touched here; GetUpgradedRating has to follow when it is needed.
  const int packed = PlayerInventory::GetCarRating(car.ID);
  for (ImproveType type : {ImproveType::Speed, ImproveType::Control, ImproveType::Acceleration})
    SetRatingOnCar(car, type, ImprovementTracker::GetStep(packed, type));
}

// Returns a pointer into the car itself, valid only while that car lives. None gives null, which
// SetRatingOnCar rules out before it dereferences.
const std::vector<UpgradesContainer::UpgradeStep>* UpgradeSystem::StepsOf(const Car& car, ImproveType type) {
  switch (type) {
    case ImproveType::Speed: return &car.MaxSpeedSteps;
    case ImproveType::Control: return &car.ControlSteps;
    case ImproveType::Acceleration: return &car.AccelerationSteps;
    case ImproveType::None: break;
  }
  return nullptr;
}

void UpgradeSystem::SetRatingOnCar(Car& car, ImproveType type, int step) {
  int* rating = type == ImproveType::Speed     ? &car.UpgradedMaxSpeedRating
                : type == ImproveType::Control ? &car.UpgradedControlRating
                : type == ImproveType::Acceleration ? &car.UpgradedAccelerationRating
                                                    : nullptr;
  // None has no field to write. From here on the type is one of the three stats, so the last
  // branch of each choice below means acceleration.
  if (!rating) return;
  const int base = type == ImproveType::Speed     ? car.carMaxSpeedRating
                   : type == ImproveType::Control ? car.carControlRating
                                                  : car.carAccelerationRating;
  // The designers' lists are looked at through the speed list for all three stats.
  if (car.MaxSpeedSteps.empty()) {
    *rating = base;
    // The stat's current step keeps its earlier value here and on the empty-list path below; only
    // the rating falls back.
    return;
  }
  int& current = type == ImproveType::Speed     ? car.CurrMaxSpeedStep
                 : type == ImproveType::Control ? car.CurrControlStep
                                                : car.CurrAccelerationStep;
  const auto& steps = *StepsOf(car, type);
  // Steps come from stored settings (and the server's profile): outside data.
  if (steps.empty()) {
    engine::Log::warning(engine::text::format("UpgradeSystem: car {0} has no steps of stat {1}; its base rating {2}",
                                              car.ID, static_cast<int>(type), base));
    *rating = base;
    return;
  }
  if (step < 0 || step >= static_cast<int>(steps.size())) {
    engine::Log::warning(engine::text::format("UpgradeSystem: car {0} has no step {1} of stat {2}; its last step", car.ID,
                                              step, static_cast<int>(type)));
    // Too high and negative steps both end up here: with three steps, 7 and -1 each become 2.
    step = static_cast<int>(steps.size()) - 1;
  }
  *rating = steps[static_cast<std::size_t>(step)].Rating;
  // Stored after the correction, so the kept step is a valid index into this list.
  current = step;
}

int UpgradeSystem::CollectCommonUpgradedRating(const Car& car) {
  return car.UpgradedControlRating + car.UpgradedMaxSpeedRating + car.UpgradedAccelerationRating;
}

int UpgradeSystem::GetUpgradedRating(Car& car) {
  // Sums what SetRatingOnCar last wrote, so a changed step needs that call first; otherwise the
  // old total comes back.
  car.UpgradedRating = CollectCommonUpgradedRating(car);
  return car.UpgradedRating;
}

int UpgradeSystem::GetUpgradesRating(ImproveType type, const Car& car) {
  switch (type) {
    case ImproveType::Speed: return car.UpgradedMaxSpeedRating;
    case ImproveType::Control: return car.UpgradedControlRating;
    case ImproveType::Acceleration: return car.UpgradedAccelerationRating;
    case ImproveType::None: break;
  }
  return -1;
}

int UpgradeSystem::GetClassUpgradeMaxRestrictions(ImproveType type, const UpgradesContainer& uc,
                                                  CarRatingLetter letter) {
  return uc.GetClassMaxRatingForImprove(type, letter);
}

int UpgradeSystem::GetClassUpgradeMaxRestrictions(ImproveType type, const UpgradesContainer& uc, const Car& car) {
  // When no letter comes out of the text, -1 means that no limit was found; callers must not take
  // it for a rating.
  auto letter = ParseCarRatingLetter(car.RatingLetter);
  return letter ? uc.GetClassMaxRatingForImprove(type, *letter) : -1;
}

int UpgradeSystem::GetClassUpgradeMinRestrictions(ImproveType type, const UpgradesContainer& uc, const Car& car) {
  auto letter = ParseCarRatingLetter(car.RatingLetter);
  return letter ? uc.GetClassMinRatingForImprove(type, *letter) : -1;
}

// --- the page ------------------------------------------------------------------------------------

void UpgradeSystem::Init(engine::Component&) {
  Instance = this;
  _uc = ConfigContainer::GetConfigFile<UpgradesContainer>();
  _cc = ConfigContainer::GetConfigFile<CarsContainer>();
  if (auto* open = _openUpgradePageButton.get())
    open->onClick().subscribe(*this, [this] {
      OpenPage();
      AnalyticsSender::ButtonPressed(AnalyticsSender::AnalyticsButtonType::open_upgrade);
    });
  if (auto* back = _backButton.get()) back->onClick().subscribe(*this, [this] { ClosePage(true); });
}

void UpgradeSystem::OpenPage() {
  // The page is swapped and the camera sent off before the car is looked up, so the page opens
  // even without a current car, with its contents not refreshed.
  show(_upgradePage, true);
  show(_garagePage, false);
  showSectionBar(false);
  if (RotatePreview* rig = RotatePreview::Instance.get()) rig->ToUpgradePreview();
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  // Assigned even when null, so a car from an earlier visit is dropped.
  _car = garage ? garage->CurrentCar : nullptr;
  if (!_car) return;
  ShowMaxRating();
  if (auto* widget = _widget.get()) {
    widget->SetCar(_car);
    widget->UpdateWidget();
  }
  UpdateBars();
  UpdateBtns();
}

void UpgradeSystem::ClosePage(bool moveCamera) {
  show(_upgradePage, false);
  show(_garagePage, true);
  if (moveCamera)
    if (RotatePreview* rig = RotatePreview::Instance.get()) rig->ToPreview();
  showSectionBar(true);
  // An upgrade may have changed the current car's ratings, so the garage's widget, icons and bars
  // are refreshed.
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (!garage) return;
  if (CarStatsWidget* widget = garage->GetWidget()) widget->UpdateWidget();
  garage->UpdateIconsRating();
  if (garage->CurrentCar) garage->UpdateVisualImprovementBar(*garage->CurrentCar);
}

int UpgradeSystem::GetMaxRating(const Car& car) const {
  if (!_uc) return 0;
  // Both ends belong to a band: a total of 300 in a band from 250 to 499 gives 499.
  for (const auto& band : _uc->RatingsInClasses)
    if (band.MinRating <= car.UpgradedRating && car.UpgradedRating <= band.MaxRating) return band.MaxRating;
  return 0;
}

void UpgradeSystem::ShowMaxRating() {
  if (auto* label = _maxRatingLabel.get(); label && _car)
    label->text = engine::text::format("/ {0}", GetMaxRating(*_car));
}

void UpgradeSystem::UpdateBars() {
  for (auto& bar : _improveBars)
    if (auto* b = bar.get(); b && _car) b->Init(*_car);
}

void UpgradeSystem::UpdateBtns() {
  for (auto& button : _improveBtns)
    if (auto* b = button.get(); b && _car) b->Init(*_car);
}

void UpgradeSystem::UpdateBar(ImproveType type, int oldRating, int rating) {
  for (auto& bar : _improveBars)
    if (auto* b = bar.get(); b && b->GetImType() == type) b->UpdateBar(oldRating, rating, true);
}

void UpgradeSystem::ShowPrirostBar(ImproveType type, int prirost) {
  for (auto& bar : _improveBars)
    if (auto* b = bar.get(); b && b->GetImType() == type) b->ShowPrirost(prirost);
}

bool UpgradeSystem::SaveCarUpgrades(ImproveType type, int steps, std::array<int, 2> prices) {
  // A step has one byte in the packed value; a number outside 0 to 255 would be cut by the cast
  // below and store another step.
  if (!_car || steps < 0 || steps > 255) return false;
  const int packed = ImprovementTracker::SetStep(PlayerInventory::GetCarRating(_car->ID), type,
                                                 static_cast<std::uint8_t>(steps));
  // The car changes only after the purchase succeeds, so a refusal leaves its ratings and steps as
  // they were.
  if (!PlayerInventory::PurchaseCarRating(_car->ID, packed, prices)) return false;
  SetRatingOnCar(*_car, type, steps);
  // Follows SetRatingOnCar because the total is summed from the rating just written.
  GetUpgradedRating(*_car);
  if (auto* widget = _widget.get()) widget->UpdateWidget();
  return true;
}
