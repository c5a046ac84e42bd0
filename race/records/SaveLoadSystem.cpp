#include "race/records/SaveLoadSystem.h"

#include <filesystem>

#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/startup/LoadingScreen.h"
#include "engine/base/Log.h"
#include "engine/codecs/Fields.h"
#include "engine/storage/Files.h"
#include "editor/levels/TrackFileName.h"
#include "race/records/PlayerPath.h"
#include "race/ghosts/ServerShadowsLoader.h"
#include "race/records/ShadowSaver.h"
#include "race/run/TrackDataBus.h"

void SaveLoadSystem::Clear() {
  MedalsRequirments.reset();
  LoadedPlayers.reset();
}

void SaveLoadSystem::InitCurrentRun() {
  CurrentRun = TrackSaveRun{};
  CurrentRun.EntryRole = EntryRole::Current;
}

void SaveLoadSystem::Init(engine::Component& sender) {
  (void)sender;
  InitCurrentRun();
}

namespace {
// Texts a record did not have are written as null by older files; they read as absent members.
void dropNullMembers(engine::Json& json) {
  if (json.is_array()) {
    for (auto& element : json) dropNullMembers(element);
  } else if (json.is_object()) {
    for (auto it = json.begin(); it != json.end();) {
      if (it->is_null()) {
        it = json.erase(it);
      } else {
        dropNullMembers(*it);
        ++it;
      }
    }
  }
}
}  // namespace

std::optional<TrackSaveRun> SaveLoadSystem::ReadRunFile(const std::string& path) {
  auto text = engine::readTextFile(path);
  if (!text) return std::nullopt;
  return ReadRunText(*text, path);
}

std::optional<TrackSaveRun> SaveLoadSystem::ReadRunText(const std::string& text, const std::string& what) {
  auto json = engine::parseJson(text, what);
  if (json) dropNullMembers(*json);
  TrackSaveRun run;
  if (!json || !json->is_object() || !engine::readJson(*json, run, what)) {
    engine::Log::error("Run record file does not hold a run: " + what);
    return std::nullopt;
  }
  return run;
}

std::optional<TrackSaveRun> SaveLoadSystem::GetTrackSavedRunByLevelName(const std::string& id) {
  const std::string path = PlayerPath::PPath() + "/" + id + ".json";
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    if (auto stored = ReadRunFile(path)) return stored;  // one that does not read counts as missing
  }
  if (auto fromServer = GetSavedRunFromServer(id)) return fromServer;
  return TrackSaveRun{};
}

std::optional<TrackSaveRun> SaveLoadSystem::GetSavedRunFromServer(const std::string& id) {
  LoadingScreen* screen = LoadingScreen::Instance.get();
  if (!screen || !screen->Shadows) return std::nullopt;
  auto it = screen->Shadows->find(id);
  if (it == screen->Shadows->end()) return std::nullopt;
  return it->second;
}

bool SaveLoadSystem::IsFinishedTrack(int index) {
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (!levels || levels->LevelsLists.empty() || index < 0 ||
      static_cast<std::size_t>(index) >= levels->LevelsLists[0].Levels.size())
    return false;
  auto run = GetTrackSavedRunByLevelName(std::to_string(levels->LevelsLists[0].Levels[static_cast<std::size_t>(index)].TrackID));
  return run && run->Record != 0;
}

void SaveLoadSystem::SaveAsMedal(RecordMedal medal) {
  const int i = static_cast<int>(medal);
  if (i < 0 || i > 2) {
    engine::Log::error("SaveAsMedal: no medal run for medal " + std::to_string(i));
    return;
  }
  if (!MedalsRequirments) {
    MedalsRequirments.emplace();
    for (int m = 0; m < 3; ++m) (*MedalsRequirments)[static_cast<std::size_t>(m)].EntryRole = static_cast<EntryRole>(2 - m);
  }
  TrackSaveRun& run = (*MedalsRequirments)[static_cast<std::size_t>(i)];
  run = CurrentRun;
  run.EntryRole = static_cast<EntryRole>(2 - i);
  CreateSaveFile(*MedalsRequirments, MedalsSavePath);
}

