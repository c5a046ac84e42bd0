#include "editor/levels/LE_ExtensionInterface.h"

#include <algorithm>

#include "core/data/Zelm.h"
#include "core/services/ObjectsHolderScript.h"
#include "editor/game/ExampleGame_Editor.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/sharing/EditorLevelsLoader.h"
#include "race/run/TrackDataBus.h"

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
  slots().save.SetDelegate(kPriority, [this](engine::Component* sender, const engine::Bytes& data,
                                             const engine::Bytes& meta, std::int32_t removedDuplicates) {
    SelectAndSaveFile(sender, data, meta, removedDuplicates);
  });
}

void FileSelectionExtensionLoader::SelectAndLoadFile(engine::Component* sender, LevelLoadedCallback callback,
                                                     bool reload) {
  if (!reload) {
    if (!sender) {
      engine::Log::error("FileSelectionExtensionLoader: SelectAndLoadFile: no component to run the listing on");
      return;
    }
    EditorLevelsLoader* list = EditorLevelsLoader::Instance.get();
    const TrackType mode = list ? list->SelectedTrackModeForMenuIcons : TrackType::All;
    LevelDB.GetLevelListAsync(*sender, [](std::vector<LevelFile> files) {
      EditorLevelsLoader* shown = EditorLevelsLoader::Instance.get();
      if (!shown) return;
      std::vector<std::string> names, icons;
      for (const LevelFile& f : files) {
        names.push_back(f.Name);
        icons.push_back(f.PathIcon);
      }
      shown->SetFiles(std::move(files), std::move(names), std::move(icons));
    }, mode);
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
  if (!sender) {
    engine::Log::error("FileSelectionExtensionLoader: LoadLevel: no component to run the load on");
    return;
  }
  const std::string name = TrackDataBus::Instance().Data.TrackName;
  engine::Ptr<engine::Component> host(sender);
  LevelDB.GetLevelListAsync(*sender, [this, name, host](std::vector<LevelFile> files) {
    auto it = std::find_if(files.begin(), files.end(), [&](const LevelFile& f) { return f.Name == name; });
    if (it == files.end()) {
      engine::Log::error("FileSelectionExtensionLoader: LoadLevel: the level store has no track '" + name + "'");
      return;
    }
    LoadFile(host.get(), it->PathData, [](LevelBytes blocks) {
      if (!blocks) return;
      ExampleGame_Editor* editor = ExampleGame_Editor::S.get();
      if (!editor) {
        engine::Log::error("FileSelectionExtensionLoader: LoadLevel: no editor to load the level into");
        return;
      }
      editor->LoadLevelObjects(std::move(blocks->first), std::move(blocks->second));
    });
  });
}

void FileSelectionExtensionLoader::SelectAndSaveFile(engine::Component* sender, const engine::Bytes& data,
                                                     const engine::Bytes& meta, std::int32_t removedDuplicates,
                                                     std::function<void(bool)> done) {
  engine::Component* host = Zelm::OH ? static_cast<engine::Component*>(Zelm::OH) : sender;
  if (!host) {
    engine::Log::error("FileSelectionExtensionLoader: SelectAndSaveFile: no component to run the save on");
    if (done) done(false);
    return;
  }
  const std::string name = TrackDataBus::Instance().Data.TrackName;
  LevelDB.GetLevelListAsync(*host, [this, name, data, meta, removedDuplicates, done](std::vector<LevelFile> files) {
    bool saved = false;
    LevelDB.SaveFile(name, data, meta, removedDuplicates, files, [this, &saved](std::string path) {
      ReloadLevelName = path;
      saved = true;
    }, {});
    if (done) done(saved);
  });
}
