#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Binary.h"
#include "engine/codecs/Compression.h"
#include "engine/codecs/Hash.h"
#include "engine/codecs/Json.h"
#include "engine/runtime/Settings.h"

using namespace engine;

namespace {
// Collects warnings and errors; restores the decoder cap it may change.
class LogCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    id_ = Log::addReceiver([this](const std::string& m, const std::string&, LogLevel l) {
      if (l == LogLevel::Warning || l == LogLevel::Error) lines.push_back(m);
    });
  }
  void TearDown() override {
    Log::removeReceiver(id_);
    Log::setEcho(true);
    Compression::setMaxOutput(Compression::kDefaultMaxOutput);
  }
  std::vector<std::string> lines;

 private:
  int id_ = 0;
};
using CompressionTest = LogCapture;
using JsonTest = LogCapture;

}  // namespace

TEST(HashTest, Md5OfKnownTexts) {
  struct Case { const char* text; const char* md5; };
  for (Case c : {Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                 Case{"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"}}) {
    EXPECT_EQ(md5Hex(c.text), c.md5) << c.text;
  }
}

TEST(HashTest, RsaSha256SignatureChecks) {
  const std::string key =
      "<RSAKeyValue><Modulus>7QmEqKNXptrR2rdolRl0Cw/0cGaZKA0CDGsDLMayvhAfVyQbI4BK+9wWm23vBZDp35gWrIB/EW8quUJpm3VEMlH7"
      "FyY4qNeGY7BKmtYdAVG3InT7fcSjZjPbQOqucgL55tS6TEkOFUnEQOnZDPQzTbQsZjJc7Xr4SEYbZvvl89c=</Modulus>"
      "<Exponent>AQAB</Exponent></RSAKeyValue>";
  const std::string sig =
      "5cpnY9G/K4E4F4PuAKOImLwH1/9jTvA3mVuFiv19woc7oL2DpaH5+2j2e/y7GDjt2tMRfukkh0/oewYV060ttyDcTZlvAUFQyfvPzcbBeGeeKQHj"
      "9AjVyaSIb/Oi22ctGLFuPwXlNZkGsB6e0NMVFiLPdZs0dJav07CN3nHkw30=";
  EXPECT_TRUE(rsaVerifySha256Xml(asBytes("race:42"), sig, key));
  EXPECT_FALSE(rsaVerifySha256Xml(asBytes("race:43"), sig, key));          // other message
  EXPECT_FALSE(rsaVerifySha256Xml(asBytes("race:42"), "AAAA", key));      // short signature
  EXPECT_FALSE(rsaVerifySha256Xml(asBytes("race:42"), "not base64", key));
  EXPECT_FALSE(rsaVerifySha256Xml(asBytes("race:42"), sig, "<RSAKeyValue></RSAKeyValue>"));
  EXPECT_FALSE(rsaVerifySha256Xml(asBytes("race:42"), sig, "<RSAKeyValue><Modulus>%%</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"));
}

TEST(Base64Test, KnownVectorsBothWays) {
  struct Case { const char* text; const char* b64; };
  for (Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foob", "Zm9vYg=="},
                 Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}, Case{"\xff\xfe?", "//4/"}}) {
    EXPECT_EQ(base64Encode(std::string_view(c.text)), c.b64);
    auto back = base64Decode(c.b64);
    ASSERT_TRUE(back) << c.b64;
    EXPECT_EQ(toText(*back), c.text);
  }
  EXPECT_EQ(toText(*base64Decode("Zm9v\r\nYmFy")), "foobar");  // line breaks between groups
}

TEST(Base64Test, BadInputFailsCleanly) {
  for (const char* bad : {"Zm9", "Zg=", "Zm=v", "Z===", "====", "Zg=A", "Zm9v!A==", "Zm9vYg==Zg==", "\x80\x81\x82\x83"}) {
    EXPECT_FALSE(base64Decode(bad)) << bad;
  }
}

TEST_F(CompressionTest, RoundTripsIncludingEmptyText) {
  std::string big;
  for (int i = 0; i < 5000; ++i) big += "checkpoint " + std::to_string(i % 37) + ";";
  for (const std::string& text : {std::string(), std::string("a"), std::string("\0\x01\xff", 3), big}) {
    auto gz = Compression::gzip(text);
    ASSERT_GE(gz.size(), 18u);  // a gzip member always has its header and trailer
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(toText(*Compression::gunzip(gz)), text);
    auto raw = Compression::deflateRaw(text);
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(toText(*Compression::inflateRaw(raw)), text);
  }
  EXPECT_LT(Compression::deflateRaw(big).size(), big.size() / 10);
  EXPECT_TRUE(lines.empty());
}

