/*
 * Pins the frame format to exact numbers: how positions and angles round and wrap, the byte order
 * of a written frame, and which records of a buffer come back. The buffer test builds on the
 * values of the two before it, so a changed scale or rounding rule shows in several places.
 */
#include "race/ghosts/ShadowFrames.h"

#include <gtest/gtest.h>

#include "engine/codecs/Bytes.h"

TEST(ShadowFramesTest, PositionsToTenthsWithTiesToEven) {
  struct Case {
    float v;
    std::uint16_t stored;
  };
  for (Case c : {Case{0.0f, 32768}, {12.34f, 32891}, {-100.25f, 31766} /* 31765.5 */, {1.05f, 32778} /* 32778.5 */,
                 {-3276.8f, 0}, {3276.7f, 65535}, {3276.75f, 0} /* wraps */, {-3300.0f, 65304} /* wraps */})
    EXPECT_EQ(ShadowFrames::Position(c.v), c.stored) << c.v;
  // The hundredths are lost in storing: 3289.1 − 3276.8 gives 12.3, not 12.34.
  EXPECT_NEAR(ShadowFrames::PositionFromStored(32891), 12.3f, 1e-3f) << "32-bit float steps near 3276.8";
  EXPECT_FLOAT_EQ(ShadowFrames::PositionFromStored(0), -3276.8f);
}

TEST(ShadowFramesTest, AngleBytes) {
  struct Case {
    float degrees;
    std::uint8_t stored;
  };
  for (Case c : {Case{0, 0}, {90, 64}, {180, 128}, {359, 255}, {359.9f, 0} /* 256 wraps */, {360, 0}, {-20, 0},
                 {720, 0}, {0.704225361f, 0} /* × 0.71 = 0.5: ties to even */,
                 {2.11267614f, 2} /* 1.5 */, {3.52112675f, 2} /* 2.5 */})
    EXPECT_EQ(ShadowFrames::Angle(c.degrees), c.stored) << c.degrees;
  EXPECT_NEAR(ShadowFrames::AngleFromStored(64), 90.14f, 0.01f);
}

TEST(ShadowFramesTest, FrameBytesAndAWholeBuffer) {
  engine::Bytes buffer{3, 5, 0, 0, 0};
  buffer.resize(5 + 3 * 10);
  ShadowFrames::Write(buffer.data() + 5, {12.34f, 0, -100.25f}, {90, 180, 359.9f}, true);
  ShadowFrames::Write(buffer.data() + 15, {1, 2, 3}, {0, 90, 0}, false);
  // 12.34 is stored as 32891 = 0x807B, low byte first, and −100.25 as 31766 = 0x7C16. The z angle
  // comes before the ground flag: 359.9 wraps to 0, then 1 for grounded, then x 90 as 64 and y 180
  // as 128.
  const engine::Bytes frame0{0x7B, 0x80, 0x00, 0x80, 0x16, 0x7C, 0, 1, 64, 128};
  EXPECT_EQ(engine::Bytes(buffer.begin() + 5, buffer.begin() + 15), frame0);

  auto records = ShadowFrames::ReadAll(buffer);
  ASSERT_EQ(records.size(), 3u) << "floor(35 / 10)";
  EXPECT_NEAR(records[0].pos.x, 12.3f, 1e-3f);
  EXPECT_NEAR(records[0].pos.z, -100.2f, 1e-3f);
  EXPECT_TRUE(records[0].grounded);
  EXPECT_FALSE(records[1].grounded);
  EXPECT_NEAR(records[1].rot.eulerAngles().y, 90.14f, 0.05f);
  EXPECT_EQ(records[2].pos, engine::Vector3{}) << "the last record is never read";

  engine::Bytes oneFrame{3, 5, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_TRUE(ShadowFrames::ReadAll(oneFrame).empty()) << "fewer than two records";
  EXPECT_TRUE(ShadowFrames::ReadAll({}).empty());
}
