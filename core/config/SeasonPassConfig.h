#pragma once
// The season pass's ladder: one level per entry with the career medals it needs and its two rewards
// (element 0 the free one, element 1 the premium one), and the featured rewards shown above it.
#include <string>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/config/ConfigEnums.h"

// `Info` by kind: an amount for Bucks, Gold, Nuts, Nitro and Rewind; a car position; a wheel or sign
// position; "car_paint" (a car position and a position in that car's Paints) for a paint.
struct SeasonPassReward {
  ::RewardType RewardType = ::RewardType::Bucks;
  std::string Info;
  template <class V> void fields(V& v) { v("RewardType", RewardType); v("Info", Info); }
};

struct SeasonPassRewardGroup {
  int NeededMedals = 0;
  std::vector<SeasonPassReward> Rewards;
  template <class V> void fields(V& v) { v("NeededMedals", NeededMedals); v("Rewards", Rewards); }
};

// A featured reward: a car, wheels, a sign or a paint, `ID` in the form of `Info`.
struct PromoRewards {
  ::RewardType RewardType = ::RewardType::Car;
  std::string ID;
  template <class V> void fields(V& v) { v("RewardType", RewardType); v("ID", ID); }
};

class SeasonPassConfig : public ConfigAsset {
 public:
  std::vector<SeasonPassRewardGroup> Rewards;
  std::vector<::PromoRewards> PromoRewards;
  template <class V> void fields(V& v) { v("Rewards", Rewards); v("PromoRewards", PromoRewards); }
};
