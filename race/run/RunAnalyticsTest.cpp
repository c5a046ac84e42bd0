#include <gtest/gtest.h>

#include "core/services/AnalyticsSender.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Services.h"
#include "race/run/TrackDataBus.h"

// The run events read the run from the bus once it exists.
TEST(RunAnalyticsTest, TrackEventsCarryTheRunRecord) {
  engine::Log::setEcho(false);
  engine::Engine engine;
  TrackData& d = TrackDataBus::Instance().Data;
  d.TrackMenuCaller = MenuCaller::Carrier;
  d.TrackLoaderCaller = TrackLoaderCaller::Daily;
  d.CustomData.TrackType = TrackType::Drift;
  d.TrackID = 12;
  auto& metrics = engine::AppMetrics::get();
  size_t before = metrics.reports.size();
  AnalyticsSender::TrackStarted();
  ASSERT_EQ(metrics.reports.size(), before + 1);
  EXPECT_EQ(metrics.reports.back().name, "track_started");
  EXPECT_EQ(metrics.reports.back().parameters, R"({"gameMode":"FastRace","trackType":"Drift","trackID":12})");

  d.TrackMenuCaller = MenuCaller::Editor;  // the player's own tracks send nothing
  AnalyticsSender::TrackStarted();
  EXPECT_EQ(metrics.reports.size(), before + 1);
  TrackDataBus::Instance().Clear();
  engine::Log::setEcho(true);
}
