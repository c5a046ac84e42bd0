#include "engine/base/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/Error.h"
#include "engine/base/Random.h"

using namespace engine;

TEST(TextTest, FloatsWriteTheShortestRoundTripText) {
  struct F { float v; const char* want; };
  for (F c : {F{0.1f, "0.1"}, F{1.0f, "1"}, F{-2.5f, "-2.5"}, F{1234567.0f, "1234567"}, F{1e7f, "1E+07"},
              F{0.0001f, "0.0001"}, F{0.00001f, "1E-05"}, F{3.4028235e38f, "3.4028235E+38"}, F{-0.0f, "0"},
              F{65.43f, "65.43"}}) {
    EXPECT_EQ(text::toString(c.v), c.want) << c.want;
  }
  struct D { double v; const char* want; };
  for (D c : {D{0.1, "0.1"}, D{1.0 / 3.0, "0.3333333333333333"}, D{123456789012345.0, "123456789012345"},
              D{1e15, "1E+15"}, D{-1.5e-7, "-1.5E-07"}, D{1e300, "1E+300"}}) {
    EXPECT_EQ(text::toString(c.v), c.want) << c.want;
  }
  EXPECT_EQ(text::toString(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(text::toString(-std::numeric_limits<float>::infinity()), "-Infinity");
  EXPECT_EQ(text::toString(-42), "-42");
}

TEST(TextTest, WrittenFloatsReadBackExactly) {
  Random r(5);
  for (int i = 0; i < 2000; ++i) {
    std::uint32_t bits = r.nextUInt();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) continue;
    float back = 0;
    ASSERT_TRUE(text::tryParse(text::toString(f), back)) << text::toString(f);
    ASSERT_EQ(back, f) << text::toString(f);
    double d = static_cast<double>(f) * 1.000001;
    double dback = 0;
    ASSERT_TRUE(text::tryParse(text::toString(d), dback));
    ASSERT_EQ(dback, d);
  }
}

TEST(TextTest, ParsingIsInvariantAndStrict) {
  struct Ok { const char* in; double want; };
  for (Ok c : {Ok{"1.5", 1.5}, Ok{" 1.5\t", 1.5}, Ok{"+2", 2}, Ok{"-0.25", -0.25}, Ok{"1e3", 1000}, Ok{".5", 0.5},
               Ok{"5.", 5}, Ok{"1E-05", 1e-5}}) {
    double d = -1;
    EXPECT_TRUE(text::tryParse(c.in, d)) << c.in;
    EXPECT_EQ(d, c.want) << c.in;
  }
  for (const char* bad : {"", " ", "1,5", "abc", "1.2.3", "inf", "nan", "--1", "+-1", "1e", "0x10", "1e999"}) {
    double d = 7;
    EXPECT_FALSE(text::tryParse(bad, d)) << bad;
    EXPECT_EQ(d, 7) << "left untouched: " << bad;
  }
  double inf = 0;
  EXPECT_TRUE(text::tryParse("-Infinity", inf));
  EXPECT_TRUE(std::isinf(inf) && inf < 0);

  int n = 0;
  EXPECT_TRUE(text::tryParse(" 42 ", n));
  EXPECT_EQ(n, 42);
  EXPECT_TRUE(text::tryParse("-2147483648", n));
  EXPECT_EQ(n, INT32_MIN);
  for (const char* bad : {"2147483648", "1.0", "", "12a", "+-3"}) EXPECT_FALSE(text::tryParse(bad, n)) << bad;
  std::int64_t big = 0;
  EXPECT_TRUE(text::tryParse("9007199254740993", big));
  EXPECT_EQ(big, 9007199254740993LL);
}

TEST(TextTest, NumericFormats) {
  struct C { std::string got; const char* want; };
  for (const C& c : {
           C{text::formatNumber(5.678, "00.00"), "05.68"},
           C{text::formatNumber(65.43f, "0.00"), "65.43"},
           C{text::formatNumber(0.07f, "0.00"), "0.07"},
           C{text::formatNumber(5.5f, "0.00"), "5.50"},
           C{text::formatNumber(0.125, "0.00"), "0.13"},  // pattern rounding: half away from zero
           C{text::formatNumber(-0.001, "0.00"), "0.00"},
           C{text::formatNumber(0.5, "0.##"), "0.5"},
           C{text::formatNumber(2.0, "0.##"), "2"},
           C{text::formatNumber(1234.5, "#,##0.0"), "1,234.5"},
           C{text::formatNumber(0.5, "0%"), "50%"},
           C{text::formatNumber(123, "00"), "123"},
           C{text::formatNumber(7, "00"), "07"},
           C{text::formatNumber(7, "D2"), "07"},
           C{text::formatNumber(-7, "D3"), "-007"},
           C{text::formatNumber(255, "X"), "FF"},
           C{text::formatNumber(255, "x4"), "00ff"},
           C{text::formatNumber(2.5, "F0"), "2"},  // fixed: exact value, ties to even
           C{text::formatNumber(1.005, "F2"), "1.00"},  // 1.005 is really 1.00499...
           C{text::formatNumber(1234567.891, "N2"), "1,234,567.89"},
           C{text::formatNumber(0.1f, "G"), "0.1"},
           C{text::formatNumber(123.456, "G4"), "123.5"},
           C{text::formatNumber(12345.0, "E2"), "1.23E+004"},
           C{text::formatNumber(12, "F1"), "12.0"},
           C{text::formatNumber(9.96, "0.0"), "10.0"},  // the carry reaches a new digit
           C{text::formatNumber(123.456, "00.00"), "123.46"},
           C{text::formatNumber(1234567, "#,##0"), "1,234,567"},
           C{text::formatNumber(12.4f, "0' km/h'"), "12 km/h"},
           C{text::formatNumber(0.0, "#"), ""},
           C{text::formatNumber(-1.25, "0.0"), "-1.3"},
       }) {
    EXPECT_EQ(c.got, c.want);
  }
  // Widest precisions stay whole (locale tables may carry any format).
  EXPECT_EQ(text::formatNumber(1e308, "F99").size(), 309u + 1 + 99);
  EXPECT_EQ(text::formatNumber(1.0, "E99").size(), 1u + 1 + 99 + 5);
  EXPECT_EQ(text::formatNumber(0.5, "G99"), "0.5");
  EXPECT_EQ(text::formatNumber(1e308, "P2"), "Infinity");
  EXPECT_THROW(text::formatNumber(1.5, "D2"), GameError);
  EXPECT_THROW(text::formatNumber(1.5, "Q"), GameError);
}

TEST(TextTest, CompositeFormatSlots) {
  EXPECT_EQ(text::format("{0}/{1}", 3, 20), "3/20");
  EXPECT_EQ(text::format("{0:D2}d:{1:D2}h:{2:D2}m", 1, 5, 30), "01d:05h:30m");
  EXPECT_EQ(text::format("{0:00}h:{1:00}m", 7, 125), "07h:125m");
  EXPECT_EQ(text::format("x{0}", 2.5f), "x2.5");
  EXPECT_EQ(text::format("{1}{0}", "st", 1), "1st");
  EXPECT_EQ(text::format("{0:0.00} MB", 0.5), "0.50 MB");
  EXPECT_EQ(text::format("{{0}} {0}", true), "{0} True");
  EXPECT_EQ(text::format("[{0,4}|{1,-3}]", 7, "a"), "[   7|a  ]");
  EXPECT_EQ(text::format("{0:mm\\:ss}", TimeSpan::fromSeconds(75)), "01:15");
  EXPECT_EQ(text::format("no slots"), "no slots");
  for (const char* bad : {"{1}", "{0", "}", "{x}", "{0,}"}) {
    EXPECT_THROW(text::format(bad, 1), GameError) << bad;
  }
}

TEST(TextTest, RunTimeTexts) {
  struct C { double s; const char* want; };
  for (C c : {C{0, "00:00:00"}, C{65.43, "01:05:43"}, C{59.999, "00:59:99"}, C{3661.5, "01:01:50"},
              C{0.009, "00:00:00"}, C{static_cast<double>(0.0199f), "00:00:02"},  // 19.9 ms -> 20 ms first
              C{-5.5, "05:50"}, C{std::nan(""), "00:00:00"}}) {
    std::string want = c.want;
    if (want.size() == 5) want = "00:" + want;
    EXPECT_EQ(text::timeText(c.s), want) << c.s;
  }
  EXPECT_EQ(TimeSpan::fromSeconds(300).format("hh\\:mm\\:ss"), "00:05:00");
  EXPECT_EQ(TimeSpan::fromSeconds(90061.25).format("d\\.hh\\:mm\\:ss\\.fff"), "1.01:01:01.250");
  EXPECT_EQ(TimeSpan::fromSeconds(1.5).format("s\\.FF"), "1.5");
  EXPECT_THROW(TimeSpan{}.format("mm\\:qq"), GameError);
  EXPECT_THROW(TimeSpan{}.format("mmm"), GameError);
}

TEST(TextSplitTest, KeepsOrDropsEmptyPieces) {
  using engine::text::split;
  EXPECT_EQ(split("a;;b;", ';'), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(split("a;;b;", ';', true), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(split("", ';'), (std::vector<std::string>{""}));
  EXPECT_TRUE(split("", ';', true).empty());
}
