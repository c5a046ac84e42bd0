#pragma once
// The run record: the parameters of the next run, written by whoever launches it and read by every run
// system. One process-wide bus, made the first time it is used; cleared whenever the menu scene loads.
#include <cstdint>
#include <deque>
#include <string>

#include "core/config/CarsContainer.h"  // CarBus
#include "core/config/ObjectRef.h"      // TextRef
#include "race/run/RunEnums.h"

struct TrackCustomData {
  ::BiomeType BiomeType = ::BiomeType::Night;
  ::TrackType TrackType = ::TrackType::Race;
  template <class V>
  void fields(V& v) {
    v("BiomeType", BiomeType);
    v("TrackType", TrackType);
  }
};

struct TrackSafeCustomData {
  CarRatingLetter CarRating = CarRatingLetter::C;
  template <class V>
  void fields(V& v) {
    v("CarRating", CarRating);
  }
};

struct TrackData {
  std::string TrackName;      // the level's name; its file is this plus ".txt"
  std::string TrackListName;  // cup name, "Fast Race", or the owner's name of a shared track
  std::int32_t TrackID = 0;   // -1: no run is set
  std::int32_t TrackVersion = 0;
  CarRatingLetter TrackClass = CarRatingLetter::C;
  ::TrackLoaderCaller TrackLoaderCaller = ::TrackLoaderCaller::Menu;
  TrackCustomData CustomData;
  TrackSafeCustomData SafeCustomData;
  TextRef MedalRequirmentsFile;  // empty path: the track has no medal runs
  MenuCaller TrackMenuCaller = MenuCaller::Editor;
  ::CarBus CarBus;
  bool IsTrackFromServer = false;  // the level's bytes are already in memory
  std::string DuelPlayerID;
  Tarvik::SteerInputType SteerInputType = Tarvik::SteerInputType::Classic;
  std::int32_t MedalsGainedInThisList = 0;  // kept across consecutive career runs
  std::deque<std::int32_t> PlayedTracks;    // fast-race ids played lately, oldest first
};

class TrackDataBus {
 public:
  // At most this many ids stay in PlayedTracks.
  static constexpr std::size_t kMaxPlayedTracks = 5;

  // The one bus; every field is read and written in place through it.
  static TrackDataBus& Instance();

  TrackData Data;

  // Back to the cleared values: no run set (TrackID and TrackVersion -1), empty names and car, the
  // enums at 0; SteerInputType and MedalsGainedInThisList stay.
  void Clear();

  // Queues a fast-race id, dropping the oldest beyond kMaxPlayedTracks.
  void AddPlayedTrack(std::int32_t trackId);
};
