#include "core/localization/Localize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization/LocalizeUtils.h"
#include "engine/base/Log.h"

namespace {

class LocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::Reset();
    engine::Log::setEcho(false);
    receiver_ = engine::Log::addReceiver(
        [this](const std::string& m, const std::string&, engine::LogLevel l) { logs.push_back({l, m}); });
  }
  void TearDown() override {
    engine::Log::removeReceiver(receiver_);
    engine::Log::setEcho(true);
    Localize::Reset();
  }
  int count(engine::LogLevel level, const std::string& text) const {
    int n = 0;
    for (auto& [l, m] : logs) n += (l == level && m == text) ? 1 : 0;
    return n;
  }
  std::vector<std::pair<engine::LogLevel, std::string>> logs;
  int receiver_ = 0;
};

}  // namespace

TEST_F(LocalizeTest, HeaderSkippedEntriesSplitAtFirstSemicolonAndBreaksUnescaped) {
  LocalizeUtils::load(std::string_view("\xEF\xBB\xBFkey;English\r\n"
                                       "a;one;two\r"
                                       "no separator here\n"
                                       "\n"
                                       "b;line1\\nline2\n"
                                       " c ;\"quoted\""),
                      false);
  EXPECT_EQ(Localize::T("a"), "one;two");
  EXPECT_EQ(Localize::T("b"), "line1\nline2");
  EXPECT_EQ(Localize::T(" c "), "\"quoted\"") << "nothing trimmed, quotes kept";
  EXPECT_EQ(Localize::hash().size(), 3u);
  EXPECT_EQ(Localize::hash().count("key"), 0u) << "the header is never an entry";
}

TEST_F(LocalizeTest, HeaderOnlyTableEmptiesTheCache) {
  LocalizeUtils::load(std::string_view("h\nx;1"), false);
  ASSERT_EQ(Localize::T("x"), "1");
  LocalizeUtils::load(std::string_view("h;only"), false);
  EXPECT_TRUE(Localize::hash().empty());
  EXPECT_EQ(Localize::T("x"), "x");
}

TEST_F(LocalizeTest, IndexedKeysAreStoredInNormalFormAndDuplicatesLogged) {
  LocalizeUtils::load(std::string_view("h\nx[03];first\nx[3];second\ny;plain\ny[1];indexed\nz[a1b];mixed"), false);
  EXPECT_EQ(Localize::T("x[3]"), "second");
  EXPECT_EQ(count(engine::LogLevel::Error, "Duplicate locale x[3]"), 1);
  EXPECT_EQ(Localize::T("y"), "plain");
  EXPECT_EQ(Localize::T("y[1]"), "indexed");
  EXPECT_EQ(Localize::T("z[1]"), "mixed") << "non-digits inside the brackets are skipped";
  EXPECT_EQ(count(engine::LogLevel::Error, "Duplicate locale y"), 0);
}

TEST_F(LocalizeTest, LookupOrderDefaultsAndKeyItself) {
  LocalizeUtils::load(std::string_view("h\nhello;Hi"), false);
  EXPECT_EQ(Localize::T("hello", "def"), "Hi");
  EXPECT_EQ(Localize::T("missing", ""), "") << "an empty default is a default";
  EXPECT_EQ(Localize::T("missing", "def"), "def");
  EXPECT_EQ(Localize::T("missing"), "missing");
  EXPECT_EQ(Localize::hash().count("missing"), 0u) << "misses are not cached";
  EXPECT_EQ(Localize::T("yes"), "") << "a never-filled built-in text";
  EXPECT_EQ(Localize::hash().count("yes"), 1u) << "built-in texts are cached on lookup";
}

TEST_F(LocalizeTest, BuiltInTextsKeepTheirValueAcrossTablesThatDoNotNameThem) {
  LocalizeUtils::load(std::string_view("h\nyes;Yes\nyes;Yes!\nno;No"), false);
  EXPECT_EQ(Localize::T("yes"), "Yes!") << "the last line wins";
  EXPECT_EQ(count(engine::LogLevel::Error, "Duplicate locale yes"), 0);
  EXPECT_EQ(Localize::hash().count("no"), 0u) << "built-ins are not dictionary entries";
  LocalizeUtils::load(std::string_view("h\nother;x"), false);
  EXPECT_EQ(Localize::T("yes"), "Yes!");
}

