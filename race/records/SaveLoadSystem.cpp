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

engine::Routine DailyInit(engine::Component* sender) {
  const TrackData& run = TrackDataBus::Instance().Data;
  SaveLoadSystem::SavePath = writable(std::to_string(run.TrackID) + ".json");
  SaveLoadSystem::MedalsSavePath = trackFile("M_", run.TrackName);
  holder(*sender).startRoutine(SaveLoadSystem::GetTrackPersonalSave(), "GetTrackPersonalSave");
  SaveLoadSystem::InitCurrentRun();
  // Without downloaded players the medal runs stand in.
  if (!SaveLoadSystem::LoadedPlayers) co_await SaveLoadSystem::GetTrackMedalsRequirments();
}

engine::Routine ServerInit(engine::Component* sender) {
  const TrackData& run = TrackDataBus::Instance().Data;
  SaveLoadSystem::SavePath =
      writable("OPT_" + std::to_string(run.TrackID) + "_" + std::to_string(run.TrackVersion) + ".json");
  holder(*sender).startRoutine(SaveLoadSystem::GetTrackPersonalSave(), "GetTrackPersonalSave");
  SaveLoadSystem::InitCurrentRun();
  co_return;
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
  const std::string path = SavePath;
  std::optional<TrackSaveRun> stored;
  std::error_code ec;
  if (!path.empty() && std::filesystem::exists(path, ec)) {
    engine::Log::info("Loading run from local storage");
    stored = ReadRunFile(path);  // a file that does not read counts as missing
  }
  SavedRun = stored ? std::move(*stored) : TrackSaveRun{};
  co_return;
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

std::optional<TrackSaveRun> SaveLoadSystem::ReadRunFile(const std::string& path) {
  auto text = engine::readTextFile(path);
  if (!text) return std::nullopt;
  auto json = engine::parseJson(*text, path);
  TrackSaveRun run;
  if (!json || !json->is_object() || !engine::readJson(*json, run, path)) {
    engine::Log::error("Run record file does not hold a run: " + path);
    return std::nullopt;
  }
  return run;
}

std::optional<TrackSaveRun> SaveLoadSystem::GetTrackSavedRunByLevelName(const std::string& id) {
  const std::string path = PlayerPath::PPath() + "/" + id + ".json";
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return ReadRunFile(path);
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
