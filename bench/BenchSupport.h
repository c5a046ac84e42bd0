#pragma once
// What the benchmark programs share.
#include <cstdlib>
#include <filesystem>
#include <string>

// The gameserver executable: $GAMESERVER, else beside this program's build folder (../server/gameserver).
inline std::string GameServerPath() {
  if (const char* env = std::getenv("GAMESERVER")) return env;
  return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "server" / "gameserver").string();
}