bool SaveLoadSystem::HasFinishedTracks(int amount) {
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (!levels) return false;
  int count = 0;
  for (const LevelsList& cup : levels->LevelsLists) {
    for (const LocalLevel& level : cup.Levels) {
      auto run = GetTrackSavedRunByLevelName(std::to_string(level.TrackID));
      if (run && run->Record != 0) {
        ++count;
        if (count >= amount) return true;
      }
    }
  }
  return false;
}

void SaveLoadSystem::ResetState() {
  SavePath.clear();
  MedalsSavePath.clear();
  SavedRun.reset();
  CurrentRun = TrackSaveRun{};
  MedalsRequirments.reset();
  LoadedPlayers = std::vector<TrackSaveRun>{};
  SavedRunFromTable = false;
}

bool SaveLoadSystem::WriteJsonFile(const engine::Json& json, const std::string& path) {
  if (path.empty()) {
    engine::Log::error("Run record not written: the track names no file");
    return false;
  }
  return engine::writeFileAtomic(path, engine::jsonDump(json));
}

void SaveLoadSystem::Save() {
  const TrackData& track = TrackDataBus::Instance().Data;
  ShadowSaver::ShadowSaveData data;
  data.CurrentRun = CurrentRun;
  data.SavedRun = SavedRun;
  data.SavePath = SavePath;
  data.SaveFileMethod = [](const TrackSaveRun& run, const std::string& path) { return CreateSaveFile(run, path); };
  data.Caller = track.TrackLoaderCaller;
  data.TrackType = track.CustomData.TrackType;
  data.MenuCaller = track.TrackMenuCaller;
  data.TrackID = std::to_string(track.TrackID);
  data.SavedRunFromTable = SavedRunFromTable;
  CurrentRun = ShadowSaver::Save(SavedRun, std::move(data));
  if (CurrentRun.EntryRole == EntryRole::Record) SavedRunFromTable = false;
}

namespace {
// The writable data folder's file of a track name, or nothing for a name that cannot be a file name.
std::optional<std::string> ownTrackFile(const std::string& name, std::string_view suffix, std::string_view prefix = {}) {
  auto file = TrackFileName::Make(name, suffix, prefix);
  if (!file) return std::nullopt;
  return PlayerPath::PPath() + "/" + *file;
}
}  // namespace

bool SaveLoadSystem::CheckSaveFile(const std::string& name) {
  auto path = ownTrackFile(name, ".txt");
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

bool SaveLoadSystem::DeleteSaveByName(const std::string& name) {
  auto path = ownTrackFile(name, ".json", "E_");
  if (!path) return true;
  std::error_code ec;
  std::filesystem::remove(*path, ec);
  if (ec) engine::Log::error("SaveLoadSystem: DeleteSaveByName: '" + *path + "' stays: " + ec.message());
  return !ec;
}

bool SaveLoadSystem::DeleteSave() { return DeleteSaveByName(TrackDataBus::Instance().Data.TrackName); }

engine::Routine SaveLoadSystem::LoadPersonalBest(PersonalBestDone done, bool logged) {
  const TrackData& track = TrackDataBus::Instance().Data;
  // The server keeps career bests by the track id: a shared track of the same id is another track.
  const bool career = track.TrackMenuCaller == MenuCaller::Carrier && track.TrackLoaderCaller != TrackLoaderCaller::CustomTracks;
  const std::string id = std::to_string(track.TrackID);
  const std::string path = SavePath;
  auto best = std::make_shared<std::optional<TrackSaveRun>>();
  std::error_code ec;
  if (!path.empty() && std::filesystem::exists(path, ec)) {
    if (logged) engine::Log::info("Loading run from local storage");
    *best = ReadRunFile(path);  // one that does not read counts as missing
  }
  if (!*best) {
    ServerShadowsLoader::OnePlayer onMine = [best](std::optional<TrackSaveRun> mine) { *best = std::move(mine); };
    co_await ServerShadowsLoader::LoadMineShadow(onMine);
  }
  bool fromTable = false;
  if (!*best && career) {
    *best = GetSavedRunFromServer(id);
    fromTable = best->has_value();
  }
  done(std::move(*best), fromTable);
}
