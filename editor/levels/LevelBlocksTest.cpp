#include "editor/levels/LevelBlocks.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/codecs/Binary.h"

using namespace LevelBlocks;
using engine::Bytes;

namespace {

const std::string kDayRace = R"({"BiomeType":1,"TrackType":0})";
const std::string kClassA = R"({"CarRating":2})";

ObjectRecord cone(std::int32_t uid, float x) {
  ObjectRecord o;
  o.uid = uid;
  o.resourcePath = "Props/Cone";
  o.position = {x, 0.5f, -2};
  o.rotation = engine::Quaternion::euler(0, 30, 0);
  o.scale = {1, 2, 1};
  o.sleepingAtStart = true;
  o.hasColor = uid % 2 == 0;
  if (o.hasColor) o.color = {0.25f, 0.5f, 1.0f, 1.0f};
  o.hasVariation = true;
  o.variation = uid;
  return o;
}

// An older object record written by hand, as versions 1 and 2 laid them out.
void writeOldRecord(engine::BinaryWriter& w, std::uint8_t version, const ObjectRecord& o) {
  if (version == 2) w.i32(o.uid);
  w.string(o.resourcePath);
  for (float f : {o.position.x, o.position.y, o.position.z, o.rotation.x, o.rotation.y, o.rotation.z, o.rotation.w,
                  o.scale.x, o.scale.y, o.scale.z})
    w.f32(f);
  if (version == 2) w.u8(o.sleepingAtStart ? 1 : 0);
  w.u8(o.hasColor ? 1 : 0);
  if (o.hasColor) {
    w.f32(o.color.r);
    w.f32(o.color.g);
    w.f32(o.color.b);
  }
}

}  // namespace

TEST(LevelBlocksTest, EmptyDayRaceDataBlockIs43Bytes) {
  DataBlock b;
  b.customData = kDayRace;
  Bytes bytes = writeData(b);
  ASSERT_EQ(bytes.size(), 43u);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(bytes[1], 0x1D);
  EXPECT_EQ(std::string(bytes.begin() + 2, bytes.begin() + 31), kDayRace);
  for (size_t i = 31; i < 43; ++i) EXPECT_EQ(bytes[i], 0) << "terrain, object and snap-link counts are zero";
}

TEST(LevelBlocksTest, MetaBlockOfClassAIs25BytesEndingWithTheClassLetter) {
  MetaBlock m;
  m.safeCustomData = kClassA;
  Bytes bytes = writeMeta(m);
  ASSERT_EQ(bytes.size(), 25u);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(bytes[9], 0x0F);
  EXPECT_EQ(bytes[bytes.size() - 16], 0x0F);
  EXPECT_EQ(readSafeCustomData(bytes).value(), kClassA);
  MetaRead back = readMeta(bytes);
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(back.block.hasSafeCustomData);
  EXPECT_EQ(back.block.safeCustomData, kClassA);
}

TEST(LevelBlocksTest, WriteReadWriteGivesEqualBytes) {
  DataBlock b;
  b.customData = kDayRace;
  TerrainRecord t;
  t.heightmapResolution = 3;
  t.size = {100, 20, 100};
  t.heights = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
  t.alphamapResolution = 2;
  t.alphamapWidth = 2;
  t.alphamapHeight = 2;
  t.alphamapLayers = 2;
  t.layerTextures = {0, -1};
  t.splatWeights = {1, 0, 0.5f, 0.5f, 0, 1, 0.25f, 0.75f};
  b.terrains.push_back(t);
  for (int i = 0; i < 5; ++i) b.objects.push_back(cone(i + 1, static_cast<float>(i)));
  b.snapLinks = {{"3_0", 3}, {"4_1", 4}};
  Bytes first = writeData(b);
  DataRead r = readData(first);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.block, b);
  EXPECT_EQ(writeData(r.block), first);

  MetaBlock m;
  m.pairs = {{"author", "me"}, {"note", ""}};
  m.icon = {0x89, 'P', 'N', 'G'};
  m.safeCustomData = kClassA;
  Bytes meta = writeMeta(m);
  MetaRead mr = readMeta(meta);
  ASSERT_TRUE(mr.ok());
  EXPECT_EQ(writeMeta(mr.block), meta);
}

