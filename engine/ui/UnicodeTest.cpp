#include "engine/ui/Unicode.h"

#include <gtest/gtest.h>

namespace {

TEST(UnicodeTest, CharacterClassesFollowUnicode) {
  struct Case {
    char32_t c;
    bool letterOrDigit, word, blank;
  };
  const Case cases[] = {
      {U'a', true, true, false},    {U'Z', true, true, false},     {U'7', true, true, false},
      {U'ж', true, true, false},    {U'Ё', true, true, false},     {U'é', true, true, false},
      {U'_', false, true, false},   {U'-', false, false, false},   {U'!', false, false, false},
      {U' ', false, false, true},   {U'\t', false, false, true},   {0x00A0, false, false, true},
      {0x2028, false, false, true}, {0x1F600, false, false, false}, {0x0301, false, true, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(engine::ui::isLetterOrDigit(k.c), k.letterOrDigit) << std::hex << static_cast<unsigned>(k.c);
    EXPECT_EQ(engine::ui::isWordCharacter(k.c), k.word) << std::hex << static_cast<unsigned>(k.c);
    EXPECT_EQ(engine::ui::isWhiteSpace(k.c), k.blank) << std::hex << static_cast<unsigned>(k.c);
  }
}

TEST(UnicodeTest, BlankTextsAndUpperCase) {
  EXPECT_TRUE(engine::ui::isNullOrWhiteSpace(""));
  EXPECT_TRUE(engine::ui::isNullOrWhiteSpace(" \t\u00a0"));
  EXPECT_FALSE(engine::ui::isNullOrWhiteSpace("  x "));
  EXPECT_EQ(engine::ui::toUpper("Speedy Ёжик 42_x"), "SPEEDY ЁЖИК 42_X");
  EXPECT_EQ(engine::ui::toUpper("istanbul"), "ISTANBUL") << "no device language rules";
  EXPECT_EQ(engine::ui::toUpper(""), "");
}

}  // namespace
