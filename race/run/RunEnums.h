#pragma once
// Enumerations carried by the run record (stored as int32).
#include <cstdint>

#include "core/config/ConfigEnums.h"  // TrackType, BiomeType, CarRatingLetter

// Where a run was launched from.
enum class TrackLoaderCaller : std::int32_t {
  Menu = 0,          // a track list: career level, tutorial, or an own track from its popup
  Editor = 1,        // a test drive inside the track editor
  Daily = 2,         // fast race
  CustomTracks = 3,  // a shared track, or any track opened by a duel link
};

// Which menu side owns the run; only Carrier runs read medal-run files and upload their records.
enum class MenuCaller : std::int32_t { Editor = 0, Carrier = 1 };

namespace Tarvik {
// The steering input chosen in the settings ("setControls").
enum class SteerInputType : std::int32_t { Classic = 0, Slider = 1, Accelometer = 2 };
}  // namespace Tarvik
