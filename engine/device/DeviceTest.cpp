#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"

using namespace engine;

namespace {
struct DeviceTest : ::testing::Test {
  void SetUp() override {
    Device::reset();
    Log::setEcho(false);
    receiver = Log::addReceiver([this](const std::string& m, const std::string&, LogLevel) { logs.push_back(m); });
  }
  void TearDown() override {
    Log::removeReceiver(receiver);
    Log::setEcho(true);
    Device::reset();
  }
  int receiver = 0;
  std::vector<std::string> logs;
};
}  // namespace

TEST_F(DeviceTest, ReadsTheDeviceBlockOfTheSettings) {
  Settings s;
  ASSERT_TRUE(s.loadText(R"({"phpServer":"x","device":{"model":"Pixel","uniqueId":"abc",
      "systemLanguage":"Russian","appVersion":"2.1","platform":11,"screenWidth":1600,"screenHeight":1200,
      "signingCertificate":"0aFF","utcOffsetMinutes":-210}})"));
  DeviceInfo d = Device::fromSettings(s);
  EXPECT_EQ(d.model, "Pixel");
  EXPECT_EQ(d.uniqueId, "abc");
  EXPECT_EQ(d.systemLanguage, "Russian");
  EXPECT_EQ(d.appVersion, "2.1");
  EXPECT_EQ(d.platform, 11);
  EXPECT_EQ(d.screenWidth, 1600);
  EXPECT_EQ(d.signingCertificate, std::string("\x0a\xff", 2));
  EXPECT_EQ(d.utcOffsetMinutes, -210);
  EXPECT_TRUE(logs.empty());
}

TEST_F(DeviceTest, BadSettingsKeepDefaultsWithAWarning) {
  Settings s;
  ASSERT_TRUE(s.loadText(R"({"device":{"platform":"eleven","screenWidth":-3,"screenHeight":99999999999,
      "signingCertificate":"xyz","utcOffsetMinutes":1000}})"));
  DeviceInfo d = Device::fromSettings(s);
  EXPECT_EQ(d.model, "DesktopPC");
  EXPECT_EQ(d.platform, 0);
  EXPECT_EQ(d.screenWidth, 1920);
  EXPECT_EQ(d.screenHeight, 1080);
  EXPECT_TRUE(d.signingCertificate.empty());
  EXPECT_EQ(d.utcOffsetMinutes, 0);
  // height out of range, size not positive, no time zone, certificate not hexadecimal
  EXPECT_EQ(logs.size(), 4u);
  logs.clear();
  d = Device::fromSettings(Settings{});
  EXPECT_EQ(d.appVersion, "1.0.0");
  EXPECT_TRUE(logs.empty());
}

TEST_F(DeviceTest, LinksAtLaunchAndWhileRunning) {
  EXPECT_EQ(Device::launchLink(), "");
  Device::setLaunchLink("https://cargame.example/share/map?c=AQAAAAIA");
  EXPECT_EQ(Device::launchLink(), "https://cargame.example/share/map?c=AQAAAAIA");
  std::vector<std::string> got;
  Device::linkOpened().subscribe([&](const std::string& url) { got.push_back(url); });
  Device::openLink("https://cargame.example/share/duel?c=x");
  Device::openLink(std::string(Device::kMaxLinkLength + 1, 'a'));  // oversized outside data: dropped
  EXPECT_EQ(got, (std::vector<std::string>{"https://cargame.example/share/duel?c=x"}));
  EXPECT_EQ(logs.size(), 1u);
}
