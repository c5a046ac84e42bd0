#include "engine/runtime/Settings.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

TEST(SettingsTest, DottedKeysNameNestedObjectsBothWays) {
  engine::Settings s;
  ASSERT_TRUE(s.loadText(R"({"device": {"model": "Phone", "platform": 11}, "maxRetransmitCount": 3})"));
  EXPECT_EQ(s.getString("device.model"), "Phone");
  EXPECT_EQ(s.getInt("device.platform"), 11);
  EXPECT_EQ(s.getInt("maxRetransmitCount", 9), 3);
  EXPECT_EQ(s.getInt("device.missing", 9), 9);
  EXPECT_EQ(s.getBool("device.model", true), true) << "a wrong type gives the default";
  s.set("device.model", "Tablet");
  s.set("web.connectTimeout", "15");
  EXPECT_EQ(s.getString("device.model"), "Tablet");
  EXPECT_EQ(s.getString("web.connectTimeout"), "15");
  EXPECT_EQ(s.getInt("device.platform"), 11) << "siblings stay";
  engine::Log::setEcho(false);
  EXPECT_FALSE(s.loadText("[1, 2]"));
  EXPECT_FALSE(s.loadFile("/nonexistent/settings.json"));
  engine::Log::setEcho(true);
  EXPECT_EQ(s.getString("device.model"), "Tablet") << "a failed load keeps the settings";
}

TEST(SettingsTest, NumbersOutsideTheIntegerRangeGiveTheDefault) {
  engine::Settings s;
  ASSERT_TRUE(s.loadText(R"({"big": 1e300, "small": -1e19, "huge": 18446744073709551615, "half": 2.9, "neg": -7})"));
  EXPECT_EQ(s.getInt("big", 5), 5);
  EXPECT_EQ(s.getInt("small", 5), 5);
  EXPECT_EQ(s.getInt("huge", 5), 5);
  EXPECT_EQ(s.getInt("half", 5), 2);
  EXPECT_EQ(s.getInt("neg", 5), -7);
}
