/*
 * Checks the converter's strings with tables of exact texts, in both directions where a reader and
 * a writer exist. Values that lose precision on the way are compared with what survives:
 * hundredths of a second and the whole part of a checkpoint key. Each reader also gets a list of
 * malformed texts and must throw for every one.
 */
#include "race/ghosts/ShadowDataConverter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Log.h"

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

  // "NaN" is long enough to pass the length check and is cut into "N.aN", so it must fail in the
  // parser, as "12a.45" does.
  for (const char* bad : {"", "5", "12a45", "NaN"})
    EXPECT_THROW(ShadowDataConverter::GetRecordFromServer(TrackType::Race, bad), engine::GameError) << bad;
  // Drift texts have no length check, so the empty one must be refused by the parser.
  for (const char* bad : {"", "lots", "Infinity"})
    EXPECT_THROW(ShadowDataConverter::GetRecordFromServer(TrackType::Drift, bad), engine::GameError) << bad;
}

TEST(ShadowDataConverterTest, CarTextsFromTheServer) {
  CarSkin skin = ShadowDataConverter::GetCarSkinFromString("24.0.3.1.5.0");
  EXPECT_EQ(skin, (CarSkin{24, 0, 3, 1, 5, 0}));
  // In turn: nothing, five parts, a letter, and an empty part in the middle.
  for (const char* bad : {"", "24.0.3.1.5", "24.0.3.x.5.0", "24..3.1.5.0"})
    EXPECT_THROW(ShadowDataConverter::GetCarSkinFromString(bad), engine::GameError) << bad;
}

// The text read back has its own column because writing may round: 0.125 s is sent as "012" and
// returns as 0.12 s.
TEST(ShadowDataConverterTest, RecordTextsForTheServer) {
  struct Case {
    TrackType tt;
    float record;
    const char* text;
    float readBack;
  };
  for (Case c : {Case{TrackType::Race, 65.43f, "6543", 65.43f}, {TrackType::Race, 5.5f, "550", 5.5f},
                 {TrackType::Race, 0.07f, "007", 0.07f}, {TrackType::Race, 100.0f, "10000", 100.0f},
                 {TrackType::Race, 0.125f, "012", 0.12f} /* a half goes to the even hundredth */,
                 {TrackType::Race, 0.0f, "000", 0.0f}, {TrackType::Drift, 1234.0f, "1234", 1234.0f},
                 {TrackType::Drift, 870.5f, "870.5", 870.5f}, {TrackType::Drift, 0.0f, "0", 0.0f}}) {
    auto text = ShadowDataConverter::GetRecordForServer(c.tt, c.record);
    ASSERT_TRUE(text) << c.text;
    EXPECT_EQ(*text, c.text);
    EXPECT_FLOAT_EQ(ShadowDataConverter::GetRecordFromServer(c.tt, *text), c.readBack) << c.text << " reads back";
  }
  EXPECT_FALSE(ShadowDataConverter::GetRecordForServer(TrackType::All, 12)) << "track type All sends no record";
}

TEST(ShadowDataConverterTest, ModeNumbers) {
  struct Case {
    TrackLoaderCaller caller;
    TrackType tt;
    const char* mode;
  };
  // Only Menu leaves the extra 1 off; the other callers used here all add it, to 0 for race and to
  // 8 for drift.
  for (Case c : {Case{TrackLoaderCaller::Menu, TrackType::Race, "0"}, {TrackLoaderCaller::Daily, TrackType::Race, "1"},
                 {TrackLoaderCaller::CustomTracks, TrackType::Race, "1"}, {TrackLoaderCaller::Editor, TrackType::Race, "1"},
                 {TrackLoaderCaller::Menu, TrackType::Drift, "8"}, {TrackLoaderCaller::CustomTracks, TrackType::Drift, "9"}})
    EXPECT_EQ(ShadowDataConverter::GetMode(c.caller, c.tt), c.mode);
}

