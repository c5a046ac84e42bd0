#pragma once
// Interface colours and icons by class letter, rarity, track type, currency and medal.
#include <array>
#include <string>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/config/ConfigEnums.h"
#include "core/config/ObjectRef.h"
#include "core/profile/Currency.h"
#include "engine/base/Math.h"

struct ClassColorPair {
  CarRatingLetter Class = CarRatingLetter::C;
  engine::Color Color = engine::Color::white();
  template <class V> void fields(V& v) { v("Class", Class); v("Color", Color); }
};
// Colours[0] is the main colour, Colors[1] the secondary one.
struct RarityColorPair {
  ObjectRarity Rarity = ObjectRarity::Common;
  std::vector<engine::Color> Colors;
  template <class V> void fields(V& v) { v("Rarity", Rarity); v("Colors", Colors); }
};
struct TrackTypeColorPair {
  ::TrackType TrackType = ::TrackType::Race;
  TexureRef Icon;
  std::vector<engine::Color> Colors;
  template <class V> void fields(V& v) { v("TrackType", TrackType); v("Icon", Icon); v("Colors", Colors); }
};
// An editor object-palette map (an asset of the track editor) and its icon; maps compare by reference.
struct RootMapIconPair {
  TexureRef Icon;
  GORef RootMap;
  template <class V> void fields(V& v) { v("Icon", Icon); v("RootMap", RootMap); }
};
struct CurrencyIconPair {
  ::Currency Currency = ::Currency::Gold;
  TexureRef Icon;
  template <class V> void fields(V& v) { v("Currency", Currency); v("Icon", Icon); }
};
struct RewardCardMedalPair {
  RecordMedal Medal = RecordMedal::Bronze;
  TexureRef BackIcon;
  TexureRef FrontIcon;
  template <class V> void fields(V& v) { v("Medal", Medal); v("BackIcon", BackIcon); v("FrontIcon", FrontIcon); }
};

class InterfaceConfig : public ConfigAsset {
 public:
  TexureRef GoldIcon, SilverIcon, BronzeIcon;
  engine::Color PositiveColor = engine::Color::green();  // a faster split
  engine::Color NegativeColor = engine::Color::red();    // a slower split
  std::vector<ClassColorPair> ClassColorPairs;
  std::vector<RarityColorPair> RarityColorPairs;
  std::vector<engine::Color> BackgroundColors;
  std::vector<TrackTypeColorPair> TrackTypeColorPairs;
  std::vector<RootMapIconPair> RootMapIconPairs;
  std::vector<CurrencyIconPair> CurrencyIconPairs;
  std::vector<TexureRef> _randomRewardCardBackIcon;
  std::vector<RewardCardMedalPair> _rewardCardsMedalPairs;
  std::vector<TexureRef> CupImages;         // by cup number
  std::vector<engine::Color> CupColors;     // by cup number

  // White when no pair has the letter.
  engine::Color GetColorByClass(CarRatingLetter carClass) const;
  // The text read as a letter name (case-sensitive) or number; any other text counts as C.
  engine::Color GetColorByClass(const std::string& carClass) const;
  // Two transparent black colours when no pair has the rarity (or the type).
  std::vector<engine::Color> GetColorsByRarity(ObjectRarity rarity) const;
  std::vector<engine::Color> GetTrackTypeColors(TrackType trackType) const;
  // Colour `index` of the type's set; transparent black past the set, as for a type without one.
  engine::Color GetTrackTypeColor(TrackType trackType, std::size_t index) const;
  // Nothing when no pair matches.
  const TexureRef* GetTrackTypeIcon(TrackType trackType) const;
  const TexureRef* GetRootMapIcon(const GORef& rootMap) const;
  const TexureRef* GetCurrencyIcon(Currency currency) const;
  const std::vector<TexureRef>& GetRewardCardBackImageRandom() const { return _randomRewardCardBackIcon; }
  // [FrontIcon, BackIcon] of the first pair of that medal; nothing (both null) when none.
  std::array<const TexureRef*, 2> GetRewardCardBackImage(RecordMedal medal) const;

  template <class V> void fields(V& v) {
    v("GoldIcon", GoldIcon); v("SilverIcon", SilverIcon); v("BronzeIcon", BronzeIcon);
    v("PositiveColor", PositiveColor); v("NegativeColor", NegativeColor); v("ClassColorPairs", ClassColorPairs);
    v("RarityColorPairs", RarityColorPairs); v("BackgroundColors", BackgroundColors);
    v("TrackTypeColorPairs", TrackTypeColorPairs); v("RootMapIconPairs", RootMapIconPairs);
    v("CurrencyIconPairs", CurrencyIconPairs); v("_randomRewardCardBackIcon", _randomRewardCardBackIcon);
    v("_rewardCardsMedalPairs", _rewardCardsMedalPairs); v("CupImages", CupImages); v("CupColors", CupColors);
  }
};
