#include "race/ghosts/ShadowDataConverter.h"

#include <gtest/gtest.h>

#include "engine/base/Error.h"

TEST(ShadowDataConverterTest, RecordTextsFromTheServer) {
  struct Case {
    TrackType tt;
    const char* text;
    float record;
  };
  for (Case c : {Case{TrackType::Race, "12345", 123.45f}, {TrackType::Race, "6543", 65.43f},
                 {TrackType::Race, "10000", 100.0f}, {TrackType::Race, "05", 0.05f}, {TrackType::Drift, "870", 870.0f},
                 {TrackType::Drift, "0", 0.0f}, {TrackType::All, "anything", -1.0f}})
    EXPECT_FLOAT_EQ(ShadowDataConverter::GetRecordFromServer(c.tt, c.text), c.record) << c.text;

  for (const char* bad : {"", "5", "12a45", "NaN"})
    EXPECT_THROW(ShadowDataConverter::GetRecordFromServer(TrackType::Race, bad), engine::GameError) << bad;
  for (const char* bad : {"", "lots", "Infinity"})
    EXPECT_THROW(ShadowDataConverter::GetRecordFromServer(TrackType::Drift, bad), engine::GameError) << bad;
}

TEST(ShadowDataConverterTest, CarTextsFromTheServer) {
  CarSkin skin = ShadowDataConverter::GetCarSkinFromString("24.0.3.1.5.0");
  EXPECT_EQ(skin, (CarSkin{24, 0, 3, 1, 5, 0}));
  for (const char* bad : {"", "24.0.3.1.5", "24.0.3.x.5.0", "24..3.1.5.0"})
    EXPECT_THROW(ShadowDataConverter::GetCarSkinFromString(bad), engine::GameError) << bad;
}
