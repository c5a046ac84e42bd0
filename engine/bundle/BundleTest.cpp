#include <gtest/gtest.h>

#include "engine/bundle/Bundle.h"

using namespace engine;

TEST(Bundle, ReadsFilesByPathAndByName) {
  Bytes zip = makeZip({{"items/ItemGO3.json", toBytes("{\"a\":1}")}, {"map.bytes", Bytes{0, 1, 2}}, {"empty.txt", {}}});
  std::string error;
  auto b = Bundle::open(zip, &error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->names().size(), 3u);
  EXPECT_EQ(toText(*b->read("items/ItemGO3.json")), "{\"a\":1}");
  EXPECT_EQ(toText(*b->read("ItemGO3")), "{\"a\":1}");
  EXPECT_EQ(*b->read("map"), (Bytes{0, 1, 2}));
  EXPECT_TRUE(b->read("empty.txt")->empty());
  EXPECT_FALSE(b->read("ItemGO4"));
}

TEST(Bundle, RefusesWhatIsNotAnArchive) {
  std::string error;
  EXPECT_FALSE(Bundle::open(toBytes("PK\3\4 but not really"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Bundle::open({}, &error));
  Bytes zip = makeZip({{"a.txt", toBytes("hello hello hello")}});
  zip.resize(zip.size() / 2);  // cut short
  EXPECT_FALSE(Bundle::open(zip, &error));
}
