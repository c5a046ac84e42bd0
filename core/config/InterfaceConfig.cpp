#include "core/config/InterfaceConfig.h"

engine::Color InterfaceConfig::GetColorByClass(CarRatingLetter carClass) const {
  for (const auto& pair : ClassColorPairs)
    if (pair.Class == carClass) return pair.Color;
  return engine::Color::white();
}

engine::Color InterfaceConfig::GetColorByClass(const std::string& carClass) const {
  return GetColorByClass(ParseCarRatingLetter(carClass).value_or(CarRatingLetter::C));
}

std::vector<engine::Color> InterfaceConfig::GetColorsByRarity(ObjectRarity rarity) const {
  for (const auto& pair : RarityColorPairs)
    if (pair.Rarity == rarity) return pair.Colors;
  return {engine::Color::clear(), engine::Color::clear()};
}

std::vector<engine::Color> InterfaceConfig::GetTrackTypeColors(TrackType trackType) const {
  for (const auto& pair : TrackTypeColorPairs)
    if (pair.TrackType == trackType) return pair.Colors;
  return {engine::Color::clear(), engine::Color::clear()};
}

engine::Color InterfaceConfig::GetTrackTypeColor(TrackType trackType, std::size_t index) const {
  const std::vector<engine::Color> colors = GetTrackTypeColors(trackType);
  return index < colors.size() ? colors[index] : engine::Color::clear();
}

const TexureRef* InterfaceConfig::GetTrackTypeIcon(TrackType trackType) const {
  for (const auto& pair : TrackTypeColorPairs)
    if (pair.TrackType == trackType) return &pair.Icon;
  return nullptr;
}

const TexureRef* InterfaceConfig::GetRootMapIcon(const GORef& rootMap) const {
  for (const auto& pair : RootMapIconPairs)
    if (pair.RootMap == rootMap) return &pair.Icon;
  return nullptr;
}

const TexureRef* InterfaceConfig::GetCurrencyIcon(Currency currency) const {
  for (const auto& pair : CurrencyIconPairs)
    if (pair.Currency == currency) return &pair.Icon;
  return nullptr;
}

std::array<const TexureRef*, 2> InterfaceConfig::GetRewardCardBackImage(RecordMedal medal) const {
  for (const auto& pair : _rewardCardsMedalPairs)
    if (pair.Medal == medal) return {&pair.FrontIcon, &pair.BackIcon};
  return {nullptr, nullptr};
}
