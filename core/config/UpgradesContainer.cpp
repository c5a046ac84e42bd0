#include "core/config/UpgradesContainer.h"

#include <cmath>

int UpgradesContainer::GetBucksPrice(int rating) const {
  return static_cast<int>(std::ceil(_bucksPrices.evaluate(static_cast<float>(rating))));
}
int UpgradesContainer::GetNutsPrice(int rating) const {
  return static_cast<int>(std::ceil(_nutsPrices.evaluate(static_cast<float>(rating))));
}

const UpgradesContainer::MinMaxRatingInClass* UpgradesContainer::restriction(ImproveType type,
                                                                            CarRatingLetter letter) const {
  for (const auto& entry : ImprovementRestrictions) {
    if (entry.CarClass != letter) continue;
    for (const auto& r : entry.ImprovementRestrictions)
      if (r.ImproveType == type) return &r.MixMaxRating;
  }
  return nullptr;
}

int UpgradesContainer::GetClassMaxRatingForImprove(ImproveType type, CarRatingLetter letter) const {
  const auto* r = restriction(type, letter);
  return r ? r->MaxRating : -1;
}
int UpgradesContainer::GetClassMinRatingForImprove(ImproveType type, CarRatingLetter letter) const {
  const auto* r = restriction(type, letter);
  return r ? r->MinRating : -1;
}

const UpgradesContainer::ImprovementPrices* UpgradesContainer::GetPrices(ImproveType type) const {
  switch (type) {
    case ImproveType::Speed: return &MaxSpeedPrices;
    case ImproveType::Control: return &ControlPrices;
    case ImproveType::Acceleration: return &AccelerationPrices;
    default: return nullptr;
  }
}

CarRatingLetter GetRatingLetter(int rating) {
  if (rating < 100) return CarRatingLetter::ALL;
  if (rating < 250) return CarRatingLetter::C;
  if (rating < 500) return CarRatingLetter::B;
  if (rating < 750) return CarRatingLetter::A;
  if (rating < 999) return CarRatingLetter::S;
  if (rating == 999) return CarRatingLetter::X;
  return CarRatingLetter::ALL;
}

std::string RatingLetterText(CarRatingLetter letter) {
  return letter == CarRatingLetter::ALL ? std::string() : std::string(ToString(letter));
}
