#include "core/config/RewardsContainer.h"

std::array<int, 2> RewardsContainer::GetCurrencies(RecordMedal medal) const {
  for (const auto& pair : _medalRewardPairs)
    if (pair.Medal == medal) return {pair.BucksAmount, pair.NutsAmount};
  return {0, 0};
}

int RewardsContainer::GetRewardRandomCardAmount(RecordMedal medal) const {
  for (const auto& pair : _medalRewardPairs)
    if (pair.Medal == medal) return pair.RandomCardAmount;
  return 0;
}

RandomCardData RewardsContainer::GetCurrencyRandomCard(float probe, engine::Random& random) const {
  double sum = 0;
  for (const auto& card : _randomCardRewards) {
    sum += static_cast<double>(card.Probe);
    if (static_cast<double>(probe) < sum) return {card.Currency, random.range(card.MinAmount, card.MaxAmount)};
  }
  return {Currency::Gold, 0};
}

const GORef* RewardsContainer::GetRewardByType(RewardType rewardType) const {
  for (const auto& pair : RewardTypePrefabPairs)
    if (pair.RewardType == rewardType) return &pair.RewardPrefab;
  return nullptr;
}
