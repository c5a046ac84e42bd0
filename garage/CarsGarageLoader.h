#pragma once
// The garage, the fourth menu section: every car of the list as an icon in a scrolling grid, a preview
// of the shown car, its stats widget and bars, and Apply, Buy and Upgrade. It keeps the shown car
// (CurrentCar) apart from the applied car (AppliedCar, the one the next run drives), and serves the
// pick mode of the popups that launch runs: they clear the applied car and open the garage, and the
// next Apply takes the player back to the career section and reopens the popup that asked.
#include <string>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

struct Car;
class BuyButton;
class CarCategorySwitcher;
class CarIcon;
class CarIconsListSwitcher;
class CarStatsWidget;
class CarsContainer;
class DailyTrackPopup;
class GarageCustomization;
class VisualImprovementBar;

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

enum class SelectingCarFor { None = 0, Career = 1, FastRaceTrack = 2, FastDriftTrack = 3, TestSTrack = 4, BestSTrack = 5 };
enum class CarItemSelection { NotApplied = 0, Applied = 1, NotBought = 2 };

class CarsGarageLoader : public engine::Component {
 public:
  static engine::Ptr<CarsGarageLoader> Instance;
  static constexpr int kDefaultLastCar = 24;  // the free starter car

  engine::Ptr<engine::Button> _applyButton;
  engine::Ptr<engine::Button> _buyButton;
  engine::Ptr<engine::GameObject> _gridParent;        // holds the icons; its parent carries the scroll view
  engine::Ptr<engine::GameObject> _carPreviewParent;  // always holds one child: the model (a placeholder first)
  engine::Ptr<CarIconsListSwitcher> _iconsSwitcher;
  engine::Ptr<CarCategorySwitcher> _iconsCtgSwitcher;
  engine::Ptr<GarageCustomization> _customization;
  engine::Ptr<CarStatsWidget> _widget;
  std::vector<engine::Ptr<VisualImprovementBar>> _imprBars;
  engine::Ptr<engine::Button> _upgradeButton;
  engine::Ptr<DailyTrackPopup> _fastRacePopup;
  engine::Ptr<DailyTrackPopup> _fastDriftPopup;

  Car* CurrentCar = nullptr;
  Car* AppliedCar = nullptr;  // none while a popup waits for a pick
  SelectingCarFor SelectingCarForEnum = SelectingCarFor::None;

  void onEnable() override { _selectingLocked = false; }
  void onDestroy() override;

  // At menu start: the icons (every car rated from its stored steps), the stored last car shown and
  // applied, the customization, then both list filters.
  void Init();
  // Car `index` of the list becomes the shown car; an index outside the list is logged and ignored.
  void SelectAndShowCar(int index);
  // Shows and applies the car stored under "car" (24 when none is, or when the stored one is not in
  // the list).
  void SelectLastCar();
  // The shown car becomes the applied car: its model and total rating into the run's car record, the
  // stored last car; then, in pick mode, back to the popup that asked.
  void ApplyCar();
  // The same without touching the list, the buttons or a popup; the car's look goes with it.
  void SafeApplyCar(bool saveCarAsLast);
  void UnapplyCar();
  // Pick mode for a popup: the kind that asks, no applied car, the garage section opened.
  void StartPicking(SelectingCarFor kind);
  // The Buy button: the shown car when the wallet holds its price, else the not-enough-money panel.
  void BuyCar();
  void SelectCarByIcon(CarIcon& icon);
  void UpdateIconsRating();
  void UpdateVisualImprovementBar(const Car& car);

  engine::GameObject* CarObject() const;
  CarStatsWidget* GetWidget() const;
  engine::RectTransform* GetGridParent() const;
  engine::ScrollRect* GetGridParentScroll() const;
  const std::vector<CarIcon*>& Icons() const { return _carIcons; }
  CarIcon* CurrentIcon() const { return _curIcon; }
  int CurrentCarIndex() const { return _currentCarIndex; }
  bool SelectingLocked() const { return _selectingLocked; }

  // The car's letter from its base rating.
  static CarRatingLetter GetRatingLetter(const Car& car);
  // The letter text of a total rating ("C" 100-249, "B" 250-499, "A" 500-749, "S" 750-998, "X" 999, else "").
  static std::string RatingLetterText(int upgradedRating);
  // Owned or free: what decides the shown car's buttons.
  static bool IsOwnedOrFree(const Car& car);

 private:
  void LoadCars();
  void SetupIcon(CarIcon& icon, Car& car);
  void ShowPrice(CarIcon& icon, const Car& car);
  void ShowApplyOrBuyButton(CarItemSelection selection);
  void ChangeBuyButton(bool on);
  void CarBought();
  void ExitGarageIfNeeded();
  void WriteAppliedCar();
  CarIcon* IconOf(const Car& car) const;
  engine::Routine UnlockSelecting();

  BuyButton* _buyButtonLogic = nullptr;
  CarIcon* _curIcon = nullptr;
  std::vector<CarIcon*> _carIcons;  // same order and indices as the car list
  int _currentCarIndex = -1;
  CarsContainer* _container = nullptr;
  bool _selectingLocked = false;
};
