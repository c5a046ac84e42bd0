#pragma once
// The one way a track name becomes a file name, for every file named after a track (level texts,
// icons, run records). Track names come from players and from the server, so a name that could
// leave the folder or land on one of the game's own files is refused.
#include <optional>
#include <string>
#include <string_view>

namespace TrackFileName {

// engine::TrackNames::isSafe: false for an empty name, path separators, "..", control characters, ","
// and "=", and the game's own file names ("slots", "_savedLevelFileNames", in any letter case).
bool IsSafe(std::string_view trackName);

// prefix + name + suffix (".txt", ".jpg", ".json"...), or nothing (with a warning) for an unsafe name.
std::optional<std::string> Make(std::string_view trackName, std::string_view suffix, std::string_view prefix = {});

}  // namespace TrackFileName