TEST(ShadowDataConverterTest, CheckpointStringsBothWays) {
  struct Case {
    std::vector<Checkpoint> splits;  // LastRecord, PositionMag
    const char* text;
  };
  // 99.994 s is the edge of the short form: it rounds to 9999, still four digits, so no ":" is
  // written. In the row before it, 9.5 s is padded to "0950" after key 7.
  const Case cases[] = {
      {{}, ""},
      {{{5.678f, 123.7f}, {12.3f, 245.2f}}, "1230568;2451230"},
      {{{9.5f, 7.9f}}, "70950"},
      {{{99.994f, 50.0f}}, "509999"},
      // From 100 s on the time has five digits: a ":" keeps it apart from the key.
      {{{100.0f, 123.0f}, {5.0f, 1.0f}, {754.31f, 2048.6f}}, "123:10000;10500;2048:75431"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShadowDataConverter::GetCheckpointsString(c.splits), c.text);
    auto back = ShadowDataConverter::GetCheckpointsFromString(c.text);
    ASSERT_EQ(back.size(), c.splits.size()) << c.text;
    for (std::size_t i = 0; i < back.size(); ++i) {
      EXPECT_FLOAT_EQ(back[i].PositionMag, std::trunc(c.splits[i].PositionMag)) << c.text;
      // Rounding to hundredths moves a split by half a hundredth at most: 5.678 s comes back as
      // 5.68 s.
      EXPECT_NEAR(back[i].LastRecord, c.splits[i].LastRecord, 0.005f) << c.text;
    }
  }
  // Each text breaks one rule, such as a missing key (":10000"), an empty last piece ("1230568;")
  // or a time too short for its ":" ("123:0950"). "123,10000" has no ":" and is cut into "123,1"
  // and "0000", so its key fails.
  for (const char* bad : {";", "1234", "12a4567", "1230568;", "123:", ":10000", "123:1x000", "123:0950", "123,10000"})
    EXPECT_THROW(ShadowDataConverter::GetCheckpointsFromString(bad), engine::GameError) << bad;
}

TEST(ShadowDataConverterTest, CarTextsForTheServer) {
  EXPECT_EQ(ShadowDataConverter::GetCarSkinInString(CarSkin{24, 0, 3, 1, 5, 0}), "24.0.3.1.5.0");
  // Six different ids, so that two swapped fields would show.
  CarSkin skin{7, 2, 11, 0, 13, 4};
  EXPECT_EQ(ShadowDataConverter::GetCarSkinFromString(ShadowDataConverter::GetCarSkinInString(skin)), skin);
}

TEST(ShadowDataConverterTest, GhostsOnTheWire) {
  engine::Bytes bytes{3, 5, 0, 0, 0, 0, 0x80, 0, 0x80, 0, 0x80, 64, 1, 0, 0};
  std::string wire = ShadowDataConverter::GetZipedShadow(bytes);
  EXPECT_EQ(ShadowDataConverter::GetUnzipedShadow(wire), "AwUAAAAAgACAAIBAAQAA");
  // The nitro list is not packed: it is added to the wire text as it is and must come back
  // unchanged.
  EXPECT_EQ(ShadowDataConverter::GetUnzipedShadow(wire + "_12,30;55,70"), "AwUAAAAAgACAAIBAAQAA_12,30;55,70");
  EXPECT_EQ(ShadowDataConverter::GetUnzipedShadow(wire + "_"), "AwUAAAAAgACAAIBAAQAA_") << "empty pieces kept";
  engine::Log::setEcho(false);
  // Base64 that was never packed, a nitro part that is no frame pair, and a second nitro part.
  // Unpacking logs its reason, so the echo is off meanwhile.
  for (const std::string bad : {std::string("AwUAAAAA"), wire + "_x", wire + "_1,2_3,4"})
    EXPECT_THROW(ShadowDataConverter::GetUnzipedShadow(bad), engine::GameError) << bad;
  engine::Log::setEcho(true);
}
