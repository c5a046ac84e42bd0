#pragma once
// The rule a track name must meet before it names a file or enters a list kept in a text file. Track
// names come from players and from other players' tracks; the game (editor/levels/TrackFileName) and
// the reference server both hold names to it.
#include <string_view>

namespace engine::TrackNames {

// False for an empty name, path separators, "..", control characters, "," and "=" (they part the
// entries of the slots file), and the game's own file names ("slots", "_savedLevelFileNames", in any
// letter case).
bool isSafe(std::string_view name);

}  // namespace engine::TrackNames
