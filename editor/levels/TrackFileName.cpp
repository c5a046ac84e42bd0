/*
 * Makes file names out of track names, with Make asking IsSafe before it joins anything.
 */
#include "editor/levels/TrackFileName.h"

#include "engine/base/Log.h"
#include "engine/storage/TrackNames.h"

namespace TrackFileName {

bool IsSafe(std::string_view name) { return engine::TrackNames::isSafe(name); }

std::optional<std::string> Make(std::string_view name, std::string_view suffix, std::string_view prefix) {
  if (!IsSafe(name)) {
    // At most 64 bytes of the refused name reach the log.
    engine::Log::warning("Track name refused as a file name: \"" + std::string(name.substr(0, 64)) + "\"");
    return std::nullopt;
  }
  return std::string(prefix) + std::string(name) + std::string(suffix);
}

}  // namespace TrackFileName
