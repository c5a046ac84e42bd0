#pragma once
// The car list and the car record of a run.
#include <string>
#include <vector>

#include "core/config/CarParts.h"
#include "core/config/ConfigAsset.h"
#include "core/config/ConfigEnums.h"
#include "core/config/ObjectRef.h"
#include "core/config/UpgradesContainer.h"
#include "core/profile/Currency.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

// A reference from one asset to a part option by the option's object name (the data writes
// {"name": "..."}). Cars point at their decals and default colour this way; `ConfigCheck` makes sure
// every such name exists.
struct PartLink {
  std::string name;
  template <class V> void fields(V& v) { v("name", name); }
  explicit operator bool() const { return !name.empty(); }
};

// One car of the car list. The fields marked run-time are written by the garage on the shared asset.
struct Car {
  int ID = 0;  // run-time: the car's position in the list, numbered when the holder starts
  std::string Name;
  int Order = 0;
  ::Currency Currency = ::Currency::Gold;
  int Price = 0;  // 0: free
  ObjectRarity Rarity = ObjectRarity::Common;
  int carMaxSpeedRating = 0;
  int carAccelerationRating = 0;
  int carControlRating = 0;
  int UpgradedMaxSpeedRating = 0;     // run-time
  int UpgradedAccelerationRating = 0;  // run-time
  int UpgradedControlRating = 0;      // run-time
  CarClass Class = CarClass::Civilian;
  CarSpecial Special = CarSpecial::None;
  TexureRef Icon;
  GORef PlayablePrefab;
  GORef GaragePrefab;
  std::vector<PartLink> Paints;  // the car's own decals, by name in ColorsContainer.CommonPaints; entry 0 the default
  PartLink DefaultColor;         // a body colour of PaintsContainer.ColorPaints, by name
  bool Hidden = false;
  int UpgradedRating = 0;              // run-time: the sum of the three upgraded stats
  std::string RatingLetter;            // run-time
  engine::Ptr<engine::Object> GarageObjectInstantiated;  // run-time: the garage model now shown
  std::vector<UpgradesContainer::UpgradeStep> MaxSpeedSteps;
  std::vector<UpgradesContainer::UpgradeStep> ControlSteps;
  std::vector<UpgradesContainer::UpgradeStep> AccelerationSteps;
  int CurrMaxSpeedStep = 0;      // run-time
  int CurrAccelerationStep = 0;  // run-time
  int CurrControlStep = 0;       // run-time
  int Rating = 0;  // the single base rating of older data

  // The designer fields; ID and the run-time fields are not part of the stored asset.
  template <class V> void fields(V& v) {
    v("Name", Name); v("Order", Order); v("Currency", Currency); v("Price", Price); v("Rarity", Rarity);
    v("carMaxSpeedRating", carMaxSpeedRating); v("carAccelerationRating", carAccelerationRating);
    v("carControlRating", carControlRating); v("Class", Class); v("Special", Special); v("Icon", Icon);
    v("PlayablePrefab", PlayablePrefab); v("GaragePrefab", GaragePrefab); v("Paints", Paints);
    v("DefaultColor", DefaultColor); v("Hidden", Hidden); v("MaxSpeedSteps", MaxSpeedSteps);
    v("ControlSteps", ControlSteps); v("AccelerationSteps", AccelerationSteps); v("Rating", Rating);
  }
};

class CarsContainer : public ConfigAsset, public IConfigLogicAttacher {
 public:
  GORef IconPrefab;
  std::vector<Car> Cars;

  // Index of the first car with that name (ordinal, case-sensitive); -1 when none.
  int GetIndexByName(const std::string& carName) const;
  // Numbers the cars by their place in the list.
  void CallAwakeLogic() override;
  void CallLogic() override {}

  template <class V> void fields(V& v) { v("IconPrefab", IconPrefab); v("Cars", Cars); }
};

// A car's decal at `index` of its Paints, as the decal list holds it; nothing when the index is outside
// the car's list or the name is in no list.
const CarPaint* CarPaintOf(const Car& car, int index, const ColorsContainer& decals);
// The car's default body colour; nothing when it names none (or a colour the list lacks).
const CarColorPaint* DefaultColorOf(const Car& car, const PaintsContainer& paints);

// The car of a run, filled by the garage and read by the run. A new record holds no references,
// colours with all four channels 0 and rating 0.
struct CarBus {
  std::string Name;
  GORef CarPrefab;
  MaterialRef CarMaterial;
  GORef RightWheel;
  GORef LeftWheel;
  GORef Sign;
  engine::Color Shadow = engine::Color::clear();  // the neon colour; opaque black: no neon
  engine::Color CarColor = engine::Color::clear();
  engine::Color CarSpecularColor = engine::Color::clear();
  engine::Color CarRimColor = engine::Color::clear();
  int CarRating = 0;
};
