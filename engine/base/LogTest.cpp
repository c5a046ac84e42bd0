#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using engine::Log;
using engine::LogLevel;

TEST(LogTest, ReceiversGetLevelsAndAThrowingReceiverHarmsNoOne) {
  Log::setEcho(false);
  std::vector<std::pair<std::string, LogLevel>> got;
  int thrower = Log::addReceiver([](const std::string&, const std::string&, LogLevel) { throw std::runtime_error("x"); });
  int keeper = Log::addReceiver([&](const std::string& m, const std::string&, LogLevel l) { got.emplace_back(m, l); });
  EXPECT_NO_THROW(Log::warning("first"));
  EXPECT_NO_THROW(Log::exception("second", "stack"));
  Log::removeReceiver(thrower);
  Log::info("third");
  Log::removeReceiver(keeper);
  Log::info("not seen");
  Log::setEcho(true);
  ASSERT_EQ(got.size(), 3u) << "the log still delivers after a receiver threw";
  EXPECT_EQ(got[0], std::make_pair(std::string("first"), LogLevel::Warning));
  EXPECT_EQ(got[1].second, LogLevel::Exception);
  EXPECT_EQ(got[2].first, "third");
}
