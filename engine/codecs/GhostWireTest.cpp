#include "engine/codecs/GhostWire.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Compression.h"

using engine::Bytes;
using engine::GhostWire;

namespace {
class GhostWireTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::setEcho(false); }
  void TearDown() override { engine::Log::setEcho(true); }
};

// A header (version, rate) and `frames` frames of counting bytes.
Bytes ghost(int frames, std::uint8_t version = 3, std::uint8_t rate = 5) {
  Bytes b{version, rate, 0, 0, 0};
  for (int i = 0; i < frames * 10; ++i) b.push_back(static_cast<std::uint8_t>(i));
  return b;
}

std::string wireOfText(const std::string& inner) {
  return engine::base64Encode(engine::Compression::gzip(inner));
}
}  // namespace

TEST_F(GhostWireTest, WireFormRoundTripKeepsTheNitroPart) {
  for (const std::string nitro : {"", "_12,30;55,70", "_0,5"}) {
    std::string text = engine::base64Encode(ghost(7)) + nitro;
    std::string wire = GhostWire::zip(text);
    EXPECT_EQ(wire.substr(wire.size() - nitro.size()), nitro) << "the nitro part travels as it is";
    EXPECT_EQ(GhostWire::unzip(wire), text);
  }
}

TEST_F(GhostWireTest, ReadsAFixedWireForm) {
  // Made once by another GZip writer: the ghost of a header and one frame, nitro from frame 0 to 5. GZip output may
  // differ between zlib versions; reading an existing wire form may not.
  const std::string wire = "H4sIAAAAAAAC/3MsD3UEgXRHZ0dHTydHx0BHRwBK5JXKFAAAAA==_0,5";
  auto text = GhostWire::unzip(wire);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "AwUAAAAAgACAAIBAAQAA_0,5");
}

TEST_F(GhostWireTest, RefusesWhatNoRecordingMakes) {
  const std::string good = engine::base64Encode(ghost(2));
  struct Case {
    std::string wire;
    const char* why;
  };
  const Case cases[] = {
      {"not base64!", "outer text is not Base64"},
      {engine::base64Encode(std::string("plain, not gzip")), "not GZip"},
      {wireOfText("%%%%"), "inner text is not Base64"},
      {wireOfText(engine::base64Encode(Bytes(GhostWire::kMaxBytes + 1, 0))), "longer than a full buffer"},
      {wireOfText(std::string(GhostWire::kMaxText + 4, 'A')), "unpacks past the cap"},
      {GhostWire::zip(good) + "_1,2_3,4", "two nitro parts"},
      {GhostWire::zip(good) + "_12", "nitro use without end"},
      {GhostWire::zip(good) + "_a,b", "nitro frames that are no numbers"},
      {GhostWire::zip(good) + "_-1,4", "a negative frame"},
      {GhostWire::zip(good) + "_1,2,3", "three numbers"},
      {GhostWire::zip(good) + "_1,3001", "a frame past a full buffer"},
  };
  for (const Case& c : cases) EXPECT_FALSE(GhostWire::unzip(c.wire)) << c.why;

  EXPECT_TRUE(GhostWire::unzip(wireOfText(engine::base64Encode(Bytes(GhostWire::kMaxBytes, 0)))))
      << "a full buffer is the largest ghost";
  EXPECT_TRUE(GhostWire::unzip(GhostWire::zip(good) + "_")) << "an empty list is no use";
}

TEST_F(GhostWireTest, NitroListsReadAsThePlayerReadsThem) {
  EXPECT_EQ(GhostWire::parseNitroList("12,30;55,70"), (GhostWire::NitroUses{{12, 30}, {55, 70}}));
  EXPECT_EQ(GhostWire::parseNitroList(";12,30;;"), (GhostWire::NitroUses{{12, 30}})) << "empty pieces skipped";
  EXPECT_EQ(GhostWire::parseNitroList(""), GhostWire::NitroUses{});
  EXPECT_EQ(GhostWire::nitroListText({{12, 30}, {55, 70}}), "12,30;55,70");
  EXPECT_EQ(GhostWire::nitroListText({}), "");
}

TEST_F(GhostWireTest, SummaryAndFramesThatFitTheTime) {
  auto s = GhostWire::inspect(GhostWire::zip(engine::base64Encode(ghost(52, 2, 5)) + "_3,9"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->version, 2);
  EXPECT_EQ(s->rate, 5);
  EXPECT_EQ(s->frames, 52);
  EXPECT_EQ(s->nitro, (GhostWire::NitroUses{{3, 9}}));
  EXPECT_FALSE(GhostWire::inspect(GhostWire::zip(engine::base64Encode(Bytes{3, 5, 0}))))
      << "no whole header";

  struct Case {
    int frames, rate;
    double seconds;
    bool fits;
  };
  for (Case c : {Case{52, 5, 10.0, true}, {48, 5, 10.0, true}, {47, 5, 10.0, false}, {2999, 5, 900.0, true},
                 {2998, 5, 900.0, false}, {5, 0, 1.0, false}, {60, 5, 0.0, false}}) {
    GhostWire::Summary g;
    g.frames = c.frames;
    g.rate = c.rate;
    EXPECT_EQ(GhostWire::framesFitTime(g, c.seconds), c.fits) << c.frames << " frames at " << c.rate << " for "
                                                                 << c.seconds << " s";
  }
}
