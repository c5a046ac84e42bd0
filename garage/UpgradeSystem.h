#pragma once
// Stat upgrades: the stat model (a car's three upgraded stats from its stored steps, and their total)
// and the upgrade page opened from the garage (the car's widget, one bar and one improve button per
// stat, the upper bound of the car's total-rating band).
#include <array>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "core/config/UpgradesContainer.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"

struct Car;
class CarsContainer;
class CarStatsWidget;
class ImproveCarButton;
class ImprovementBar;

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class UpgradeSystem : public engine::Component, public IMenuInitializie {
 public:
  static engine::Ptr<UpgradeSystem> Instance;

  engine::Ptr<engine::Button> _openUpgradePageButton;
  engine::Ptr<engine::Button> _backButton;
  engine::Ptr<engine::GameObject> _upgradePage;
  engine::Ptr<engine::GameObject> _garagePage;
  engine::Ptr<CarStatsWidget> _widget;
  engine::Ptr<engine::Text> _maxRatingLabel;
  std::vector<engine::Ptr<ImproveCarButton>> _improveBtns;
  std::vector<engine::Ptr<ImprovementBar>> _improveBars;

  void Init(engine::Component& sender) override;

  // The stat model. The car's upgraded stats from its packed steps in the inventory.
  static void GetUpgradedImprovements(Car& car);
  // With a step list (looked at through the speed list for all three stats), the stat's rating is
  // that step's and the step is kept; a step outside the stat's list takes its last step and a stat
  // with an empty list its base rating, each with a warning. Without step lists, the base rating.
  static void SetRatingOnCar(Car& car, ImproveType type, int step);
  // UpgradedRating = the sum of the three upgraded stats; returns it.
  static int GetUpgradedRating(Car& car);
  static int CollectCommonUpgradedRating(const Car& car);

  // The upgraded stat; -1 for `None`.
  static int GetUpgradesRating(ImproveType type, const Car& car);
  // The stat's limits for the car's letter text; -1 for a car without a letter.
  static int GetClassUpgradeMaxRestrictions(ImproveType type, const UpgradesContainer& uc, const Car& car);
  static int GetClassUpgradeMinRestrictions(ImproveType type, const UpgradesContainer& uc, const Car& car);
  static int GetClassUpgradeMaxRestrictions(ImproveType type, const UpgradesContainer& uc, CarRatingLetter letter);
  // The steps of a stat (empty for `None`).
  static const std::vector<UpgradesContainer::UpgradeStep>* StepsOf(const Car& car, ImproveType type);

  void OpenPage();
  void ClosePage(bool moveCamera);
  void ShowMaxRating();
  // The upper end of the first total-rating band holding the car's total; 0 when none does.
  int GetMaxRating(const Car& car) const;
  void UpdateBars();
  void UpdateBtns();
  void UpdateBar(ImproveType type, int oldRating, int rating);
  void ShowPrirostBar(ImproveType type, int prirost);
  // Pays for and stores one step of the page's car: false (nothing changed) when the purchase is
  // refused.
  bool SaveCarUpgrades(ImproveType type, int steps, std::array<int, 2> prices);

  Car* GetCar() const { return _car; }

 private:
  Car* _car = nullptr;
  const UpgradesContainer* _uc = nullptr;
  const CarsContainer* _cc = nullptr;
};
