#include "race/records/SaveLoadSystem.h"

#include <filesystem>

#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/startup/LoadingScreen.h"
#include "engine/base/Log.h"
#include "engine/codecs/Fields.h"
#include "engine/storage/Files.h"
#include "core/data/Zelm.h"
#include "core/services/ObjectsHolderScript.h"
#include "editor/levels/TrackFileName.h"
#include "engine/routines/Routine.h"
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

namespace {
std::string writable(const std::string& file) { return PlayerPath::PPath() + "/" + file; }

// A track name becomes a file name only when it is safe; no name or an unsafe one names no file.
std::string trackFile(const std::string& prefix, const std::string& name) {
  if (name.empty()) return {};
  auto file = TrackFileName::Make(name, ".json", prefix);
  return file ? writable(*file) : std::string();
}

// The persistent holder when there is one, so the load survives the run scene.
engine::Component& holder(engine::Component& fallback) {
  return Zelm::OH ? static_cast<engine::Component&>(*Zelm::OH) : fallback;
}

// The downloaded runs become LoadedPlayers (none when nothing came in the wait).
ServerShadowsLoader::Players takePlayers() {
  return [](std::optional<std::vector<TrackSaveRun>> players) { SaveLoadSystem::LoadedPlayers = std::move(players); };
}

engine::Routine DailyInit(engine::Component* sender) {
  const TrackData& run = TrackDataBus::Instance().Data;
  SaveLoadSystem::SavePath = writable(std::to_string(run.TrackID) + ".json");
  SaveLoadSystem::MedalsSavePath = trackFile("M_", run.TrackName);
  holder(*sender).startRoutine(SaveLoadSystem::GetTrackPersonalSave(), "GetTrackPersonalSave");
  SaveLoadSystem::InitCurrentRun();
  co_await ServerShadowsLoader::LoadTracksShadows(takePlayers());
  // Without downloaded players the medal runs stand in.
  if (!SaveLoadSystem::LoadedPlayers) co_await SaveLoadSystem::GetTrackMedalsRequirments();
}

engine::Routine ServerInit(engine::Component* sender) {
  const TrackData& run = TrackDataBus::Instance().Data;
  SaveLoadSystem::SavePath =
      writable("OPT_" + std::to_string(run.TrackID) + "_" + std::to_string(run.TrackVersion) + ".json");
  holder(*sender).startRoutine(SaveLoadSystem::GetTrackPersonalSave(), "GetTrackPersonalSave");
  SaveLoadSystem::InitCurrentRun();
  // Other players' runs, or the one player of a duel link.
  if (run.DuelPlayerID.empty())
    co_await ServerShadowsLoader::LoadTracksShadows(takePlayers());
  else
    co_await ServerShadowsLoader::LoadTrackDuelShadow(takePlayers());
}
}  // namespace

void SaveLoadSystem::Init(engine::Component& sender) {
  Clear();
  switch (TrackDataBus::Instance().Data.TrackLoaderCaller) {
    case TrackLoaderCaller::CustomTracks:
      sender.startRoutine(ServerInit(&sender), "ServerInit");
      break;
    case TrackLoaderCaller::Daily:
      sender.startRoutine(DailyInit(&sender), "DailyInit");
      break;
    default:
      DefaultInit(sender);
      break;
  }
}

void SaveLoadSystem::DefaultInit(engine::Component& sender) {
  const TrackData& run = TrackDataBus::Instance().Data;
  SavePath = run.TrackMenuCaller == MenuCaller::Carrier ? writable(std::to_string(run.TrackID) + ".json")
                                                        : trackFile("E_", run.TrackName);
  MedalsSavePath = trackFile("M_", run.TrackName);
  holder(sender).startRoutine(GetTrackPersonalSave(), "GetTrackPersonalSave");
  InitCurrentRun();
}

engine::Routine SaveLoadSystem::GetTrackPersonalSave() {
  co_await LoadPersonalBest([](std::optional<TrackSaveRun> run, bool fromTable) {
    SavedRunFromTable = fromTable;
    SavedRun = run ? std::move(*run) : TrackSaveRun{};
  });
}

engine::Routine SaveLoadSystem::GetTrackPersonalSave(std::function<void(TrackSaveRun)> onGetSave) {
  co_await LoadPersonalBest(
      [onGetSave](std::optional<TrackSaveRun> run, bool) {
        if (onGetSave) onGetSave(run ? std::move(*run) : TrackSaveRun{});
      },
      false);
}

std::array<TrackSaveRun, 3> SaveLoadSystem::InitMedalsRequirments() {
  std::array<TrackSaveRun, 3> runs;
  runs[0].EntryRole = EntryRole::Bronze;
  runs[1].EntryRole = EntryRole::Silver;
  runs[2].EntryRole = EntryRole::Gold;
  return runs;
}

std::optional<std::array<TrackSaveRun, 3>> SaveLoadSystem::ReadMedalsText(const std::string& text,
                                                                          const std::string& what) {
  auto json = engine::parseJson(text, what);
  if (!json || !json->is_array() || json->size() != 3) {
    engine::Log::error("Medal-run file does not hold three runs: " + what);
    return std::nullopt;
  }
  std::array<TrackSaveRun, 3> runs;
  for (std::size_t i = 0; i < 3; ++i)
    if (!engine::readJson((*json)[i], runs[i], what)) {
      engine::Log::error("Medal-run file does not hold three runs: " + what);
      return std::nullopt;
    }
  return runs;
}

engine::Routine SaveLoadSystem::GetTrackMedalsRequirments() {
  const TrackData& run = TrackDataBus::Instance().Data;
  if (run.TrackMenuCaller == MenuCaller::Editor) {
    engine::Log::info("Init empty MQs for editor");
    MedalsRequirments = InitMedalsRequirments();
    co_return;
  }
  const std::string address = PlayerPath::SAPath() + "/" + run.MedalRequirmentsFile.name() + ".json";
  co_await engine::nextFrame();  // a file request completes on a later frame
  engine::FileResult file = engine::FileRequest::get(address);
  std::optional<std::array<TrackSaveRun, 3>> runs;
  if (file.ok)
    runs = ReadMedalsText(file.text(), address);
  else
    engine::Log::error("Medal-run file could not be read: " + address + ": " + file.error);
  MedalsRequirments = runs ? *runs : InitMedalsRequirments();
}

engine::Routine SaveLoadSystem::GetMedalsRequirmentsFromName(std::string name,
                                                             std::function<void(std::array<TrackSaveRun, 3>)> run) {
  const std::string address = PlayerPath::SAPath() + "/" + name + ".json";
  co_await engine::nextFrame();  // a file request completes on a later frame
  engine::FileResult file = engine::FileRequest::get(address);
  if (!file.ok) {
    engine::Log::error("Medal-run file could not be read: " + address + ": " + file.error);
    co_return;
  }
  auto runs = ReadMedalsText(file.text(), address);
  if (runs && run) run(std::move(*runs));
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
  if (!MedalsRequirments) MedalsRequirments = InitMedalsRequirments();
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
