#include "engine/assets/Assets.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/render/Texture.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {
struct Entry {
  std::string guid;
  std::shared_ptr<Object> asset;
};
struct Table {
  std::map<std::string, Entry, std::less<>> byPath;
  std::map<std::string, std::string, std::less<>> pathByGuid;
  std::map<std::string, AssetTable::Loader, std::less<>> loaders;
  Table() {
    auto text = [](const std::string& file) -> std::shared_ptr<Object> {
      auto content = readTextFile(file);
      if (!content) return nullptr;
      auto slash = file.find_last_of('/');
      std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
      name = name.substr(0, name.find_last_of('.'));
      return std::make_shared<TextAsset>(name, std::move(*content));
    };
    auto picture = [](const std::string& file) -> std::shared_ptr<Object> {
      auto bytes = readFile(file);
      if (!bytes) return nullptr;
      return Texture2D::fromImage(*bytes);
    };
    for (const char* ext : {".txt", ".json", ".bytes", ".csv"}) loaders[ext] = text;
    for (const char* ext : {".png", ".jpg", ".jpeg"}) loaders[ext] = picture;
    auto sound = [](const std::string& file) -> std::shared_ptr<Object> { return AudioClip::load(file); };
    for (const char* ext : {".wav", ".ogg", ".mp3"}) loaders[ext] = sound;
  }
};
Table& table() {
  static Table t;
  return t;
}

std::string lowerExtension(std::string_view path) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(path.substr(dot));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}
}  // namespace

void AssetTable::add(std::string path, std::string guid, std::shared_ptr<Object> asset) {
  Table& t = table();
  if (!guid.empty()) t.pathByGuid[guid] = path;
  t.byPath[std::move(path)] = Entry{std::move(guid), std::move(asset)};
}

std::shared_ptr<Object> AssetTable::findByPath(std::string_view path) {
  Table& t = table();
  auto it = t.byPath.find(path);
  return it == t.byPath.end() ? nullptr : it->second.asset;
}

std::shared_ptr<Object> AssetTable::findByGuid(std::string_view guid) {
  if (guid.empty()) return nullptr;
  Table& t = table();
  auto it = t.pathByGuid.find(guid);
  return it == t.pathByGuid.end() ? nullptr : findByPath(it->second);
}

std::string AssetTable::pathOfGuid(std::string_view guid) {
  Table& t = table();
  auto it = t.pathByGuid.find(guid);
  return it == t.pathByGuid.end() ? std::string() : it->second;
}

std::string AssetTable::guidOfPath(std::string_view path) {
  Table& t = table();
  auto it = t.byPath.find(path);
  return it == t.byPath.end() ? std::string() : it->second.guid;
}

std::shared_ptr<Object> AssetTable::resolve(std::string_view path, std::string_view guid) {
  if (auto byGuid = findByGuid(guid)) return byGuid;
  if (path.empty()) return nullptr;
  Table& t = table();
  if (auto it = t.byPath.find(path); it != t.byPath.end()) return it->second.asset;
  if (!isSafeRelativePath(path)) return nullptr;
  auto loader = t.loaders.find(lowerExtension(path));
  if (loader == t.loaders.end()) return nullptr;
  std::string file = TextResources::root() + "/" + std::string(path);
  std::error_code ec;
  auto asset = std::filesystem::is_regular_file(file, ec) ? loader->second(file) : nullptr;
  // A miss is kept too, so a missing file is looked for once.
  add(std::string(path), std::string(guid), asset);
  return asset;
}

void AssetTable::registerLoader(std::string extension, Loader loader) { table().loaders[std::move(extension)] = std::move(loader); }

void AssetTable::clear() {
  table().byPath.clear();
  table().pathByGuid.clear();
}

}  // namespace engine
