/*
 * Checks the link and code formats against fixed strings, so that a change of byte order, field
 * width or padding shows up even if writing and reading still agree with each other. Encoding is
 * compared with literal links, decoding with literal codes and one round trip, and refusals with
 * tables of malformed input. The fixture sets the base address that the expected links begin with.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/sharing/DeepLinkBuilder.h"
#include "engine/base/Log.h"
#include "engine/runtime/Settings.h"

namespace {

class DeepLinkBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::Settings::global().set("shareLinkBase", "https://cargame.example/share");
  }
};

TEST_F(DeepLinkBuilderTest, LinksCarryTheLittleEndianPayloadWithoutPadding) {
  // 1234 is 0x04D2, stored as D2 04 00 00, and slot 3 is stored as 03 00; these six bytes read
  // 0gQAAAMA in Base64.
  const std::array<int, 2> map{1234, 3};
  EXPECT_EQ(DeepLinkBuilder::BuildDeepLink(DeepLinkCase::Map, map), "https://cargame.example/share/map?c=0gQAAAMA");
  const std::array<int, 3> sharedDuel{42, 1234, 3};
  EXPECT_EQ(DeepLinkBuilder::BuildDeepLink(DeepLinkCase::ShareDuel, sharedDuel),
            "https://cargame.example/share/duel?c=KgAAANIEAAADAA");
  // Owner 0 marks a built-in track; 17 is 0x11, stored as 11 00 in the last two bytes.
  const std::array<int, 3> builtInDuel{42, 0, 17};
  EXPECT_EQ(DeepLinkBuilder::BuildDeepLink(DeepLinkCase::ShareDuel, builtInDuel),
            "https://cargame.example/share/duel?c=KgAAAAAAAAARAA");
  EXPECT_EQ(DeepLinkBuilder::EncodeMap(1, 0x12345), DeepLinkBuilder::EncodeMap(1, 0x2345)) << "low 16 bits of the slot";
}

TEST_F(DeepLinkBuilderTest, UnknownCaseOrTooFewValuesGiveTheBaseAlone) {
  const std::array<int, 1> one{7};
  EXPECT_EQ(DeepLinkBuilder::BuildDeepLink(DeepLinkCase::Map, one), "https://cargame.example/share");
  const std::array<int, 2> two{7, 1};
  EXPECT_EQ(DeepLinkBuilder::BuildDeepLink(DeepLinkCase::ShareDuel, two), "https://cargame.example/share");
  // 5 is no named case, so no values are required and the switch is left without a match.
  EXPECT_EQ(DeepLinkBuilder::BuildDeepLink(static_cast<DeepLinkCase>(5), two), "https://cargame.example/share");
}

TEST_F(DeepLinkBuilderTest, CodesReadBackWhatWasWritten) {
  // -5 needs the sign bit of the owner field and 65535 is the largest slot that 16 bits hold, so
  // wrong signedness on either field would show.
  auto map = DeepLinkBuilder::DecodeMap(DeepLinkBuilder::EncodeMap(-5, 65535));
  ASSERT_TRUE(map);
  EXPECT_EQ(map->owner, -5);
  EXPECT_EQ(map->slot, 65535);

  auto duel = DeepLinkBuilder::DecodeDuel("KgAAANIEAAADAA");
  ASSERT_TRUE(duel) << "14 characters get their two \"=\" back";
  EXPECT_EQ(duel->player, 42);
  EXPECT_EQ(duel->owner, 1234);
  EXPECT_EQ(duel->track, 3);
  auto oneKept = DeepLinkBuilder::DecodeDuel("KgAAANIEAAADAA=");
  ASSERT_TRUE(oneKept) << "15 characters get one \"=\" back";
  EXPECT_EQ(oneKept->track, 3);
  auto padded = DeepLinkBuilder::DecodeDuel("KgAAANIEAAADAA==");
  ASSERT_TRUE(padded) << "16 characters decode unchanged";
  EXPECT_EQ(padded->owner, 1234);
}

TEST_F(DeepLinkBuilderTest, BadCodesAreRefused) {
  struct Case {
    const char* code;
    bool duel;
  };
  // The codes fail by length, by alphabet or by being the other link's payload. Eight characters
  // carry the 6 bytes of a map; 15 characters plus one "=" carry 11 bytes, one more than a duel
  // has.
  const Case cases[] = {
      {"", false},
      {"0gQAAAM", false},          // 7 characters
      {"0gQAAAMAAA==", false},     // 7 bytes
      {"0gQA*AMA", false},         // not Base64
      {"KgAAANIEAAADAA", false},   // a duel code in a map link
      {"0gQAAAMA", true},          // a map code in a duel link
      {"KgAAANIEAAADA", true},     // 13 characters
      {"KgAAANIEAAADAAB", true},   // 15 characters: 11 bytes
      {"KgAAANIEAAADAAAA", true},  // 12 bytes
      {"KgAAANIE%AADAA", true},
  };
  for (const Case& c : cases) {
    if (c.duel)
      EXPECT_FALSE(DeepLinkBuilder::DecodeDuel(c.code)) << c.code;
    else
      EXPECT_FALSE(DeepLinkBuilder::DecodeMap(c.code)) << c.code;
  }
}

TEST_F(DeepLinkBuilderTest, ShareCodesBothWays) {
  EXPECT_EQ(DeepLinkBuilder::ShareCode(1234, 3), "3037");
  EXPECT_EQ(DeepLinkBuilder::ShareCode(7, 0), "46");
  // 214748364 * 10 + 7 is exactly 2147483647, the largest id; one slot higher is refused.
  EXPECT_EQ(DeepLinkBuilder::ShareCode(214748364, 7), "7FFFFFFF");
  EXPECT_EQ(DeepLinkBuilder::ShareCode(214748364, 8), std::nullopt) << "above 31 bits";
  EXPECT_EQ(DeepLinkBuilder::ShareCode(3000000000LL, 1), std::nullopt) << "computed in 64 bits, no wrap";
  EXPECT_EQ(DeepLinkBuilder::ShareCode(5, 10), std::nullopt) << "one digit of slot";
  EXPECT_EQ(DeepLinkBuilder::TrackIdOf(1234, 3), 12343);

  // A case without parts must be refused.
  struct Case {
    const char* code;
    std::optional<std::pair<std::string, std::string>> parts;
  };
  using P = std::pair<std::string, std::string>;
  // 2e is 46, which splits into 4 and 6; 80000000 is 2147483648, one above the limit. A space
  // inside the text, a sign and the x of a 0x prefix are not digits.
  const Case cases[] = {
      {"3037", P{"1234", "3"}},    {"3037", P{"1234", "3"}},
      {" 3037\t", P{"1234", "3"}}, {"46", P{"7", "0"}},
      {"2e", P{"4", "6"}},         {"2E", P{"4", "6"}},
      {"5", P{"", "5"}},           {"7FFFFFFF", P{"214748364", "7"}},
      {"80000000", std::nullopt},  {"FFFFFFFFFF", std::nullopt},
      {"G", std::nullopt},         {"", std::nullopt},
      {"  ", std::nullopt},        {"30 37", std::nullopt},
      {"-1", std::nullopt},        {"0x46", std::nullopt},
  };
  for (const Case& c : cases) {
    auto parts = DeepLinkBuilder::ParseShareCode(c.code);
    if (!c.parts) {
      EXPECT_FALSE(parts) << c.code;
      // A refused code has no parts to compare, so the dereferences below are skipped.
      continue;
    }
    ASSERT_TRUE(parts) << c.code;
    EXPECT_EQ(parts->owner, c.parts->first) << c.code;
    EXPECT_EQ(parts->slot, c.parts->second) << c.code;
  }
}

}  // namespace
