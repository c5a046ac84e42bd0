#include "editor/kit/UtilityStrings.h"

#include <gtest/gtest.h>

#include "editor/kit/LE_ObjectPrefabNode.h"

namespace {
struct Case {
  const char* in;
  const char* out;
};
}  // namespace

TEST(UtilityStringsTest, CamelCaseGetsTheBlanksOfThePattern) {
  const Case cases[] = {
      {"", ""},
      {"Straight", "Straight"},
      {"CurveLargeRight", "Curve Large Right"},
      {"Straight20", "Straight 20"},
      {"Tyre2Stack", "Tyre 2Stack"},  // a digit is no lower-case letter: no blank after it
      {"ABCDef", "ABCDef"},           // upper to upper, no lower before
      {"lowerUpper", "lower Upper"},
      {"Ab1", " Ab 1"},               // before an upper, lower, digit run, even at the start
      {"XyZ9", "Xy Z9"},
      {"Already Spaced", "Already Spaced"},
      {"\xC3\x84" "bcDef", "\xC3\x84" "bc Def"},  // letters of other scripts are not in the pattern
  };
  for (const Case& c : cases) EXPECT_EQ(UtilityStrings::InsertSpacesIntoCamelCase(c.in), c.out) << c.in;
}

TEST(UtilityStringsTest, CategoryNamesKeepWhatIsBeforeTheFirstUnderscore) {
  const Case cases[] = {{"RoadPieces_2", "Road Pieces"}, {"Props", "Props"}, {"_hidden", ""}, {"A_b_c", "A"}};
  for (const Case& c : cases) EXPECT_EQ(GetCleanCategoryName(c.in), c.out) << c.in;
}

TEST(UtilityStringsTest, CleanUpKeepsWordCharactersAndTheListedSigns) {
  EXPECT_EQ(UtilityStrings::CleanUpString("my track!#%&()/\\?=", 75), "my track");
  EXPECT_EQ(UtilityStrings::CleanUpString("a.b@c_d*e+f$g<h>i-j k"), "a.b@c_d*e+f$g<h>i-j k");
  EXPECT_EQ(UtilityStrings::CleanUpString("\xD0\x9C\xD0\xB8\xD1\x80!"), "\xD0\x9C\xD0\xB8\xD1\x80");  // Cyrillic stays
  EXPECT_EQ(UtilityStrings::CleanUpString("abcdef", 3), "abc");
  EXPECT_EQ(UtilityStrings::CleanUpString(std::string(100, 'x')).size(), 75u);
}
