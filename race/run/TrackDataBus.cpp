#include "race/run/TrackDataBus.h"

#include "core/services/AnalyticsSender.h"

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
const char* nameOf(TrackType t) {
  switch (t) {
    case TrackType::Race: return "Race";
    case TrackType::Drift: return "Drift";
    case TrackType::All: return "All";
  }
  return "Race";
}
}  // namespace

TrackDataBus& TrackDataBus::Instance() {
  static TrackDataBus bus;
  // The run analytics read the run from here; core cannot reach the bus itself.
  static const bool analyticsSource = [] {
    AnalyticsSender::CurrentRun = [] {
      const TrackData& d = bus.Data;
      return std::optional<AnalyticsSender::RunValues>(AnalyticsSender::RunValues{
          nameOf(d.TrackMenuCaller), nameOf(d.TrackLoaderCaller), nameOf(d.CustomData.TrackType), d.TrackID});
    };
    return true;
  }();
  (void)analyticsSource;
  return bus;
}

void TrackDataBus::Clear() {
  TrackData cleared;
  cleared.TrackID = -1;
  cleared.TrackVersion = -1;
  cleared.SteerInputType = Data.SteerInputType;
  cleared.MedalsGainedInThisList = Data.MedalsGainedInThisList;
  Data = std::move(cleared);
}

void TrackDataBus::AddPlayedTrack(std::int32_t trackId) {
  Data.PlayedTracks.push_back(trackId);
  while (Data.PlayedTracks.size() > kMaxPlayedTracks) Data.PlayedTracks.pop_front();
}
