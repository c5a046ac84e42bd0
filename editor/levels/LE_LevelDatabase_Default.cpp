#include "editor/levels/LE_LevelDatabase_Default.h"

#include <algorithm>
#include <filesystem>

#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_FileSelectionHelpers.h"
#include "editor/levels/LevelBlocks.h"
#include "editor/levels/TrackFileName.h"
#include "editor/sharing/EditSettingsPopup.h"
#include "editor/sharing/EditorLevelsLoader.h"
#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/storage/Files.h"
#include "engine/web/Signing.h"
#include "race/records/PlayerPath.h"
#include "race/records/SaveLoadSystem.h"

using engine::Log;

namespace LevelNamesFile {

std::vector<std::string> Parse(std::string_view text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) names.emplace_back(line);
    start = end + 1;
  }
  return names;
}

std::string Write(std::vector<std::string> names) {
  // Names equal to the collator keep a fixed order by their bytes, so the file never depends on the input.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int c = engine::compareKeys(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  std::string text;
  for (const std::string& n : names) text += n + "\n";
  return text;
}

}  // namespace LevelNamesFile

namespace {

std::string namesFilePath() { return PlayerPath::PPath() + "/" + LevelNamesFile::kFileName; }

std::string ownFile(const std::string& name, std::string_view suffix) {
  auto file = TrackFileName::Make(name, suffix);
  return file ? PlayerPath::PPath() + "/" + *file : std::string();
}

// Adds or removes one name in the names file, keeping every other name it holds. A names file that
// exists but does not read is left as it is.
void updateNamesFile(const char* op, const std::string& add, const std::string& remove) {
  const std::string path = namesFilePath();
  std::vector<std::string> names;
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (exists || ec) {
    auto text = engine::readTextFile(path);
    if (!text) {
      Log::error(std::string("LE_LevelDatabase_Default: ") + op + ": the names file '" + path +
                 "' cannot be read; it is left as it is");
      return;
    }
    names = LevelNamesFile::Parse(*text);
  }
  if (!remove.empty()) std::erase(names, remove);
  if (!add.empty() && std::find(names.begin(), names.end(), add) == names.end()) names.push_back(add);
  if (!UtilityPlatformIO::SaveToFile(path, LevelNamesFile::Write(std::move(names))))
    Log::error(std::string("LE_LevelDatabase_Default: ") + op + ": the names file '" + path + "' was not written");
}

// True when the file is gone (or was never there).
bool removeFile(const std::string& path, const char* what) {
  if (path.empty()) return true;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) Log::error(std::string("LE_LevelDatabase_Default: Delete: the ") + what + " '" + path + "' stays: " + ec.message());
  return !ec;
}

std::string withExtension(const std::string& path, const char* from, const char* to) {
  std::string_view p(path);
  if (!p.ends_with(from)) return path;
  return std::string(p.substr(0, p.size() - std::string_view(from).size())) + to;
}

// An integer field inside [0, count) of an enum; absent keeps the value.
template <class E>
bool readEnumField(const engine::Json& object, const char* key, int count, E& value) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_number_integer() && !it->is_number_unsigned()) return false;
  const auto n = it->get<std::int64_t>();
  if (n < 0 || n >= count) return false;
  value = static_cast<E>(n);
  return true;
}

void deleteTrack(std::vector<LevelFile>* knownFiles, const LevelFile& file, const std::function<void(bool)>& onDeleted) {
  if (!removeFile(file.PathData, "level text")) {
    if (onDeleted) onDeleted(false);
    return;
  }
  updateNamesFile("Delete", {}, file.Name);
  if (knownFiles) std::erase_if(*knownFiles, [&](const LevelFile& f) { return f.Name == file.Name; });
  SaveLoadSystem::DeleteSaveByName(file.Name);
  if (!file.PathIcon.empty()) {
    removeFile(file.PathIcon, "icon");
    removeFile(withExtension(file.PathIcon, ".png", ".jpg"), "icon");
  }
  if (onDeleted) onDeleted(true);
}

}  // namespace

void LE_LevelDatabase_Default::GetLevelListAsync(engine::Component& host, LevelListCallback callback) {
  host.startRoutine(ListRoutine(std::move(callback), std::nullopt), "GetLevelListAsync");
}

void LE_LevelDatabase_Default::GetLevelListAsync(engine::Component& host, LevelListCallback callback,
                                                 TrackType trackType) {
  host.startRoutine(ListRoutine(std::move(callback), trackType), "GetLevelListAsync");
}

engine::Routine LE_LevelDatabase_Default::ListRoutine(LevelListCallback callback, std::optional<TrackType> trackType) {
  const std::string folder = PlayerPath::PORSPath();
  const std::string address = UtilityPlatformIO::FixFilePath(folder + "/" + LevelNamesFile::kFileName);
  co_await engine::nextFrame();  // a file request completes on a later frame
  std::vector<LevelFile> files;
  engine::FileResult names = engine::FileRequest::get(address);
  if (!names.ok) {
    Log::info("LE_LevelDatabase_Default: GetLevelListAsync: no names file at '" + address + "': " + names.error);
  } else {
    for (const std::string& name : LevelNamesFile::Parse(names.text())) {
      std::optional<LevelFile> file = ReadLevelFile(folder, name);
      if (!file) continue;
      if (!trackType || *trackType == TrackType::All || file->CustomTrackData.TrackType == *trackType)
        files.push_back(std::move(*file));
    }
  }
  if (trackType == TrackType::All)
    if (EditorLevelsLoader* list = EditorLevelsLoader::Instance.get()) list->LevelFiles = files;
  if (callback) callback(std::move(files));
}

