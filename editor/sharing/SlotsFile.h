#pragma once
// The slots file "slots.txt" in the writable data folder: which own track sits in which server slot.
// Entries follow one another without blank or line break, each slot "=" name ","; 0=Hill,2=Loop, holds
// Hill in slot 0 and Loop in slot 2. Names never hold "," or "=" (engine::TrackNames). Every test
// compares whole entries, so "Hill" is not found inside "Big Hill".
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SlotsFile {

inline constexpr const char* kFileName = "slots.txt";
std::string Path();  // the writable data folder + "/slots.txt"

// (slot text, name) of every piece, split at "," (empty pieces dropped) and then at "=".
std::vector<std::pair<std::string, std::string>> Parse(std::string_view text);
// The slot of the last entry whose name is exactly `name`; -1 when none (or its slot is no number).
int Find(std::string_view text, std::string_view name);
// The text with the entry appended; nothing when the text already holds that whole entry.
std::optional<std::string> Append(std::string_view text, int slot, std::string_view name);
// The remaining entries, each followed by ","; nothing when no entry is slot "=" name.
std::optional<std::string> Remove(std::string_view text, int slot, std::string_view name);

// The same on the file (missing: empty). Append and Remove give whether they changed the file.
int FindInFile(std::string_view name);
bool AppendToFile(int slot, std::string_view name);
bool RemoveFromFile(int slot, std::string_view name);

}  // namespace SlotsFile
