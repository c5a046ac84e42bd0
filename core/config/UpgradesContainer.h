#pragma once
// Stat upgrades: the per-letter limits of each stat, the total-rating bands and the price curves.
#include <string>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/config/ConfigEnums.h"
#include "engine/base/Curve.h"

class UpgradesContainer : public ConfigAsset {
 public:
  // One step of a stat: the stat's rating at that step (step 0 is the starting stat). `Price` is kept
  // from older data and is not what an upgrade costs.
  struct UpgradeStep {
    int Rating = 0;
    int Price = 0;
    template <class V> void fields(V& v) { v("Rating", Rating); v("Price", Price); }
  };
  struct MinMaxRatingInClass {
    int MinRating = 0;
    int MaxRating = 0;
    template <class V> void fields(V& v) { v("MinRating", MinRating); v("MaxRating", MaxRating); }
  };
  // Two curves from a stat's current rating to the Bucks and Nuts prices of its next step.
  struct ImprovementPrices {
    engine::Curve BucksPrices;
    engine::Curve NutsPrices;
    template <class V> void fields(V& v) { v("BucksPrices", BucksPrices); v("NutsPrices", NutsPrices); }
  };
  struct ImprovementMinMaxRating {
    ::ImproveType ImproveType = ::ImproveType::None;
    MinMaxRatingInClass MixMaxRating;
    template <class V> void fields(V& v) { v("ImproveType", ImproveType); v("MixMaxRating", MixMaxRating); }
  };
  struct ClassImprovementRestrictions {
    CarRatingLetter CarClass = CarRatingLetter::C;
    std::vector<ImprovementMinMaxRating> ImprovementRestrictions;
    template <class V> void fields(V& v) { v("CarClass", CarClass); v("ImprovementRestrictions", ImprovementRestrictions); }
  };

  engine::Curve _bucksPrices;
  engine::Curve _nutsPrices;
  std::vector<MinMaxRatingInClass> RatingsInClasses;
  ImprovementPrices MaxSpeedPrices;
  ImprovementPrices ControlPrices;
  ImprovementPrices AccelerationPrices;
  std::vector<ClassImprovementRestrictions> ImprovementRestrictions;

  // Ceiling of the general price curve at the rating.
  int GetBucksPrice(int rating) const;
  int GetNutsPrice(int rating) const;
  // The highest (lowest) rating of the stat for the letter: from the first element of that stat in any
  // entry of that letter, walking entries in order; -1 when none.
  int GetClassMaxRatingForImprove(ImproveType type, CarRatingLetter letter) const;
  int GetClassMinRatingForImprove(ImproveType type, CarRatingLetter letter) const;
  // The per-stat price curves; nothing for `None`.
  const ImprovementPrices* GetPrices(ImproveType type) const;

  template <class V> void fields(V& v) {
    v("_bucksPrices", _bucksPrices); v("_nutsPrices", _nutsPrices); v("RatingsInClasses", RatingsInClasses);
    v("MaxSpeedPrices", MaxSpeedPrices); v("ControlPrices", ControlPrices); v("AccelerationPrices", AccelerationPrices);
    v("ImprovementRestrictions", ImprovementRestrictions);
  }

 private:
  const MinMaxRatingInClass* restriction(ImproveType type, CarRatingLetter letter) const;
};

// The rating letter of a total rating: 100-249 C, 250-499 B, 500-749 A, 750-998 S, exactly 999 X;
// `ALL` outside 100..999.
CarRatingLetter GetRatingLetter(int rating);
// The letter as a car's `RatingLetter` text shows it: its name, empty for `ALL`.
std::string RatingLetterText(CarRatingLetter letter);
