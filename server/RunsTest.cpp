/*
 * Exercises the upload checks directly, without a server or a store. Each test pairs texts that
 * must pass with near misses that break one rule. The ghost cases build wire texts with the
 * wireGhost helper or pack broken ones by hand, so that the different stages of the check each get
 * something to refuse.
 */
#include "server/Runs.h"

#include <gtest/gtest.h>

#include "engine/codecs/Base64.h"
#include "engine/codecs/Compression.h"
#include "server/testing/WireGhost.h"

using namespace server;

using server::testing::wireGhost;

TEST(RunsTest, RecordTexts) {
  EXPECT_EQ(raceHundredths("6543"), 6543);
  EXPECT_EQ(raceHundredths("007"), 7);
  // "5" is below the two-digit minimum, "000" is not more than 0, and the last text has 13 digits,
  // one over the cap.
  for (const char* bad : {"", "5", "000", "65.43", "-100", "12a", "1234567890123"})
    EXPECT_FALSE(raceHundredths(bad)) << bad;
  EXPECT_EQ(driftScore("1234"), 1234.0);
  EXPECT_EQ(driftScore("870.5"), 870.5);
  for (const char* bad : {"", "0", "0.0", "-5", "NaN", "Infinity", "1,5", " 12", "lots"}) EXPECT_FALSE(driftScore(bad)) << bad;
}

TEST(RunsTest, CarTextsAndCheckpointStrings) {
  EXPECT_TRUE(isCarText("24.0.3.1.5.0"));
  for (const char* bad : {"", "24.0.3.1.5", "24.0.3.1.5.0.1", "24.0.x.1.5.0", "24..3.1.5.0", "99999999999.0.0.0.0.0"})
    EXPECT_FALSE(isCarText(bad)) << bad;
  for (const char* good : {"", "1230568", "1230568;2451230", "123:10000;10500"}) EXPECT_TRUE(isCheckpointString(good)) << good;
  // "1234" leaves no digit for the key, "123:1000" has one time digit too few after a colon, and
  // "1230568;" ends in an empty piece.
  for (const char* bad : {";", "1234", "1230568;", "12a0568", "123:", ":10000", "123:1000", "123,10000", "1.5;0568"})
    EXPECT_FALSE(isCheckpointString(bad)) << bad;
}

TEST(RunsTest, WireGhostsMustDecodeAndFitTheTime) {
  // 60 s at 5 frames per second: 300 frames by the finish, a few more until the save.
  struct Case {
    std::string data;
    std::int64_t hundredths;
    bool ok;
    const char* what;
  };
  // At 6000 hundredths and rate 5, 299 to 351 frames pass, so 299 is the lowest count accepted
  // while 200 and 400 fall outside. At rate 2 the range is 119 to 141, which admits 120.
  const Case cases[] = {
      {wireGhost(310), 6000, true, "a run with its roll-out"},
      {wireGhost(299), 6000, true, "one frame short of the finish"},
      {wireGhost(310, 5, 3, "12,30;55,70"), 6000, true, "with nitro uses"},
      {wireGhost(120, 2), 6000, true, "another record rate"},
      {wireGhost(2999), 90000, true, "a full buffer ends a long run's recording"},
      {wireGhost(200), 6000, false, "too few frames for the time"},
      {wireGhost(400), 6000, false, "too many frames for the time"},
      {wireGhost(310) + "_", 6000, false, "an empty nitro list"},
      {wireGhost(310) + "_12;30", 6000, false, "a nitro list that is no pairs"},
      {wireGhost(310, 1), 6000, false, "a record rate below 2"},
      {wireGhost(310, 5, 0), 6000, false, "no version"},
      {wireGhost(3001), 60100, false, "more than the buffer holds"},
      {"", 6000, false, "no ghost"},
      {"not base64!", 6000, false, "no Base64"},
      {engine::base64Encode(std::string_view("plain text")), 6000, false, "no GZip"},
      {engine::base64Encode(engine::Compression::gzip(std::string_view("AwUAAA"))), 6000, false, "inner text no Base64"},
      {engine::base64Encode(engine::Compression::gzip(std::string(50000, 'A'))), 6000, false, "over the cap"},
  };
  for (const Case& c : cases) {
    std::string why;
    // `why` is printed on a mismatch, so a wrongly refused ghost shows which check stopped it.
    EXPECT_EQ(isWireGhost(c.data, c.hundredths, &why), c.ok) << c.what << ": " << why;
  }
}