std::optional<LevelFile> LE_LevelDatabase_Default::ReadLevelFile(const std::string& folder, const std::string& name) {
  if (!TrackFileName::IsSafe(name)) {
    Log::error("LE_LevelDatabase_Default: the names file lists '" + name.substr(0, 64) +
               "', which cannot be a file name; not listed");
    return std::nullopt;
  }
  LevelBytes blocks = ExampleGame_LoadSave::LoadByFilePath(folder + "/" + name);
  std::optional<TrackCustomData> custom = blocks ? LoadCustomData(blocks->first) : std::nullopt;
  if (!custom) {
    Log::error("LE_LevelDatabase_Default: the track '" + name + "' cannot be read; not listed");
    return std::nullopt;
  }
  LevelFile file;
  file.Name = name;
  file.PathData = DataPathOf(name);
  file.PathIcon = IconPathOf(name);
  file.CustomTrackData = *custom;
  file.SafeCustomTrackData = LoadSafeCustomData(blocks->second);
  return file;
}

std::string LE_LevelDatabase_Default::DataPathOf(const std::string& name) { return ownFile(name, ".txt"); }
std::string LE_LevelDatabase_Default::IconPathOf(const std::string& name) { return ownFile(name, ".png"); }
std::string LE_LevelDatabase_Default::JpgPathOf(const std::string& name) { return ownFile(name, ".jpg"); }

void LE_LevelDatabase_Default::SaveFile(const std::string& levelName, const engine::Bytes& data,
                                        const engine::Bytes& meta, int removedDuplicates,
                                        const std::vector<LevelFile>& knownFiles,
                                        std::function<void(std::string)> onSaved, std::function<void()>) {
  const std::string dataPath = DataPathOf(levelName);
  if (dataPath.empty()) {
    Log::error("LE_LevelDatabase_Default: SaveFile: '" + levelName.substr(0, 64) +
               "' cannot be a file name; nothing saved");
    return;
  }
  const bool isNew = std::none_of(knownFiles.begin(), knownFiles.end(),
                                  [&](const LevelFile& f) { return f.Name == levelName; });
  // A save from the editor invalidates the old test drive; the settings popup decides its own case.
  if (isNew || !EditSettingsPopup::Instance) SaveLoadSystem::DeleteSaveByName(levelName);
  if (!LE_FileSelectionHelpers::SaveLevel(dataPath, JpgPathOf(levelName), data, meta, removedDuplicates)) return;
  if (isNew) updateNamesFile("SaveFile", levelName, {});
  if (onSaved) onSaved(dataPath);
}

void LE_LevelDatabase_Default::Delete(const LevelFile& file, std::function<void(bool)> onDeleted) {
  deleteTrack(nullptr, file, onDeleted);
}

void LE_LevelDatabase_Default::Delete(std::vector<LevelFile>& knownFiles, const LevelFile& file,
                                      std::function<void(bool)> onDeleted) {
  deleteTrack(&knownFiles, file, onDeleted);
}

std::optional<TrackCustomData> LE_LevelDatabase_Default::ParseCustomData(std::string_view json, TrackCustomData base) {
  auto j = engine::parseJson(json, "level custom data");
  if (!j || !j->is_object()) return std::nullopt;
  if (!readEnumField(*j, "BiomeType", 2, base.BiomeType) || !readEnumField(*j, "TrackType", 3, base.TrackType))
    return std::nullopt;
  return base;
}

std::optional<TrackSafeCustomData> LE_LevelDatabase_Default::ParseSafeCustomData(std::string_view json,
                                                                                TrackSafeCustomData base) {
  auto j = engine::parseJson(json, "level class letter");
  if (!j || !j->is_object()) return std::nullopt;
  if (!readEnumField(*j, "CarRating", 6, base.CarRating)) return std::nullopt;
  return base;
}

std::optional<TrackCustomData> LE_LevelDatabase_Default::LoadCustomData(engine::ByteView data) {
  auto text = LevelBlocks::readCustomData(data);
  std::optional<TrackCustomData> out = text ? ParseCustomData(*text) : std::nullopt;
  if (!out) Log::error("LE_LevelDatabase_Default: LoadCustomData: the level data has no readable custom data");
  return out;
}

TrackSafeCustomData LE_LevelDatabase_Default::LoadSafeCustomData(engine::ByteView meta) {
  auto text = LevelBlocks::readSafeCustomData(meta);
  std::optional<TrackSafeCustomData> out = text ? ParseSafeCustomData(*text) : std::nullopt;
  if (!out) Log::warning("LE_LevelDatabase_Default: LoadSafeCustomData: no readable class letter, taking C");
  return out.value_or(TrackSafeCustomData{});
}
