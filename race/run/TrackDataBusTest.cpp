#include <gtest/gtest.h>

#include "engine/codecs/Fields.h"
#include "race/run/TrackDataBus.h"

namespace {

// The bus is made holding a new record; other tests of this program may have used the bus already.
TEST(TrackDataBus, ANewRecordHasTrackIdZeroAndEmptyRecords) {
  const TrackData d;
  EXPECT_EQ(d.TrackID, 0);
  EXPECT_EQ(d.TrackVersion, 0);
  EXPECT_TRUE(d.TrackName.empty());
  EXPECT_EQ(d.TrackLoaderCaller, TrackLoaderCaller::Menu);
  EXPECT_EQ(d.TrackMenuCaller, MenuCaller::Editor);
  EXPECT_EQ(d.CustomData.BiomeType, BiomeType::Night);
  EXPECT_EQ(d.CustomData.TrackType, TrackType::Race);
  EXPECT_EQ(d.SafeCustomData.CarRating, CarRatingLetter::C);
  EXPECT_EQ(d.SteerInputType, Tarvik::SteerInputType::Classic);
  EXPECT_TRUE(d.PlayedTracks.empty());
  EXPECT_EQ(&TrackDataBus::Instance(), &TrackDataBus::Instance());
}

TEST(TrackDataBus, ClearResetsTheRunButKeepsSteeringAndCupMedals) {
  TrackDataBus& bus = TrackDataBus::Instance();
  TrackData& d = bus.Data;
  d.TrackName = "Level_3";
  d.TrackListName = "Fast Race";
  d.TrackID = 12;
  d.TrackVersion = 4;
  d.TrackClass = CarRatingLetter::S;
  d.TrackLoaderCaller = TrackLoaderCaller::Daily;
  d.CustomData = {BiomeType::Day, TrackType::Drift};
  d.SafeCustomData.CarRating = CarRatingLetter::X;
  d.MedalRequirmentsFile.path = "levels/medals_12.json";
  d.MedalRequirmentsFile.guid = "g12";
  d.TrackMenuCaller = MenuCaller::Carrier;
  d.CarBus.Name = "Pebble";
  d.CarBus.CarRating = 310;
  d.IsTrackFromServer = true;
  d.DuelPlayerID = "77";
  d.SteerInputType = Tarvik::SteerInputType::Accelometer;
  d.MedalsGainedInThisList = 5;
  bus.AddPlayedTrack(3);

  bus.Clear();
  EXPECT_EQ(d.TrackID, -1);
  EXPECT_EQ(d.TrackVersion, -1);
  EXPECT_EQ(d.TrackName, "");
  EXPECT_EQ(d.TrackListName, "");
  EXPECT_EQ(d.DuelPlayerID, "");
  EXPECT_EQ(d.TrackClass, CarRatingLetter::C);
  EXPECT_EQ(d.TrackLoaderCaller, TrackLoaderCaller::Menu);
  EXPECT_EQ(d.CustomData.BiomeType, BiomeType::Night);
  EXPECT_EQ(d.CustomData.TrackType, TrackType::Race);
  EXPECT_EQ(d.SafeCustomData.CarRating, CarRatingLetter::C);
  EXPECT_EQ(d.TrackMenuCaller, MenuCaller::Editor);
  EXPECT_TRUE(d.MedalRequirmentsFile.path.empty());
  EXPECT_FALSE(d.MedalRequirmentsFile);
  EXPECT_EQ(d.CarBus.Name, "");
  EXPECT_EQ(d.CarBus.CarRating, 0);
  EXPECT_FALSE(d.IsTrackFromServer);
  EXPECT_TRUE(d.PlayedTracks.empty());
  EXPECT_EQ(d.SteerInputType, Tarvik::SteerInputType::Accelometer);
  EXPECT_EQ(d.MedalsGainedInThisList, 5);
}

TEST(TrackDataBus, PlayedTracksKeepTheLatestFive) {
  TrackDataBus& bus = TrackDataBus::Instance();
  bus.Clear();
  for (int id = 1; id <= 7; ++id) bus.AddPlayedTrack(id);
  EXPECT_EQ(bus.Data.PlayedTracks, (std::deque<std::int32_t>{3, 4, 5, 6, 7}));
}

TEST(TrackDataBus, CustomRecordsReadAndWriteTheirLevelFileFields) {
  TrackCustomData custom;
  ASSERT_TRUE(engine::readJsonText(R"({"BiomeType":1,"TrackType":1})", custom));
  EXPECT_EQ(custom.BiomeType, BiomeType::Day);
  EXPECT_EQ(custom.TrackType, TrackType::Drift);
  TrackSafeCustomData safe;
  safe.CarRating = CarRatingLetter::A;
  EXPECT_EQ(engine::jsonDump(engine::toJson(safe)), R"({"CarRating":2})");
}

}  // namespace
