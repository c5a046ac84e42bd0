#pragma once
// Finish-screen rewards: currencies and random cards per medal, the random currency cards, and the
// templates of reward cells.
#include <array>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/config/ConfigEnums.h"
#include "core/config/ObjectRef.h"
#include "core/profile/Currency.h"
#include "engine/base/Random.h"

struct MedalRewardPair {
  RecordMedal Medal = RecordMedal::Bronze;
  int BucksAmount = 0;
  int NutsAmount = 0;
  int RandomCardAmount = 0;
  template <class V> void fields(V& v) {
    v("Medal", Medal); v("BucksAmount", BucksAmount); v("NutsAmount", NutsAmount); v("RandomCardAmount", RandomCardAmount);
  }
};
// A random currency card: an amount from MinAmount (inclusive) to MaxAmount (exclusive); `Probe` is its
// share of the probability.
struct RandomCardReward {
  ::Currency Currency = ::Currency::Bucks;
  int MinAmount = 0;
  int MaxAmount = 0;
  float Probe = 0;
  template <class V> void fields(V& v) { v("Currency", Currency); v("MinAmount", MinAmount); v("MaxAmount", MaxAmount); v("Probe", Probe); }
};
struct RewardTypePrefabPair {
  ::RewardType RewardType = ::RewardType::Bucks;
  GORef RewardPrefab;
  template <class V> void fields(V& v) { v("RewardType", RewardType); v("RewardPrefab", RewardPrefab); }
};
struct RandomCardData {
  ::Currency Currency = ::Currency::Gold;
  int Amount = 0;
};

class RewardsContainer : public ConfigAsset {
 public:
  std::vector<MedalRewardPair> _medalRewardPairs;
  std::vector<RandomCardReward> _randomCardRewards;
  std::vector<RewardTypePrefabPair> RewardTypePrefabPairs;
  GORef SeasonPassReward;

  // [Bucks, Nuts] of the first pair of that medal; 0 and 0 when none.
  std::array<int, 2> GetCurrencies(RecordMedal medal) const;
  int GetRewardRandomCardAmount(RecordMedal medal) const;
  // `probe` is a uniform number in [0, 1]: the first card at which it is below the running sum of the
  // probes wins; none: Gold 0.
  RandomCardData GetCurrencyRandomCard(float probe, engine::Random& random = engine::Random::global()) const;
  // Nothing when no pair has the type.
  const GORef* GetRewardByType(RewardType rewardType) const;

  template <class V> void fields(V& v) {
    v("_medalRewardPairs", _medalRewardPairs); v("_randomCardRewards", _randomCardRewards);
    v("RewardTypePrefabPairs", RewardTypePrefabPairs); v("SeasonPassReward", SeasonPassReward);
  }
};
