#include "core/services/AnalyticsSender.h"

#include "core/services/MetricsSender.h"
#include "race/run/TrackDataBus.h"

namespace {
const char* nameOf(MenuCaller c) { return c == MenuCaller::Carrier ? "Carrier" : "Editor"; }
const char* nameOf(TrackLoaderCaller c) {
  switch (c) {
    case TrackLoaderCaller::Menu: return "Menu";
    case TrackLoaderCaller::Editor: return "Editor";
    case TrackLoaderCaller::Daily: return "Daily";
    case TrackLoaderCaller::CustomTracks: return "CustomTracks";
  }
  return "Menu";
}
}  // namespace

AnalyticsSender::RunValues AnalyticsSender::CurrentRun() {
  const TrackData& d = TrackDataBus::Instance().Data;
  return RunValues{nameOf(d.TrackMenuCaller), nameOf(d.TrackLoaderCaller), ToString(d.CustomData.TrackType), d.TrackID};
}

const char* AnalyticsSender::ButtonName(AnalyticsButtonType type) {
  switch (type) {
    case AnalyticsButtonType::play_panel: return "play_panel";
    case AnalyticsButtonType::create_track: return "create_track";
    case AnalyticsButtonType::multiplayer: return "multiplayer";
    case AnalyticsButtonType::open_upgrade: return "open_upgrade";
    case AnalyticsButtonType::open_customization: return "open_customization";
    case AnalyticsButtonType::checkpoint_btn: return "checkpoint_btn";
  }
  return "";
}

std::string AnalyticsSender::GameMode(const std::string& loaderCaller) {
  if (loaderCaller == "Menu") return "Career";
  if (loaderCaller == "Daily") return "FastRace";
  if (loaderCaller == "CustomTracks") return "Shared";
  return "";
}

std::string AnalyticsSender::MedalsText(int gainedMedals) {
  switch (gainedMedals) {
    case 1: return "Bronze";
    case 2: return "Bronze, Silver";
    case 3: return "Bronze, Silver, Gold";
    default: return "noMedals";
  }
}

void AnalyticsSender::LoginEvent() { MetricsSender::Instance::ReportEvent("login", std::nullopt); }

void AnalyticsSender::RateApp(int rate) {
  engine::Json p = engine::Json::object();
  p["rate_result"] = rate;
  MetricsSender::Instance::ReportEvent("rate_us", p);
  MetricsSender::Instance::SendEventsBuffer();
}

void AnalyticsSender::ButtonPressed(AnalyticsButtonType type) {
  engine::Json p = engine::Json::object();
  p["button_type"] = ButtonName(type);
  MetricsSender::Instance::ReportEvent("button_pressed", p);
}

void AnalyticsSender::TutorialFinished(bool success) {
  engine::Json p = engine::Json::object();
  p["w"] = success ? 1 : 0;
  MetricsSender::Instance::ReportEvent("tutorial_finished", p);
}

void AnalyticsSender::CurrencyPackPurchased(const std::string& packID) {
  engine::Json p = engine::Json::object();
  p["packID"] = packID + ".pack";
  MetricsSender::Instance::ReportEvent("purchased_currency_pack", p);
}

void AnalyticsSender::ItemBought(const std::string& itemType, const std::string& itemId) {
  engine::Json p = engine::Json::object();
  p[itemType] = itemId;
  MetricsSender::Instance::ReportEvent("item_bought", p);
}

namespace {

// The run to report, or nothing for runs of the player's own tracks.
std::optional<AnalyticsSender::RunValues> reportableRun() {
  auto run = AnalyticsSender::CurrentRun();
  if (run.menuCaller == "Editor") return std::nullopt;
  return run;
}

void startOrFail(const char* event, bool flush) {
  auto run = reportableRun();
  if (!run) return;
  engine::Json p = engine::Json::object();
  p["gameMode"] = AnalyticsSender::GameMode(run->loaderCaller);
  p["trackType"] = run->trackType;
  if (run->TrackID != -1) p["trackID"] = run->TrackID;
  MetricsSender::Instance::ReportEvent(event, p);
  if (flush) MetricsSender::Instance::SendEventsBuffer();
}

}  // namespace

void AnalyticsSender::TrackStarted() { startOrFail("track_started", false); }
void AnalyticsSender::TrackFailed() { startOrFail("track_failed", true); }

void AnalyticsSender::TrackFinished(int gainedMedals) {
  auto run = reportableRun();
  if (!run) return;
  engine::Json mode = engine::Json::object();
  if (run->loaderCaller == "Menu") {
    engine::Json medals = engine::Json::object();
    medals["gainedMedals"] = MedalsText(gainedMedals);
    mode["Career"] = medals;
  } else if (run->loaderCaller == "Daily") {
    engine::Json passed = engine::Json::object();
    passed["shadowsPassed"] = gainedMedals;
    mode["FastRace"] = passed;
  } else if (run->loaderCaller == "CustomTracks") {
    mode["Shared"] = nullptr;
  }
  engine::Json p = engine::Json::object();
  p["trackType"] = run->trackType;
  p["gameMode"] = mode;
  if (run->TrackID != -1) p["trackID"] = run->TrackID;
  MetricsSender::Instance::ReportEvent("track_finished", p);
  MetricsSender::Instance::SendEventsBuffer();
}

void AnalyticsSender::SendAnalyticsEvent(const std::string& message, const std::optional<engine::Json>& paramData,
                                         bool sendImmediately) {
  MetricsSender::Instance::ReportEvent(message, paramData);
  if (sendImmediately) MetricsSender::Instance::SendEventsBuffer();
}
