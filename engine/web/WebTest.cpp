#include <gtest/gtest.h>

#include "engine/web/FakeTransport.h"
#include "engine/web/Signing.h"
#include "engine/web/Web.h"

using namespace engine;

TEST(Url, EncodesAndDecodesUtf8FormText) {
  struct Case {
    std::string text, encoded;
  } cases[] = {
      {"abc-_.~XYZ09", "abc-_.~XYZ09"},
      {"a b", "a+b"},
      {"a+b=c&d", "a%2Bb%3Dc%26d"},
      {"\xD0\x96", "%D0%96"},  // Cyrillic Zhe
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(urlEncode(c.text), c.encoded);
    EXPECT_EQ(urlDecode(c.encoded), c.text);
  }
  EXPECT_EQ(urlDecode("%zz%4"), "%zz%4");  // malformed escapes stay
}

TEST(Url, ParsesQueriesInOrder) {
  FormFields q = parseQuery("?b=2&a=x%20y&&c=a=b&flag");
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0], (std::pair<std::string, std::string>{"b", "2"}));
  EXPECT_EQ(q[1], (std::pair<std::string, std::string>{"a", "x y"}));
  EXPECT_EQ(q[2], (std::pair<std::string, std::string>{"c", "a=b"}));
  EXPECT_EQ(q[3], (std::pair<std::string, std::string>{"flag", ""}));
  EXPECT_EQ(encodeForm({{"k", "v 1"}, {"z", ""}}), "k=v+1&z=");
}

TEST(Signing, OrdersKeysAlphabeticallyDigitsFirst) {
  FormFields f = {{"v", ""}, {"uid", ""}, {"requestCode", ""}, {"pt", ""}, {"b", ""}, {"B2", ""}, {"b1", ""}, {"1a", ""}};
  sortByKey(f);
  std::vector<std::string> keys;
  for (auto& p : f) keys.push_back(p.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"1a", "b", "b1", "B2", "pt", "requestCode", "uid", "v"}));
  EXPECT_LT(compareKeys("id", "requestCode"), 0);
  EXPECT_LT(compareKeys("requestCode", "token"), 0);
  EXPECT_LT(compareKeys("cBucks", "cNuts"), 0);
  EXPECT_LT(compareKeys("money1", "money3"), 0);
}

TEST(Signing, SignsNonNullFieldsInOrderWithSigLast) {
  std::string digest = phraseDigest("phrase");
  EXPECT_EQ(digest.size(), 32u);
  SignedForm s = signForm({{"uid", "dev"}, {"skip", std::nullopt}, {"b", ""}, {"requestCode", "1"}}, digest);
  ASSERT_EQ(s.fields.size(), 4u);
  EXPECT_EQ(s.fields[0].first, "b");
  EXPECT_EQ(s.fields[1].first, "requestCode");
  EXPECT_EQ(s.fields[2].first, "uid");
  EXPECT_EQ(s.fields[3].first, "sig");
  EXPECT_EQ(s.signatureText, "b=requestCode=1uid=dev" + digest);
  EXPECT_EQ(s.fields[3].second, signatureOf({{"uid", "dev"}, {"requestCode", "1"}, {"b", ""}}, digest));
  // Known digest: MD5 of the empty text.
  EXPECT_EQ(phraseDigest(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(FakeTransport, ScriptsRepliesPerRequestAndCompletesOnPoll) {
  FakeTransport t;
  t.push(FakeReply::ok("first"));
  t.push(FakeReply::http(406, "old"), "/b");
  t.push(FakeReply::ok("later", 3));
  auto a = t.download("http://x/a");
  auto b = t.download("http://x/b");
  auto c = t.download("http://x/c");
  auto d = t.download("http://x/d");
  EXPECT_FALSE(a->done());
  t.poll();
  EXPECT_TRUE(a->succeeded());
  EXPECT_EQ(a->text(), "first");
  EXPECT_TRUE(b->httpError());
  EXPECT_EQ(b->status(), 406);
  EXPECT_FALSE(b->networkFailure());
  EXPECT_TRUE(d->networkFailure());  // nothing scripted
  EXPECT_FALSE(c->done());
  t.poll();
  t.poll();
  EXPECT_EQ(c->text(), "later");
  EXPECT_EQ(t.sent().size(), 4u);
  auto h = t.download("http://x/h");
  t.poll();
  EXPECT_TRUE(h->done());
  t.push(FakeReply::held());
  auto held = t.download("http://x/held");
  t.poll();
  EXPECT_FALSE(held->done());
  t.release(FakeReply::unreadable());
  t.poll();
  EXPECT_EQ(held->outcome(), WebOutcome::DataError);
  EXPECT_TRUE(held->networkFailure());
}

