/*
 * Keeps the player's shared-track slots and restores published tracks whose level file the data
 * folder lacks. CheckForMissingTracks compares the listed names with the .txt files there and
 * requests those it cannot find. Each reply goes to WriteBackTrack, which writes the level file,
 * then the names list, then the slots file. _filledSlots and _sharedTracksNames are read by the
 * same index, so both must be filled in matching order before the check runs.
 */
#include "editor/sharing/ServerTracksManager.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/platform/LoadingScreenGameParams.h"
#include "core/platform/PlatformGlobals.h"
#include "core/server/ServerScript.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_LevelDatabase_Default.h"
#include "editor/levels/TrackFileName.h"
#include "editor/sharing/SlotsFile.h"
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
  // A folder that cannot be opened sets ec and gives an empty range instead of throwing, so every
  // listed track then counts as missing.
  for (const auto& entry : std::filesystem::directory_iterator(PlayerPath::PPath(), ec)) {
    const auto& path = entry.path();
    if (path.extension() == ".txt") names.insert(path.stem().string());
  }
  return names;
}

// Appends a line break and the name to the names list unless one of its entries is that name.
bool addToNamesList(const std::string& name) {
  std::string path = inDataFolder(LevelNamesFile::kFileName);
  // A missing list reads as empty text, so its first name is written after a leading line break.
  std::string text = engine::readTextFile(path).value_or(std::string());
  for (const std::string& listed : LevelNamesFile::Parse(text))
    if (listed == name) return true;
  return engine::writeFileAtomic(path, text + "\n" + name);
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
    // The slot is copied into the callback and WriteBackTrack is static, so a late reply does not
    // touch this manager.
    int slot = _filledSlots[i];
    client->Request(202,
                    ServerFields{{"slot", std::to_string(slot)}, {"owner", std::to_string(ServerScript::PlayerID)}},
                    [slot](const std::string& reply) { WriteBackTrack(slot, reply); });
  }
}

// The file is named after the reply's "name", not the listed one. The level text must be ready and
// written before either list changes, so a failure up to there leaves no entry for a track without
// a file.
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
  // A failed write of the names list does not stop the slot entry, but it still makes the result
  // false.
  bool ok = addToNamesList(name);
  SlotsFile::AppendToFile(slot, name);
  return SlotsFile::FindInFile(name) >= 0 && ok;
}

void ServerTracksManager::SetAvTracks(int count) {
  if (count > kMaxSlots) {
    engine::Log::warning("ServerTracksManager: " + std::to_string(count) + " slots granted; a share code holds " +
                         std::to_string(kMaxSlots));
    count = kMaxSlots;
  }
  _avTracks = count < 0 ? 0 : count;
}

bool ServerTracksManager::IsFilled(int slot) const {
  return std::find(_filledSlots.begin(), _filledSlots.end(), slot) != _filledSlots.end();
}

// Filled slots at or above the count use up the allowance too: with a count of 3 and slots 1, 2
// and 5 filled the answer is -1, although slot 0 is free.
int ServerTracksManager::GetAvaliableSlot() const {
  if (static_cast<int>(_filledSlots.size()) >= _avTracks) return -1;
  for (int slot = 0; slot < _avTracks; ++slot)
    if (!IsFilled(slot)) return slot;
  return -1;
}

void ServerTracksManager::FillSlot(int slot) {
  if (!IsFilled(slot)) _filledSlots.push_back(slot);
}

void ServerTracksManager::FreeUpSlot(int slot) { std::erase(_filledSlots, slot); }

ServerTracksManager* ServerTracksManager::Get() {
  auto* params = dynamic_cast<LoadingScreenGameParams*>(&PlatformGlobals::GPS());
  if (!params || !params->STM) {
    engine::Log::error("ServerTracksManager: no slot manager in the game parameters");
    return nullptr;
  }
  return params->STM.get();
}
