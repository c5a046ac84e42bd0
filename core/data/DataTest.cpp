#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/AuxFunc.h"
#include "core/data/DataUtils.h"
#include "core/data/IntDict.h"
#include "core/data/TryConvert.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Compression.h"

namespace {
// Quiet log with the warnings kept for checks.
class Quiet : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    id_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel l) {
      if (l == engine::LogLevel::Warning || l == engine::LogLevel::Error) lines.push_back(m);
    });
  }
  void TearDown() override {
    engine::Log::removeReceiver(id_);
    engine::Log::setEcho(true);
    engine::Compression::setMaxOutput(engine::Compression::kDefaultMaxOutput);
  }
  std::vector<std::string> lines;
  int id_ = 0;
};
using AuxFuncTest = Quiet;
using DataUtilsTest = Quiet;

engine::Bytes fromBase64(std::string_view b64) { return *engine::base64Decode(b64); }
}  // namespace

TEST_F(AuxFuncTest, HashesAndTextCodecs) {
  EXPECT_EQ(AuxFunc::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(AuxFunc::GetMD5(engine::ByteView(engine::toBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(UtilsAuxFunc::GetMD5("abc"), AuxFunc::GetMD5("abc"));
  std::string colon = AuxFunc::GetMD5(AuxFunc::HashInput(std::string("abc")), true);
  EXPECT_EQ(colon, "90:01:50:98:3C:D2:4F:B0:D6:96:3F:7D:28:E1:7F:72");
  EXPECT_EQ(colon.size(), 47u);
  EXPECT_EQ(AuxFunc::GetMD5(AuxFunc::HashInput(engine::toBytes("abc")), false), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_THROW(AuxFunc::GetMD5(AuxFunc::HashInput{}, false), engine::GameError);

  EXPECT_EQ(AuxFunc::GetBase64("h\xC3\xA9"), "aMOp");
  EXPECT_EQ(AuxFunc::FromBase64String("aMOp"), "h\xC3\xA9");
  EXPECT_THROW(AuxFunc::FromBase64String("aMO"), engine::GameError);

  for (const std::string& text : {std::string(), std::string("ghost frames \xE2\x82\xAC")}) {
    EXPECT_EQ(AuxFunc::Unzip(AuxFunc::Zip(text)), text);
    EXPECT_EQ(UtilsAuxFunc::Unzip(UtilsAuxFunc::Zip(text)), text);
  }
  std::istringstream src(std::string(10000, 'x'));
  std::ostringstream dst;
  UtilsAuxFunc::CopyTo(src, dst);
  EXPECT_EQ(dst.str().size(), 10000u);
}

TEST_F(AuxFuncTest, UnzipOfBadOrHugeDataFailsWithALogLine) {
  EXPECT_THROW(AuxFunc::Unzip(engine::toBytes("not gzip")), engine::GameError);
  EXPECT_EQ(lines.size(), 1u);
  engine::Compression::setMaxOutput(100);
  EXPECT_THROW(AuxFunc::Unzip(AuxFunc::Zip(std::string(101, 'a'))), engine::GameError);
  EXPECT_EQ(lines.size(), 2u);
}

TEST(AuxFuncCodes, LetterCode) {
  struct Case { int num, need; const char* code; };
  for (Case c : {Case{0, 0, "Q"}, Case{27, 0, "W"}, Case{27, 3, "QWW"}, Case{25, 1, "M"}, Case{26, 1, "WQ"},
                 Case{26 * 26, 1, "QQ"}, Case{5, -1, ""}, Case{-1, 2, ""}, Case{-2147483647 - 1, 0, ""}}) {
    EXPECT_EQ(AuxFunc::GetLatin1Code(c.num, c.need), c.code) << c.num << "," << c.need;
  }
}

TEST(AuxFuncCodes, DigitsByTheirLowByte) {
  EXPECT_TRUE(AuxFunc::IsDigit(U'7'));
  EXPECT_TRUE(AuxFunc::IsDigit(U'\x0135'));  // low byte is '5'
  EXPECT_FALSE(AuxFunc::IsDigit(U'a'));
  EXPECT_FALSE(AuxFunc::IsDigit(U'/'));
}

TEST(AuxFuncCodes, CodeRandomAndFixedShuffle) {
  CodeRandom r(0);
  EXPECT_EQ(r.NextRandom(), 21u);
  EXPECT_EQ(r.NextRandom(), 966u);
  EXPECT_EQ(r.NextRandom(), 43491u);
  CodeRandom top(65535 * 45);  // wraps modulo 65536, never past it
  EXPECT_LT(top.NextRandom(), 65536u);
  CodeRandom range(0);
  EXPECT_FLOAT_EQ(range.Range(0.0f, 65535.0f), 21.0f);

  std::vector<int> two{1, 2};
  EXPECT_EQ(RandomExtensions::ShuffleCode(two, 1), (std::vector<int>{1, 2}));  // k = 1 mod 2 = 1, n = 1
  std::vector<int> five{0, 1, 2, 3, 4};
  // Swaps (4,3); c=156: (3,1); c=7041: (2,1); c=54722 (316866 mod 65536): (1,2).
  EXPECT_EQ(RandomExtensions::ShuffleCode(five, 3), (std::vector<int>{0, 4, 2, 1, 3}));
  std::vector<int> big{0, 1, 2};
  RandomExtensions::ShuffleCode(big, 0xFFFFFFFFu);  // any code is safe
  EXPECT_EQ(big.size(), 3u);
  std::vector<int> none;
  RandomExtensions::ShuffleCode(none, 5);
}

TEST(AuxFuncCodes, RandomShufflesKeepTheItems) {
  engine::Random::seedGlobal(7);
  std::vector<int> a{1, 2, 3, 4, 5, 6};
  RandomExtensions::Shuffle2(a);
  engine::Random::seedGlobal(7);
  std::vector<int> b{1, 2, 3, 4, 5, 6};
  RandomExtensions::Shuffle2(b);
  EXPECT_EQ(a, b);  // the engine's seed fixes it
  std::vector<int> c{1, 2, 3, 4, 5, 6};
  RandomExtensions::Shuffle(c);
  std::sort(a.begin(), a.end());
  std::sort(c.begin(), c.end());
  EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(c, a);
}

TEST(AuxFuncCodes, WeightedPickScansOnlyWhatIsThere) {
  engine::Random::seedGlobal(3);
  std::vector<int> counts(5);
  for (int i = 0; i < 4000; ++i) ++counts[static_cast<std::size_t>(AuxFunc::RandomSelectWithChance({10, 30, 60, 0, 50}))];
  // A larger weight gets a smaller chance; zero weights and entries past the fourth are never picked.
  EXPECT_GT(counts[0], counts[1]);
  EXPECT_GT(counts[1], counts[2]);
  EXPECT_EQ(counts[3], 0);
  EXPECT_EQ(counts[4], 0);
  for (const std::vector<int>& few : {std::vector<int>{}, std::vector<int>{5}, std::vector<int>{1, 2}}) {
    int pick = AuxFunc::RandomSelectWithChance(few);
    EXPECT_GE(pick, 0);
    EXPECT_LT(pick, std::max<int>(1, static_cast<int>(few.size())));
  }
  std::vector<int> same{4, 4};
  std::vector<int> before = same;
  UtilsAuxFunc::RandomSelectWithChance(same);
  EXPECT_EQ(same, before);  // the caller's weights are left alone
}

TEST(AuxFuncCodes, CollectionsAndText) {
  EXPECT_EQ(ArrayExtensions::Implode(std::vector<int>{1, 2, 3}, ", "), "1, 2, 3");
  EXPECT_EQ(ArrayExtensions::Implode(std::vector<float>{0.5f, 2.0f}, ";"), "0.5;2");
  EXPECT_EQ(ArrayExtensions::Implode(std::vector<std::string>{}, ";"), "");

  std::map<std::string, int> target{{"a", 1}}, added{{"a", 9}, {"b", 2}};
  DictExtensions::MergeNew(target, &added);
  EXPECT_EQ(target, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  DictExtensions::MergeNew(target, &target);
  DictExtensions::MergeNew<std::map<std::string, int>>(target, nullptr);
  EXPECT_EQ(target.size(), 2u);

  EXPECT_EQ(StringExtensions::LimitLength("abc", 5), "abc");
  EXPECT_EQ(StringExtensions::LimitLength("abcdef", 3), "abc");
  EXPECT_EQ(StringExtensions::LimitLength("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");  // characters, not bytes
  EXPECT_EQ(StringExtensions::LimitLength("abc", -1), "");
}

TEST(AuxFuncCodes, VerifyData) {
  const char* key =
      "<RSAKeyValue><Modulus>7QmEqKNXptrR2rdolRl0Cw/0cGaZKA0CDGsDLMayvhAfVyQbI4BK+9wWm23vBZDp35gWrIB/EW8quUJpm3VEMlH7"
      "FyY4qNeGY7BKmtYdAVG3InT7fcSjZjPbQOqucgL55tS6TEkOFUnEQOnZDPQzTbQsZjJc7Xr4SEYbZvvl89c=</Modulus>"
      "<Exponent>AQAB</Exponent></RSAKeyValue>";
  const char* sig =
      "5cpnY9G/K4E4F4PuAKOImLwH1/9jTvA3mVuFiv19woc7oL2DpaH5+2j2e/y7GDjt2tMRfukkh0/oewYV060ttyDcTZlvAUFQyfvPzcbBeGeeKQHj"
      "9AjVyaSIb/Oi22ctGLFuPwXlNZkGsB6e0NMVFiLPdZs0dJav07CN3nHkw30=";
  EXPECT_TRUE(AuxFunc::VerifyData("race:42", sig, key));
  EXPECT_FALSE(AuxFunc::VerifyData("race:42", sig, "garbage"));
}

TEST_F(DataUtilsTest, DeflateRoundTripsEveryText) {
  std::string level;
  for (int i = 0; i < 300; ++i) level += "obj" + std::to_string(i % 7) + ";1.5;0;-2|";
  for (const std::string& text : {std::string(), std::string("x"), std::string("\xEF\xBB\xBFwith mark"), level}) {
    std::string wire = DataUtils::Deflate(text);
    std::string back = DataUtils::Inflate(fromBase64(wire));
    EXPECT_EQ(back, text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);  // a leading mark is dropped
  }
  EXPECT_THROW(DataUtils::Inflate(engine::toBytes("\xff\xff\xff")), engine::GameError);
  engine::Compression::setMaxOutput(1000);
  EXPECT_THROW(DataUtils::Inflate(fromBase64(DataUtils::Deflate(level))), engine::GameError);
  EXPECT_EQ(lines.size(), 2u);
}

TEST(DataUtilsParsing, PairsDigitsMedianAndJoin) {
  EXPECT_EQ(DataUtils::StringToKwp("1;5;2;10"), (std::vector<std::pair<int, int>>{{1, 5}, {2, 10}}));
  EXPECT_EQ(DataUtils::StringToKwp("-1; 7"), (std::vector<std::pair<int, int>>{{-1, 7}}));
  for (const char* bad : {"1;5;2", "", "1;x", "1.5;2", "1;99999999999"})
    EXPECT_THROW(DataUtils::StringToKwp(bad), engine::GameError) << bad;

  EXPECT_EQ(DataUtils::IntParseFast("12:30"), 1230);
  EXPECT_EQ(DataUtils::IntParseFast("[12]"), 12);
  EXPECT_EQ(DataUtils::IntParseFast("a1b2"), 12);
  EXPECT_EQ(DataUtils::IntParseFast("-7"), 7);
  EXPECT_EQ(DataUtils::IntParseFast("none"), 0);
  EXPECT_EQ(DataUtils::IntParseFast("4294967297"), 1);  // wraps modulo 2^32

  struct Case { std::vector<int> in; int median; };
  for (Case c : {Case{{3, 1, 2}, 2}, Case{{1, 2, 3, 4}, 2}, Case{{-3, -2}, -2}, Case{{}, 0}, Case{{9}, 9},
                 Case{{2147483647, 2147483645}, 2147483646}}) {
    EXPECT_EQ(DataUtils::Median(c.in), c.median);
    EXPECT_TRUE(std::is_sorted(c.in.begin(), c.in.end()));
  }
  EXPECT_EQ(DataUtils::Join({1, 2, 3}, ';'), "1;2;3");
  EXPECT_EQ(DataUtils::Join({}, ';'), "");
}

TEST(DataUtilsTimes, UnixTimesBothWays) {
  using namespace std::chrono;
  auto t = DataUtils::UnixTimeStampToDateTime(1700000000.5);
  EXPECT_DOUBLE_EQ(DataUtils::DateTimeToUnixTimestamp(t), 1700000000.5);
  EXPECT_EQ(DataUtils::DateTimeToUnixTimestamp(system_clock::time_point{}), 0.0);
  EXPECT_EQ(DataUtils::UnixTimeStampToUTC(4102444800.0), system_clock::time_point(seconds(4102444800LL)));  // 2100
  for (double bad : {1e300, -1e300, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(DataUtils::UnixTimeStampToDateTime(bad), engine::GameError) << bad;
    EXPECT_THROW(DataUtils::UnixTimeStampToUTC(bad), engine::GameError) << bad;
  }
  EXPECT_EQ(DataUtils::TimeAdd(1, 500), 1);
  EXPECT_EQ(DataUtils::TimeAdd(5, 500), 505);
  EXPECT_EQ(DataUtils::TimeAdd(5u, 500u), 505u);
  EXPECT_EQ(DataUtils::TimeAdd(2147483647, 1), -2147483647 - 1);  // wraps on purpose
}

namespace {
struct Part {
  int ID = 0;
  std::string name;
  std::vector<int> prices;
  template <class V> void fields(V& v) { v("ID", ID); v("name", name); v("prices", prices); }
};
struct PartView {
  std::string name;
  int extra = 4;
  template <class V> void fields(V& v) { v("name", name); v("extra", extra); }
};
struct Clash {
  float ID = 0;
  template <class V> void fields(V& v) { v("ID", ID); }
};
}  // namespace

TEST(DataUtilsRecords, CloneCopyAndCompare) {
  Part p{3, "spoiler", {10, 20}};
  Part c = DataUtils::Clone(p);
  EXPECT_TRUE(DataUtils::IsEqual(c, p));
  c.prices[0] = 11;  // lists are copied, not shared
  EXPECT_EQ(p.prices[0], 10);
  EXPECT_FALSE(DataUtils::IsEqual(c, p));

  PartView view;
  DataUtils::CopyFileds(p, view);
  EXPECT_EQ(view.name, "spoiler");
  EXPECT_EQ(view.extra, 4);
  Clash clash;
  EXPECT_THROW(DataUtils::CopyFileds(p, clash), engine::GameError);

  EXPECT_TRUE(DataUtils::IsEqual(std::vector<int>{}, std::vector<int>{}));
  EXPECT_TRUE(DataUtils::IsEqual(std::vector<std::string>{"a"}, std::vector<std::string>{"a"}));
  EXPECT_FALSE(DataUtils::IsEqual(std::vector<int>{1}, std::vector<int>{1, 2}));
  EXPECT_TRUE(DataUtils::IsEqual<int>(nullptr, nullptr));
  int one = 1;
  EXPECT_FALSE(DataUtils::IsEqual<int>(&one, nullptr));

  std::vector<int> a{1, 2}, b{1, 2}, d{1, 3};
  EXPECT_TRUE(DataUtils::ArraysEqual(&a, &a));
  EXPECT_TRUE(DataUtils::ArraysEqual(a, b));
  EXPECT_FALSE(DataUtils::ArraysEqual(a, d));
  EXPECT_FALSE(DataUtils::ArraysEqual<int>(&a, nullptr));
}

TEST(TryConvertTest, IntegersFromText) {
  struct Case { const char* text; int def; int out; };
  for (Case c : {Case{"12.9", -1, 12}, Case{"-12.9", -1, -12}, Case{"abc", -1, -1}, Case{"1,5", -1, -1},
                 Case{" 42 ", -1, 42}, Case{"+7", -1, 7}, Case{"2147483648", -1, -1}, Case{"1,000.5", -1, 1000},
                 Case{"3e9.0", -1, -1}, Case{"", -5, -5}, Case{nullptr, -5, -5}}) {
    EXPECT_EQ(TryConvert::ToInt32(c.text, c.def), c.out) << (c.text ? c.text : "(missing)");
  }
  EXPECT_EQ(TryConvert::ToInt("12", -1), 12);
  EXPECT_EQ(TryConvert::ToInt("12.5", -1), -1);
  EXPECT_EQ(TryConvert::ToInt(static_cast<const char*>(nullptr), -1), 0);
  EXPECT_EQ(TryConvert::ToLong("9000000000", -1), 9000000000LL);
  EXPECT_EQ(TryConvert::ToLong("x", -1), -1);
  EXPECT_EQ(TryConvert::ToInt16(0x12345), 0x2345);
  EXPECT_EQ(TryConvert::ToInt16(0xFFFF), -1);
}

TEST(TryConvertTest, Hexadecimal) {
  struct Case { const char* text; int out; };
  for (Case c : {Case{"FFFFFFFF", -1}, Case{"0x1f", 31}, Case{"0X7FFFFFFF", 2147483647}, Case{"100000000", -9},
                 Case{"G1", -9}, Case{"0x", -9}, Case{nullptr, 0}}) {
    EXPECT_EQ(TryConvert::HexToInt32(c.text, -9), c.out) << (c.text ? c.text : "(missing)");
  }
  EXPECT_EQ(TryConvert::ToInt32FromHex("ff", 0), 255);
}

TEST(TryConvertTest, FloatsFromText) {
  EXPECT_FLOAT_EQ(TryConvert::ToFloat("1,000.5", 0.0f), 1000.5f);
  EXPECT_FLOAT_EQ(TryConvert::ToFloat(" -2.5e2 ", 0.0f), -250.0f);
  EXPECT_FLOAT_EQ(TryConvert::ToFloat("1.5.5", 7.0f), 7.0f);
  EXPECT_FLOAT_EQ(TryConvert::ToFloat("1e39", 7.0f), 7.0f);  // out of the float range
  EXPECT_FLOAT_EQ(TryConvert::ToFloat(",5", 7.0f), 7.0f);
  EXPECT_FLOAT_EQ(TryConvert::ToFloat(static_cast<const char*>(nullptr), 7.0f), 0.0f);
  EXPECT_DOUBLE_EQ(TryConvert::ToDouble("0.1"), 0.1);
  EXPECT_DOUBLE_EQ(TryConvert::ToDouble("bad"), 0.0);
  EXPECT_EQ(TryConvert::ToString(2.5), "2.5");
}

TEST(TryConvertTest, ValuesOfAnyKind) {
  EXPECT_EQ(TryConvert::ToInt32(nullptr), 0);
  EXPECT_EQ(TryConvert::ToInt32(-3.9f), -3);
  EXPECT_EQ(TryConvert::ToInt32(2.5), 2);  // a double rounds, halves to even
  EXPECT_EQ(TryConvert::ToInt32(3.5), 4);
  EXPECT_EQ(TryConvert::ToInt32(1e12), 0);
  EXPECT_EQ(TryConvert::ToInt32(true), 1);
  EXPECT_EQ(TryConvert::ToInt32("17"), 17);
  EXPECT_EQ(TryConvert::ToInt32(engine::Json(12)), 12);
  EXPECT_EQ(TryConvert::ToInt32(engine::Json(12.9)), 12);
  EXPECT_EQ(TryConvert::ToInt32(engine::Json("-4.2")), -4);
  EXPECT_EQ(TryConvert::ToInt32(engine::Json::array()), 0);
  EXPECT_FLOAT_EQ(TryConvert::ToFloat(3), 3.0f);
  EXPECT_FLOAT_EQ(TryConvert::ToFloat(nullptr), 0.0f);
  EXPECT_FLOAT_EQ(TryConvert::ToFloat(engine::Json(2)), 2.0f);
  EXPECT_FLOAT_EQ(TryConvert::ToFloat(engine::Json("0.25")), 0.25f);
  EXPECT_THROW(TryConvert::ToFloat(engine::Json("abc")), engine::GameError);
}

TEST(IntDictTest, AbsentKeysReadAsZeroAndTextForm) {
  IntDict d(4);
  EXPECT_EQ(d[5], 0);
  EXPECT_EQ(d.Count(), 0u);  // reading adds nothing
  d[5] = 7;
  d.Set(-1, 2);
  d[5] = 8;
  EXPECT_EQ(d.Get(5), 8);
  EXPECT_EQ(d.ToString(), "(System.Int32)5=(System.Int32)8, (System.Int32)-1=(System.Int32)2");
  IntHash h;
  EXPECT_FALSE(h[3]);
  h[3] = true;
  h[4] = false;
  EXPECT_EQ(h.ToString(), "(System.Int32)3=(System.Boolean)True, (System.Int32)4=(System.Boolean)False");
  EXPECT_EQ(IntDict().ToString(), "");
}
