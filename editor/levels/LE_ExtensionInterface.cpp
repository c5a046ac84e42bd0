#include "editor/levels/LE_ExtensionInterface.h"

#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_SaveLoad.h"
#include "editor/levels/TrackFileName.h"
#include "race/records/PlayerPath.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/GameLayers.h"

namespace {
struct Slots {
  LE_ExtensionDelegate<LoadDelegate> load{"LoadDelegate"};
  LE_ExtensionDelegate<SaveDelegate> save{"SaveDelegate"};
  FileSelectionExtensionLoader loader;
  bool registered = false;
};
Slots& slots() {
  static Slots s;
  return s;
}
}  // namespace

LE_ExtensionDelegate<LoadDelegate>& LE_ExtensionInterface::Load() {
  FileSelectionInstance();
  return slots().load;
}

LE_ExtensionDelegate<SaveDelegate>& LE_ExtensionInterface::Save() {
  FileSelectionInstance();
  return slots().save;
}

FileSelectionExtensionLoader& LE_ExtensionInterface::FileSelectionInstance() {
  Slots& s = slots();
  if (!s.registered) {
    s.registered = true;
    s.loader.Register();
  }
  return s.loader;
}

void LE_ExtensionInterface::Reset() {
  Slots& s = slots();
  s.load.Clear();
  s.save.Clear();
  s.loader = FileSelectionExtensionLoader{};
  s.registered = false;
}

void FileSelectionExtensionLoader::Register() {
  slots().load.SetDelegate(kPriority, [this](engine::Component* sender, LevelLoadedCallback cb, bool reload) {
    SelectAndLoadFile(sender, std::move(cb), reload);
  });
}

void FileSelectionExtensionLoader::SelectAndLoadFile(engine::Component* sender, LevelLoadedCallback callback,
                                                     bool reload) {
  // A load that cannot start still answers, so the caller never waits for a level that is not coming.
  if (!reload) {
    engine::Log::error("FileSelectionExtensionLoader: SelectAndLoadFile: choosing a level comes with the track list");
    if (callback) callback(std::nullopt);
    return;
  }
  if (ReloadLevelName.empty()) {
    engine::Log::error(
        "FileSelectionExtensionLoader: SelectAndLoadFile: no level was loaded yet, but 'p_isReload' was 'true'!");
    if (callback) callback(std::nullopt);
    return;
  }
  LoadFile(sender, ReloadLevelName, std::move(callback));
}

void FileSelectionExtensionLoader::LoadFile(engine::Component* sender, const std::string& path,
                                            LevelLoadedCallback callback) {
  ReloadLevelName = path;
  if (!sender) {
    engine::Log::error("FileSelectionExtensionLoader: LoadFile: no component to run the load on");
    if (callback) callback(std::nullopt);
    return;
  }
  sender->startRoutine(ExampleGame_LoadSave::LoadRoutineByFilePath(path, std::move(callback)), "LoadFile");
}

void FileSelectionExtensionLoader::LoadLevel(engine::Component* sender) {
  auto file = TrackFileName::Make(TrackDataBus::Instance().Data.TrackName, ".txt");
  if (!file) {
    engine::Log::error("FileSelectionExtensionLoader: LoadLevel: the run record names no level file");
    return;
  }
  LoadFile(sender, PlayerPath::PORSPath() + "/" + *file, [this](LevelBytes blocks) {
    if (!blocks) return;
    // The editor's terrain textures come with the editor scene; without them the terrain keeps its heights.
    static const TerrainTextures kNoTextures;
    static const std::vector<engine::Vector2> kNoSizes;
    if (LE_SaveLoad::LoadLevelDataFromByteArray(&blocks->first, GameLayers::Terrain, &kNoTextures, &kNoSizes, &kNoSizes))
      ObjectsLoaded = true;
  });
}
