#include "editor/sharing/ServerTracksManager.h"

#include <filesystem>
#include <set>

#include "core/server/ServerScript.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/TrackFileName.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/storage/Files.h"
#include "race/records/PlayerPath.h"

namespace {

std::string inDataFolder(const std::string& file) { return PlayerPath::PPath() + "/" + file; }

std::set<std::string> localTrackNames() {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(PlayerPath::PPath(), ec)) {
    const auto& path = entry.path();
    if (path.extension() == ".txt") names.insert(path.stem().string());
  }
  return names;
}

// Appends `piece` to the text file unless the file already holds it.
bool appendUnlessHeld(const std::string& file, const std::string& held, const std::string& piece) {
  std::string path = inDataFolder(file);
  std::string text = engine::readTextFile(path).value_or(std::string());
  if (text.find(held) != std::string::npos) return true;
  return engine::writeFileAtomic(path, text + piece);
}

}  // namespace

void ServerTracksManager::CheckForMissingTracks() {
  ServerScript* client = ServerScript::Instance.get();
  std::set<std::string> local = localTrackNames();
  for (std::size_t i = 0; i < _sharedTracksNames.size(); ++i) {
    const std::string& name = _sharedTracksNames[i];
    if (local.count(name)) continue;
    if (!TrackFileName::IsSafe(name)) {
      engine::Log::warning("Shared track name \"" + name + "\" cannot name a file; not fetched");
      continue;
    }
    if (i >= _filledSlots.size()) {
      engine::Log::warning("Shared track \"" + name + "\" has no slot; not fetched");
      continue;
    }
    engine::Log::info("Found missing shared track: " + name);
    if (!client) continue;
    int slot = _filledSlots[i];
    client->Request(202, ServerFields{{"slot", std::to_string(slot)}, {"owner", std::to_string(ServerScript::PlayerID)}},
                    [slot](const std::string& reply) { WriteBackTrack(slot, reply); });
  }
}

bool ServerTracksManager::WriteBackTrack(int slot, const std::string& reply) {
  auto j = engine::parseJson(reply, "shared track");
  if (!j || !j->is_object() || !j->contains("data") || !j->contains("name"))
    throw engine::GameError("the shared track reply holds no \"data\" and \"name\"");
  std::string name = engine::jsonAsText((*j)["name"]);
  auto file = TrackFileName::Make(name, ".txt");
  if (!file) return false;  // Make has said why
  std::string level = TrackReaderWriter::WriteTrack(engine::jsonAsText((*j)["data"]));
  if (level.empty()) return false;
  if (!engine::writeFileAtomic(inDataFolder(*file), level)) return false;
  bool ok = appendUnlessHeld(kNamesFile, name, "\n" + name);
  std::string entry = std::to_string(slot) + "=" + name + ",";
  return appendUnlessHeld(kSlotsFile, entry, entry) && ok;
}