TEST(LevelBlocksTest, ReadsVersionOneAndTwoRecords) {
  for (std::uint8_t version : {std::uint8_t{1}, std::uint8_t{2}}) {
    engine::BinaryWriter w;
    w.u8(version);
    w.string(kDayRace);
    w.i32(0);
    w.i32(2);
    ObjectRecord a = cone(7, 1), b = cone(8, 2);
    writeOldRecord(w, version, a);
    writeOldRecord(w, version, b);
    if (version == 2) {
      w.i32(1);
      w.string("8_0");
      w.i32(8);
    }
    Bytes bytes = w.take();
    DataRead r = readData(bytes);
    ASSERT_TRUE(r.ok()) << "version " << int(version) << ": " << r.error;
    ASSERT_EQ(r.block.objects.size(), 2u);
    const ObjectRecord& got = r.block.objects[1];
    EXPECT_EQ(got.resourcePath, "Props/Cone");
    EXPECT_EQ(got.position, b.position);
    EXPECT_EQ(got.hasColor, b.hasColor);
    EXPECT_FALSE(got.hasVariation) << "older records carry no variation";
    if (version == 1) {
      EXPECT_EQ(got.uid, 0) << "version 1 has no UIDs";
      EXPECT_FALSE(got.sleepingAtStart);
      EXPECT_TRUE(r.block.snapLinks.empty());
    } else {
      EXPECT_EQ(got.uid, 8);
      EXPECT_TRUE(got.sleepingAtStart);
      ASSERT_EQ(r.block.snapLinks.size(), 1u);
    }
  }
}

TEST(LevelBlocksTest, UnsupportedVersionIsReportedAndReadAsVersionThree) {
  DataBlock b;
  b.customData = kDayRace;
  b.objects.push_back(cone(2, 0));
  Bytes bytes = writeData(b);
  bytes[0] = 4;
  DataRead r = readData(bytes);
  EXPECT_TRUE(r.ok());
  EXPECT_NE(r.versionError.find("'4'"), std::string::npos);
  ASSERT_EQ(r.block.objects.size(), 1u);
  EXPECT_EQ(r.block.objects[0].variation, 2);
}

TEST(LevelBlocksTest, TruncatedOrHostileBlocksEndCleanly) {
  DataBlock b;
  b.customData = kDayRace;
  for (int i = 0; i < 3; ++i) b.objects.push_back(cone(i + 1, static_cast<float>(i)));
  Bytes whole = writeData(b);
  // Every prefix: never a crash, and an object is only returned once it was read whole.
  for (size_t n = 0; n < whole.size(); ++n) {
    Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    DataRead r = readData(part);
    EXPECT_FALSE(r.ok()) << "prefix of " << n << " bytes";
    for (auto& o : r.block.objects) EXPECT_EQ(o.resourcePath, "Props/Cone");
  }
  // A count far beyond the bytes left is refused before anything is allocated.
  Bytes huge = whole;
  size_t countAt = 1 + 1 + 29 + 4;
  huge[countAt] = 0xFF;
  huge[countAt + 1] = 0xFF;
  huge[countAt + 2] = 0xFF;
  huge[countAt + 3] = 0x7F;
  EXPECT_NE(readData(huge).error.find("does not fit"), std::string::npos);
  // A terrain of absurd resolution likewise.
  engine::BinaryWriter w;
  w.u8(3);
  w.string(kDayRace);
  w.i32(1);
  w.i32(1 << 20);
  EXPECT_FALSE(readData(w.data()).ok());
  // Meta blocks too short for the class letter.
  EXPECT_FALSE(readSafeCustomData(Bytes{3, 0, 0}).has_value());
  EXPECT_FALSE(readMeta(Bytes{3, 0xFF, 0xFF, 0xFF, 0x7F}).ok());
}

TEST(LevelBlocksTest, HeaderRewriteKeepsEveryOtherByte) {
  DataBlock b;
  b.customData = kDayRace;
  b.objects.push_back(cone(1, 0));
  Bytes bytes = writeData(b);
  Bytes before = bytes;
  const std::string nightDrift = R"({"BiomeType":0,"TrackType":1})";
  ASSERT_TRUE(rewriteHeaderInPlace(bytes, nightDrift));
  EXPECT_EQ(bytes.size(), before.size());
  EXPECT_EQ(readCustomData(bytes).value(), nightDrift);
  EXPECT_TRUE(std::equal(bytes.begin() + 31, bytes.end(), before.begin() + 31));
  // Not in place: another version, or a custom data of another length.
  Bytes v2 = before;
  v2[0] = 2;
  EXPECT_FALSE(rewriteHeaderInPlace(v2, nightDrift));
  EXPECT_EQ(v2[0], 2);
  EXPECT_FALSE(rewriteHeaderInPlace(bytes, R"({"BiomeType":10,"TrackType":1})"));
}

TEST(LevelBlocksTest, PeekReadsCountWithoutObjects) {
  DataBlock b;
  b.customData = kDayRace;
  for (int i = 0; i < 4; ++i) b.objects.push_back(cone(i, 0));
  DataPeek p = peekData(writeData(b));
  EXPECT_TRUE(p.error.empty());
  EXPECT_EQ(p.objectCount, 4);
  EXPECT_EQ(p.customData, kDayRace);
}