TEST_F(LocalizeTest, BuiltInListsFilledFromTheTable) {
  EXPECT_EQ(Localize::T("ui_localeNames[1]"), "ru_RU");
  EXPECT_EQ(*Localize::TT("ui_localeNames"), (std::vector<std::string>{"en_US", "ru_RU", "pt_PT", "fr_FR"}));
  LocalizeUtils::load(std::string_view("h\nrarity[2];Rare\nrarity[0];Common\nrarity[1];\ncareer_cup;Cup"), false);
  EXPECT_EQ(*Localize::TT("rarity"), (std::vector<std::string>{"Common", "", "Rare"}));
  EXPECT_EQ(Localize::T("rarity[2]"), "Rare");
  EXPECT_EQ(Localize::T("career_cup[0]"), "Cup") << "a bare list name fills element 0";
  EXPECT_EQ(Localize::T("ui_localeNames[3]"), "fr_FR") << "lists the table does not name keep theirs";
  // A second load that names the list replaces it whole; additive loads extend it.
  LocalizeUtils::load(std::string_view("h\nrarity[1];Uncommon"), false);
  EXPECT_EQ(*Localize::TT("rarity"), (std::vector<std::string>{"", "Uncommon"}));
  LocalizeUtils::load(std::string_view("rarity[3];Epic"), true);
  EXPECT_EQ(*Localize::TT("rarity"), (std::vector<std::string>{"", "Uncommon", "", "Epic"}));
  EXPECT_FALSE(Localize::TT("yes").has_value());
  EXPECT_FALSE(Localize::TT("nothing").has_value());
}

TEST_F(LocalizeTest, MissingListElementIsReportedAndGivesTheEmptyText) {
  std::string out = "stale";
  EXPECT_FALSE(Localize::TryT("career_cup[5]", std::nullopt, out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(Localize::TryT("unknownlist[0]", std::nullopt, out));
  EXPECT_EQ(Localize::T("career_cup[5]"), "");
  EXPECT_TRUE(Localize::TryT("career_cup[5]", "fallback", out));
  EXPECT_EQ(out, "fallback");
}

TEST_F(LocalizeTest, IndexAboveTheCapIsSkippedWithAWarning) {
  LocalizeUtils::load(std::string_view("h\nrarity[1025];big\nrarity[99999999999999999999];huge\nrarity[1024];edge"),
                      false);
  EXPECT_EQ(Localize::TT("rarity")->size(), 1025u);
  EXPECT_EQ(Localize::T("rarity[1024]"), "edge");
  int warnings = 0;
  for (auto& [l, m] : logs) warnings += (l == engine::LogLevel::Warning && m.find("skipped") != std::string::npos);
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(Localize::T("rarity[1025]"), "");
}

TEST_F(LocalizeTest, AdditiveLoadReadsTheFirstLineAndKeepsTheCache) {
  LocalizeUtils::load(std::string_view("h\na;1"), false);
  LocalizeUtils::load(std::string_view("b;2"), true);
  EXPECT_EQ(Localize::T("a"), "1");
  EXPECT_EQ(Localize::T("b"), "2");
}

TEST_F(LocalizeTest, FormatFillsSlotsAndSurvivesABadTableText) {
  LocalizeUtils::load(std::string_view("h\nok;Track {0} saved\nbad;Track {1}"), false);
  EXPECT_EQ(Localize::Format("ok", "Hill"), "Track Hill saved");
  EXPECT_EQ(Localize::Format("bad", "Hill"), "Track {1}");
}

TEST_F(LocalizeTest, LoadAddUnquotesAndExtractStringRules) {
  LocalizeUtils::LoadAdd(std::string_view("\"k\";\"say \"\"hi\"\"\"\nplain;v\\n"));
  EXPECT_EQ(Localize::T("k"), "say \"hi\"");
  EXPECT_EQ(Localize::T("plain"), "v\\n") << "no line-break sequences in the additive reader";
  EXPECT_EQ(LocalizeUtils::extractString(""), "");
  EXPECT_EQ(LocalizeUtils::extractString("\""), "");
  EXPECT_EQ(LocalizeUtils::extractString("\"\""), "");
  EXPECT_EQ(LocalizeUtils::extractString("a\"b"), "a\"b");
  EXPECT_EQ(LocalizeUtils::extractString2("\"x\""), "\"x\"");
}

TEST_F(LocalizeTest, SheetBecomesOneTablePerLanguage) {
  LocalizeStruct s = LocalizeUtils::ParseDataLocalize(
      "Key,English,\"Russian\"\n"
      "hello,Hello,\"Привет, мир\"\n"
      "short,Only");
  ASSERT_EQ(s.LocalizeNamesArray, (std::vector<std::string>{"English", "Russian"}));
  EXPECT_EQ(s.LocalizeArray[0], "Key;English\nhello;Hello\nshort;Only");
  EXPECT_EQ(s.LocalizeArray[1], "Key;Russian\nhello;Привет, мир\nshort;");
  LocalizeUtils::load(std::string_view(s.LocalizeArray[1]), false);
  EXPECT_EQ(Localize::T("hello"), "Привет, мир");
}