TEST_F(CompressionTest, ReadsStreamsMadeByOtherTools) {
  EXPECT_EQ(toText(*Compression::gunzip(*base64Decode("H4sIAAAAAAAAA8tIzcnJV0ivyiwAABlq0t8KAAAA"))), "hello gzip");
  // Two gzip members back to back read as one text, as gzip itself does.
  Bytes two = Compression::gzip(std::string_view("ab"));
  Bytes second = Compression::gzip(std::string_view("cd"));
  two.insert(two.end(), second.begin(), second.end());
  EXPECT_EQ(toText(*Compression::gunzip(two)), "abcd");
  EXPECT_EQ(toText(*Compression::inflateRaw(Compression::deflateRaw(std::string_view("hello deflate")))),
            "hello deflate");
}

TEST_F(CompressionTest, CorruptAndTruncatedStreamsFailWithALogLine) {
  Bytes gz = Compression::gzip(std::string_view("some text that is long enough to matter"));
  Bytes truncated(gz.begin(), gz.begin() + static_cast<std::ptrdiff_t>(gz.size() / 2));
  Bytes badCrc = gz;
  badCrc[badCrc.size() - 6] ^= 0xff;
  Bytes garbage = toBytes("this is not compressed at all");
  Bytes raw = Compression::deflateRaw(std::string_view("some text that is long enough to matter"));
  Bytes rawTruncated(raw.begin(), raw.begin() + 5);
  for (const Bytes& in : {truncated, badCrc, garbage}) {
    lines.clear();
    EXPECT_FALSE(Compression::gunzip(in));
    EXPECT_EQ(lines.size(), 1u);
  }
  lines.clear();
  EXPECT_FALSE(Compression::inflateRaw(rawTruncated));
  EXPECT_FALSE(Compression::inflateRaw(Bytes{0xff, 0xff, 0xff}));
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(CompressionTest, BombStopsAtTheCap) {
  Bytes zeros(Compression::kDefaultMaxOutput + 1, 0);
  Bytes bomb = Compression::gzip(zeros);
  ASSERT_LT(bomb.size(), 64u * 1024);
  EXPECT_FALSE(Compression::gunzip(bomb));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cap"), std::string::npos);

  Compression::setMaxOutput(1000);
  EXPECT_TRUE(Compression::inflateRaw(Compression::deflateRaw(Bytes(1000, 'x'))));  // exactly the cap
  EXPECT_FALSE(Compression::inflateRaw(Compression::deflateRaw(Bytes(1001, 'x'))));

  Compression::setMaxOutput(Compression::kDefaultMaxOutput);
  EXPECT_TRUE(Compression::gunzip(Compression::gzip(Bytes(500, 'x')), 500)) << "a cap of its own, exactly reached";
  EXPECT_FALSE(Compression::gunzip(Compression::gzip(Bytes(501, 'x')), 500));
  Compression::setMaxOutput(100);
  EXPECT_FALSE(Compression::gunzip(Compression::gzip(Bytes(200, 'x')), 500)) << "the setting's cap still holds";
}

TEST_F(CompressionTest, TheCapIsASetting) {
  Settings none;
  Compression::applySettings(none);
  EXPECT_EQ(Compression::maxOutput(), Compression::kDefaultMaxOutput);
  Settings set;
  ASSERT_TRUE(set.loadText(R"({"maxDecodedBytes": 2000})"));
  Compression::applySettings(set);
  EXPECT_EQ(Compression::maxOutput(), 2000u);
  EXPECT_FALSE(Compression::gunzip(Compression::gzip(Bytes(2001, 'x'))));
  for (const char* bad : {R"({"maxDecodedBytes": 0})", R"({"maxDecodedBytes": "lots"})"}) {
    lines.clear();
    Settings wrong;
    ASSERT_TRUE(wrong.loadText(bad));
    Compression::applySettings(wrong);
    EXPECT_EQ(Compression::maxOutput(), 2000u) << bad;
    EXPECT_EQ(lines.size(), 1u) << bad;
  }
}

TEST(BinaryTest, WritesLittleEndianAndReadsBack) {
  BinaryWriter w;
  w.u8(0xAB);
  w.i16(-2);
  w.u32(0x01020304);
  w.i64(-5);
  w.f32(1.5f);
  w.f64(-0.25);
  w.string("h\xC3\xA9llo");
  std::string longText(300, 'z');
  w.string(longText);
  const Bytes& b = w.data();
  EXPECT_EQ(b[3], 0x04);  // low byte first
  EXPECT_EQ(b[6], 0x01);

  BinaryReader r(b);
  EXPECT_EQ(r.u8(), 0xAB);
  EXPECT_EQ(r.i16(), -2);
  EXPECT_EQ(r.u32(), 0x01020304u);
  EXPECT_EQ(r.i64(), -5);
  EXPECT_EQ(r.f32(), 1.5f);
  EXPECT_EQ(r.f64(), -0.25);
  EXPECT_EQ(r.string(), "h\xC3\xA9llo");
  EXPECT_EQ(r.string(), longText);  // two-byte length prefix
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.atEnd());
}

