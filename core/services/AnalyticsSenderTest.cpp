#include "core/services/AnalyticsSender.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/services/Services.h"
#include "race/run/TrackDataBus.h"

namespace {

using RunV = AnalyticsSender::RunValues;

class AnalyticsSenderTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::setEcho(false); }
  void TearDown() override {
    TrackDataBus::Instance().Clear();
    engine::Log::setEcho(true);
  }
  // The run record that gives these values.
  void run(const RunV& r) {
    TrackData& d = TrackDataBus::Instance().Data;
    d.TrackMenuCaller = r.menuCaller == "Carrier" ? MenuCaller::Carrier : MenuCaller::Editor;
    d.TrackLoaderCaller = r.loaderCaller == "Daily"          ? TrackLoaderCaller::Daily
                          : r.loaderCaller == "CustomTracks" ? TrackLoaderCaller::CustomTracks
                          : r.loaderCaller == "Editor"       ? TrackLoaderCaller::Editor
                                                             : TrackLoaderCaller::Menu;
    d.CustomData.TrackType = r.trackType == "Drift" ? TrackType::Drift
                             : r.trackType == "All" ? TrackType::All
                                                    : TrackType::Race;
    d.TrackID = r.TrackID;
  }
  const engine::AppMetrics::Report& last() { return engine::AppMetrics::get().reports.back(); }
  engine::Engine engine;
};

}  // namespace

TEST_F(AnalyticsSenderTest, PlainEventsWithTheirParametersAndFlushes) {
  struct Case {
    std::function<void()> send;
    std::string name, json;
    bool flushes;
  };
  std::vector<Case> cases = {
      {[] { AnalyticsSender::LoginEvent(); }, "login", "", false},
      {[] { AnalyticsSender::RateApp(5); }, "rate_us", R"({"rate_result":5})", true},
      {[] { AnalyticsSender::ButtonPressed(AnalyticsSender::AnalyticsButtonType::open_customization); },
       "button_pressed", R"({"button_type":"open_customization"})", false},
      {[] { AnalyticsSender::TutorialFinished(true); }, "tutorial_finished", R"({"w":1})", false},
      {[] { AnalyticsSender::TutorialFinished(false); }, "tutorial_finished", R"({"w":0})", false},
      {[] { AnalyticsSender::CurrencyPackPurchased("7"); }, "purchased_currency_pack", R"({"packID":"7.pack"})", false},
      {[] { AnalyticsSender::ItemBought("Car", "12"); }, "item_bought", R"({"Car":"12"})", false},
      {[] { AnalyticsSender::SendAnalyticsEvent("custom", std::nullopt, true); }, "custom", "", true},
  };
  auto& metrics = engine::AppMetrics::get();
  for (auto& c : cases) {
    int flushes = metrics.flushes;
    c.send();
    EXPECT_EQ(last().name, c.name);
    EXPECT_EQ(last().parameters, c.json) << c.name;
    EXPECT_EQ(metrics.flushes - flushes, c.flushes ? 1 : 0) << c.name;
  }
}

TEST_F(AnalyticsSenderTest, RunEventsKeepTheirParameterOrder) {
  struct Case {
    RunV run;
    int medals;
    std::string started, finished;
  };
  std::vector<Case> cases = {
      {{"Carrier", "Menu", "Race", 7}, 2, R"({"gameMode":"Career","trackType":"Race","trackID":7})",
       R"({"trackType":"Race","gameMode":{"Career":{"gainedMedals":"Bronze, Silver"}},"trackID":7})"},
      {{"Carrier", "Menu", "Drift", 3}, 0, R"({"gameMode":"Career","trackType":"Drift","trackID":3})",
       R"({"trackType":"Drift","gameMode":{"Career":{"gainedMedals":"noMedals"}},"trackID":3})"},
      {{"Carrier", "Menu", "Race", 3}, 4, "", R"({"trackType":"Race","gameMode":{"Career":{"gainedMedals":"noMedals"}},"trackID":3})"},
      {{"Carrier", "Menu", "Race", 3}, 3, "", R"({"trackType":"Race","gameMode":{"Career":{"gainedMedals":"Bronze, Silver, Gold"}},"trackID":3})"},
      {{"Carrier", "Daily", "Race", 40}, 3, R"({"gameMode":"FastRace","trackType":"Race","trackID":40})",
       R"({"trackType":"Race","gameMode":{"FastRace":{"shadowsPassed":3}},"trackID":40})"},
      {{"Carrier", "CustomTracks", "All", -1}, 1, R"({"gameMode":"Shared","trackType":"All"})",
       R"({"trackType":"All","gameMode":{"Shared":null}})"},
      {{"Carrier", "Editor", "Race", 5}, 1, R"({"gameMode":"","trackType":"Race","trackID":5})",
       R"({"trackType":"Race","gameMode":{},"trackID":5})"},
  };
  auto& metrics = engine::AppMetrics::get();
  for (auto& c : cases) {
    run(c.run);
    if (!c.started.empty()) {
      AnalyticsSender::TrackStarted();
      EXPECT_EQ(last().name, "track_started");
      EXPECT_EQ(last().parameters, c.started);
      int flushes = metrics.flushes;
      AnalyticsSender::TrackFailed();
      EXPECT_EQ(last().name, "track_failed");
      EXPECT_EQ(last().parameters, c.started);
      EXPECT_EQ(metrics.flushes, flushes + 1);
    }
    int flushes = metrics.flushes;
    AnalyticsSender::TrackFinished(c.medals);
    EXPECT_EQ(last().name, "track_finished");
    EXPECT_EQ(last().parameters, c.finished);
    EXPECT_EQ(metrics.flushes, flushes + 1);
  }
}

TEST_F(AnalyticsSenderTest, OwnTrackRunsAndUnknownRunsReportNothing) {
  run({"Editor", "Menu", "Race", 1});
  AnalyticsSender::TrackStarted();
  AnalyticsSender::TrackFailed();
  AnalyticsSender::TrackFinished(3);
  TrackDataBus::Instance().Clear();  // no run set: the menu caller is Editor, its zero value
  AnalyticsSender::TrackStarted();
  EXPECT_TRUE(engine::AppMetrics::get().reports.empty());
}
