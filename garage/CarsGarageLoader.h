#pragma once
// The garage of the menu: the shown car and the applied car (the one the next run drives), and the pick
// mode of the popups that need a car of a class. So far what the menu start-up and the career popup call;
// the icon list, preview, buttons and customization come with the garage screens.
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

struct Car;

enum class SelectingCarFor { None = 0, Career = 1, FastRaceTrack = 2, FastDriftTrack = 3, TestSTrack = 4, BestSTrack = 5 };

class CarsGarageLoader : public engine::Component {
 public:
  static engine::Ptr<CarsGarageLoader> Instance;
  static constexpr int kDefaultLastCar = 24;  // the free starter car

  Car* CurrentCar = nullptr;
  Car* AppliedCar = nullptr;  // none while a popup waits for a pick
  SelectingCarFor SelectingCarForEnum = SelectingCarFor::None;

  void awake() override { Instance = this; }

  // At menu start: every car's upgraded stats, total and letter, then the stored last car shown and applied.
  void Init();
  // Car `index` of the list becomes the shown car; an index outside the list is logged and ignored.
  void SelectAndShowCar(int index);
  // Shows and applies the car stored under "car" (24 when none is).
  void SelectLastCar();
  // The shown car becomes the applied car: the run's car record and the stored last car.
  void ApplyCar();
  // The same without touching the list; stores the car as the last car when asked.
  void SafeApplyCar(bool saveCarAsLast);
  void UnapplyCar() { AppliedCar = nullptr; }

  int CurrentCarIndex() const { return _currentCarIndex; }

  // The letter text of a total rating: "C" 100-249, "B" 250-499, "A" 500-749, "S" 750-998, "X" 999, else "".
  static std::string RatingLetterText(int upgradedRating);

 private:
  int _currentCarIndex = -1;
};
