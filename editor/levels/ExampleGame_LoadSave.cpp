#include "editor/levels/ExampleGame_LoadSave.h"

#include <cstdio>
#include <filesystem>

#include "core/data/DataUtils.h"
#include "editor/levels/TrackFileName.h"
#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/storage/Files.h"
#include "race/records/PlayerPath.h"
#include "race/run/TrackDataBus.h"

using engine::Log;

namespace {
std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The track's file base (folder + "/" + name) or nothing for a name that cannot be a file name.
std::optional<std::string> trackBase(const std::string& folder, const std::string& name) {
  auto file = TrackFileName::Make(name, "");
  if (!file) return std::nullopt;
  return joinPath(folder, *file);
}
}  // namespace

std::string ExampleGame_LoadSave::SaveByFileName(const std::string&, const engine::Bytes& data,
                                                 const engine::Bytes& meta) {
  auto base = trackBase(PlayerPath::PPath(), TrackDataBus::Instance().Data.TrackName);
  if (!base) return {};
  return SaveByFilePath(*base, data, meta);
}

std::string ExampleGame_LoadSave::SaveByFilePath(const std::string& path, const engine::Bytes& data,
                                                 const engine::Bytes& meta) {
  std::string text = engine::base64Encode(data) + "#" + engine::base64Encode(meta);
  if (!UtilityPlatformIO::SaveToFile(path + ".txt", text)) return {};
  char size[32];
  std::snprintf(size, sizeof size, "%.2f", static_cast<double>(data.size() + meta.size()) / 1048576.0);
  return "Level saved to '" + path + "'.\nLevel size: '" + size + "' MB\nThe load button will load from this file.";
}

LevelBytes ExampleGame_LoadSave::LoadFromStr(const std::string& text) {
  if (text.empty()) return std::nullopt;
  size_t hash = text.find('#');
  std::string failure;
  if (hash == std::string::npos) {
    failure = "the text has no '#'";
  } else {
    size_t end = text.find('#', hash + 1);  // a third part is ignored
    auto data = engine::base64Decode(std::string_view(text).substr(0, hash));
    auto meta = engine::base64Decode(std::string_view(text).substr(
        hash + 1, end == std::string::npos ? std::string::npos : end - hash - 1));
    if (data && meta) return std::make_pair(std::move(*data), std::move(*meta));
    failure = data ? "the META part is not Base64" : "the DATA part is not Base64";
  }
  Log::error("ExampleGame_LoadSave: LoadRoutine: unknown format! Error: " + failure);
  return std::nullopt;
}

void ExampleGame_LoadSave::LoadFromStr(const std::string& text, const LevelLoadedCallback& callback) {
  if (callback) callback(LoadFromStr(text));
}

LevelBytes ExampleGame_LoadSave::LoadByFilePath(const std::string& path) {
  engine::FileResult r = engine::FileRequest::get(path + ".txt");
  if (!r.ok) {
    Log::error("ExampleGame_LoadSave: LoadByFilePath: '" + path + ".txt': " + r.error);
    return std::nullopt;
  }
  return LoadFromStr(r.text());
}

LevelBytes ExampleGame_LoadSave::LoadCorName(const std::string& name) {
  auto base = trackBase(PlayerPath::PORSPath(), name);
  if (!base) return std::nullopt;
  return LoadByFilePath(*base);
}

engine::Routine ExampleGame_LoadSave::LoadRoutineByFileName(std::string name, LevelLoadedCallback callback) {
  // The name carries its ".txt"; the track part must still be a safe file name.
  std::string stem = name.size() > 4 && name.ends_with(".txt") ? name.substr(0, name.size() - 4) : name;
  if (!TrackFileName::IsSafe(stem)) {
    Log::error("ExampleGame_LoadSave: LoadRoutineByFileName: refused file name '" + name + "'");
    if (callback) callback(std::nullopt);
    co_return;
  }
  co_await LoadRoutineByFilePath(joinPath(PlayerPath::PORSPath(), name), std::move(callback));
}

engine::Routine ExampleGame_LoadSave::LoadRoutineByFilePath(std::string path, LevelLoadedCallback callback) {
  if (TrackDataBus::Instance().Data.TrackMenuCaller != MenuCaller::Carrier) path = UtilityPlatformIO::FixFilePath(path);
  co_await engine::nextFrame();  // a file request completes on a later frame
  engine::FileResult r = engine::FileRequest::get(path);
  if (!r.ok) {
    Log::error("ExampleGame_LoadSave: LoadRoutine: '" + path + "': " + r.error);
    if (callback) callback(std::nullopt);
    co_return;
  }
  LoadFromStr(r.text(), callback);
}

engine::Bytes ExampleGame_LoadSave::GetLevel(engine::Component& owner, LevelLoadedCallback callback) {
  owner.startRoutine(LoadRoutineByFileName(LEVEL_FILE_NAME, std::move(callback)), "GetLevel");
  return {};
}

bool ExampleGame_LoadSave::IsLevelFileFound(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(joinPath(PlayerPath::PPath(), name), ec);
}

void ExampleGame_LoadSave::Init() {
  LE_ExtensionInterface::Load().SetDelegate(0, [](engine::Component* sender, LevelLoadedCallback cb, bool) {
    if (sender)
      GetLevel(*sender, std::move(cb));
    else if (cb)
      cb(std::nullopt);
  });
  LE_ExtensionInterface::Save().SetDelegate(
      0, [](engine::Component*, const engine::Bytes& data, const engine::Bytes& meta, std::int32_t) {
        std::string report = SaveByFileName(TrackDataBus::Instance().Data.TrackName, data, meta);
        if (!report.empty()) Log::info(report);
      });
}

std::string TrackReaderWriter::ReadTrack(const std::string& filePath) {
  std::string raw = ReadTrackRaw(filePath);
  return raw.empty() ? std::string() : DataUtils::Deflate(raw);
}

std::string TrackReaderWriter::ReadTrackRaw(const std::string& filePath) {
  auto text = engine::readTextFile(filePath);
  return text ? *text : std::string();
}

std::string TrackReaderWriter::WriteTrack(const std::string& serverText) {
  auto bytes = engine::base64Decode(serverText);
  if (!bytes) {
    Log::error("TrackReaderWriter: WriteTrack: the track is not Base64");
    return {};
  }
  try {
    return DataUtils::Inflate(*bytes);
  } catch (const std::exception& e) {
    Log::error(std::string("TrackReaderWriter: WriteTrack: the track does not inflate: ") + e.what());
    return {};
  }
}

bool UtilityPlatformIO::SaveToFile(const std::string& path, const engine::Bytes& bytes) {
  return engine::writeFileAtomic(path, bytes);
}

bool UtilityPlatformIO::SaveToFile(const std::string& path, const std::string& text) {
  return engine::writeFileAtomic(path, text);
}

std::string UtilityPlatformIO::FixFilePath(const std::string& path) {
  return path.find("file://") != std::string::npos ? path : "file://" + path;
}
