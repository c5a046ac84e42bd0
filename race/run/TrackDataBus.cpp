#include "race/run/TrackDataBus.h"

TrackDataBus& TrackDataBus::Instance() {
  static TrackDataBus bus;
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