TEST(BinaryTest, ShortOrHostileInputEndsCleanly) {
  const Bytes three{1, 2, 3};
  BinaryReader shortRead(three);
  EXPECT_EQ(shortRead.u32(), 0u);
  EXPECT_FALSE(shortRead.ok());
  EXPECT_EQ(shortRead.u8(), 0u);  // sticky: nothing more is read after an error

  // A string that claims more bytes than are left.
  const Bytes claimsMore{0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a', 'b'};
  BinaryReader lying(claimsMore);
  EXPECT_EQ(lying.string(), "");
  EXPECT_FALSE(lying.ok());

  // A length prefix that never ends, and one over 32 bits.
  const Bytes unfinished{0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  BinaryReader endless(unfinished);
  EXPECT_EQ(endless.varint(), 0u);
  EXPECT_FALSE(endless.ok());
  const Bytes over32{0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  BinaryReader wide(over32);
  wide.varint();
  EXPECT_FALSE(wide.ok());

  BinaryReader bytes(three);
  EXPECT_TRUE(bytes.bytes(4).empty());
  EXPECT_FALSE(bytes.ok());
}

TEST_F(JsonTest, KeepsKeyOrderAndReadsAnyValueAsText) {
  auto j = parseJson(R"({"z":1,"a":"text","m":2.5,"b":true,"n":null,"l":[1,2]})");
  ASSERT_TRUE(j);
  EXPECT_EQ(jsonDump(*j), R"({"z":1,"a":"text","m":2.5,"b":true,"n":null,"l":[1,2]})");
  EXPECT_EQ(jsonAsText((*j)["z"]), "1");
  EXPECT_EQ(jsonAsText((*j)["a"]), "text");
  EXPECT_EQ(jsonAsText((*j)["m"]), "2.5");
  EXPECT_EQ(jsonAsText((*j)["b"]), "true");
  EXPECT_EQ(jsonAsText((*j)["n"]), "");
  EXPECT_EQ(jsonAsText((*j)["l"]), "[1,2]");
}

TEST(JsonWholeNumber, ReadsIntegersAndTheirTextsOnly) {
  struct Case { const char* json; std::optional<std::int64_t> want; };
  const Case cases[] = {{"12", 12}, {"\"-7\"", -7}, {"\"9007199254740993\"", 9007199254740993LL}, {"1.5", std::nullopt},
                        {"\"1.5\"", std::nullopt}, {"\"12a\"", std::nullopt}, {"true", std::nullopt},
                        {"null", std::nullopt}, {"[1]", std::nullopt}, {"\"\"", std::nullopt}};
  for (const auto& c : cases) {
    auto j = parseJson(c.json);
    ASSERT_TRUE(j) << c.json;
    EXPECT_EQ(jsonWholeNumber(*j), c.want) << c.json;
  }
}

TEST_F(JsonTest, BadOrDeepTextIsRefusedWithALogLine) {
  EXPECT_FALSE(parseJson("{\"a\":", "reply"));
  EXPECT_FALSE(parseJson(std::string(100000, '[') + std::string(100000, ']'), "reply"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("reply: ", 0), 0u);
  EXPECT_TRUE(parseJson(std::string(100, '[') + std::string(100, ']')));
}
