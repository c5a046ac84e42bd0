#include "app/MedalRuns.h"

#include <cstdio>
#include <filesystem>

#include "app/CareerRun.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "engine/storage/Files.h"
#include "race/ghosts/ShadowFrames.h"
#include "race/ghosts/ShadowRunnerRecorder.h"
#include "race/records/MedalCalculator.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"

namespace MedalRuns {

namespace {

// The career level whose medal-run file is `name`; none when there is none.
const LocalLevel* LevelOf(const std::string& name) {
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (!levels) return nullptr;
  for (const LevelsList& cup : levels->LevelsLists)
    for (const LocalLevel& level : cup.Levels)
      if (const TextRef* medals = levels->GetTrackFiles(level.TrackID)[1]; medals && medals->name() == name)
        return &level;
  return nullptr;
}

// The track id of the race level whose medal-run file is `name`; -1 when there is none.
int RaceLevel(const std::string& name) {
  const LocalLevel* level = LevelOf(name);
  return level && level->TrackType == TrackType::Race ? level->TrackID : -1;
}

// The car a level's medal runs are driven in: an ordinary car of the level's letter, the slowest one a
// player can buy of it, so that a player with any car of that letter can reach the bronze.
const char* CarFor(CarRatingLetter letter) {
  switch (letter) {
    case CarRatingLetter::B: return "Streetline";
    case CarRatingLetter::A: return "Night Runner";
    case CarRatingLetter::S: return "Vortex";
    case CarRatingLetter::X: return "Singularity";
    default: return "Iron Horse";
  }
}

// Sets the recorder's racing-line mode for one recording game.
struct LineMode {
  explicit LineMode(bool on) { ShadowRunnerRecorder::RacingLineMode = on; }
  ~LineMode() { ShadowRunnerRecorder::RacingLineMode = false; }
};

// The level's racing-line file name, from the game that recorded it.
std::string LineFile(int trackId) {
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  return levels ? levels->GetTrajectory(trackId).name() : std::string();
}

// Only the tool's own lines and the game's errors are shown while it records.
class QuietLog {
 public:
  QuietLog() {
    engine::Log::setEcho(false);
    id_ = engine::Log::addReceiver([](const std::string& m, const std::string&, engine::LogLevel level) {
      if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) std::fprintf(stderr, "%s\n", m.c_str());
    });
  }
  ~QuietLog() {
    engine::Log::removeReceiver(id_);
    engine::Log::setEcho(true);
  }

 private:
  int id_ = 0;
};
}  // namespace

// Gold is the driver at its best; the slower medals ask less grip of the tyres in bends and brake sooner.
std::array<HeadlessDriver::Style, 3> Styles() {
  HeadlessDriver::Style gold;
  HeadlessDriver::Style silver = gold;
  silver.cornerGrip = gold.cornerGrip * 0.9f;
  silver.brakeMargin = gold.brakeMargin * 0.5f;
  HeadlessDriver::Style bronze = gold;
  bronze.cornerGrip = gold.cornerGrip * 0.8f;
  bronze.brakeMargin = 0;
  return {bronze, silver, gold};
}

std::optional<TrackSaveRun> RecordRun(const std::string& name, RecordMedal medal, RacingLine* racingLine) {
  const int i = static_cast<int>(medal);
  if (i < 0 || i > 2) return std::nullopt;
  LineMode lineMode(racingLine != nullptr);
  CareerRun game("medal-runs");
  if (!game.ToMenu()) {
    engine::Log::error("medalruns: the game did not reach the menu");
    return std::nullopt;
  }
  const int trackId = RaceLevel(name);
  if (trackId < 0) {
    engine::Log::error("medalruns: " + name + " is the medal file of no race level");
    return std::nullopt;
  }
  const char* car = CarFor(LevelOf(name)->CarRating);
  // Without medal runs: what is recorded never depends on the medal file it replaces.
  if (!game.Launch(trackId, car, false)) {
    engine::Log::error("medalruns: " + name + " did not reach \"GO\"");
    return std::nullopt;
  }
  HeadlessDriver driver(game.keyboard(), Styles()[static_cast<std::size_t>(i)]);
  const long frames = game.Race(driver);
  if (frames == 0 || !game.ToResults()) {
    engine::Log::error("medalruns: " + name + " was not finished: the car stopped " +
                       std::to_string(static_cast<int>(driver.Progress())) + " m along the road");
    return std::nullopt;
  }
  ShadowRunnerRecorder* recorder = ShadowRunnerRecorder::instance.get();
  if (!recorder) return std::nullopt;
  // The run as the finish screen holds it, in the car it was driven in.
  TrackSaveRun run = SaveLoadSystem::CurrentRun;
  run.Record = FinishScreen::Instance->CurResults();
  run.ShadowData = recorder->GhostText();
  if (racingLine) {
    racingLine->points = recorder->GetShadowSpeed();
    racingLine->file = LineFile(trackId);
  }
  run.CarRating = TrackDataBus::Instance().Data.CarBus.CarRating;
  run.CarSkin = {};
  if (auto* cars = ConfigContainer::GetConfigFile<CarsContainer>()) run.CarSkin.CarID = cars->GetIndexByName(car);
  run.Name.clear();
  run.EntryRole = static_cast<EntryRole>(2 - i);
  return run;
}

std::optional<std::array<TrackSaveRun, 3>> Record(const std::string& name, RacingLine* racingLine) {
  std::array<TrackSaveRun, 3> runs;
  for (int i = 0; i < 3; ++i) {
    auto run = RecordRun(name, static_cast<RecordMedal>(i), i == 2 ? racingLine : nullptr);
    if (!run) return std::nullopt;
    runs[static_cast<std::size_t>(i)] = std::move(*run);
  }
  // Each medal's run must beat the one below it, as a player's run must to earn it.
  for (std::size_t i = 1; i < 3; ++i)
    if (!MedalCalculator::IsNewRecord(runs[i - 1], runs[i].Record, TrackType::Race)) {
      engine::Log::error("medalruns: " + name + ": the runs do not order as the medals do (" +
                         engine::text::toString(runs[0].Record) + " s, " + engine::text::toString(runs[1].Record) +
                         " s, " + engine::text::toString(runs[2].Record) + " s)");
      return std::nullopt;
    }
  return runs;
}

std::string FileText(const std::array<TrackSaveRun, 3>& runs) {
  engine::Json list = engine::Json::array();
  for (const TrackSaveRun& run : runs) list.push_back(engine::toJson(run));
  return engine::jsonDump(list);
}

std::string FirstLap(const std::string& points) {
  const auto bytes = engine::base64Decode(points);
  if (!bytes || bytes->size() < 12) return points;
  const auto at = [&](std::size_t i) {
    const std::uint8_t* p = bytes->data() + i * 6;
    return engine::Vector3{ShadowFrames::PositionFromStored(static_cast<std::uint16_t>(p[0] | p[1] << 8)),
                           ShadowFrames::PositionFromStored(static_cast<std::uint16_t>(p[2] | p[3] << 8)),
                           ShadowFrames::PositionFromStored(static_cast<std::uint16_t>(p[4] | p[5] << 8))};
  };
  const std::size_t count = bytes->size() / 6;
  const engine::Vector3 start = at(0);
  bool away = false;
  for (std::size_t i = 1; i < count; ++i) {
    const float d = engine::Vector3::distance(at(i), start);
    if (d > kLapAway) away = true;
    if (away && d < kLapBack) return engine::base64Encode(engine::ByteView(bytes->data(), (i + 1) * 6));
  }
  return points;
}

std::optional<RacingLine> RecordDriftLine(const std::string& name) {
  LineMode lineMode(true);
  CareerRun game("racing-line");
  if (!game.ToMenu()) {
    engine::Log::error("medalruns: the game did not reach the menu");
    return std::nullopt;
  }
  const LocalLevel* level = LevelOf(name);
  if (!level || level->TrackType != TrackType::Drift) {
    engine::Log::error("medalruns: " + name + " is the medal file of no drift level");
    return std::nullopt;
  }
  const int trackId = level->TrackID;
  if (!game.Launch(trackId, CarFor(level->CarRating), false)) {
    engine::Log::error("medalruns: " + name + " did not reach \"GO\"");
    return std::nullopt;
  }
  HeadlessDriver driver(game.keyboard(), Styles()[2]);
  if (game.Race(driver) == 0) {
    engine::Log::error("medalruns: the drift run on " + name + " did not end");
    return std::nullopt;
  }
  ShadowRunnerRecorder* recorder = ShadowRunnerRecorder::instance.get();
  if (!recorder) return std::nullopt;
  return RacingLine{FirstLap(recorder->GetShadowSpeed()), LineFile(trackId)};
}

std::string RacingLineFileText(const RacingLine& racingLine) { return engine::jsonDump(engine::Json(racingLine.points)); }

namespace {
// The racing line where the game reads it; false on a write failure.
bool WriteLine(const std::string& folder, const RacingLine& line) {
  if (line.file.empty()) {
    std::printf("medalruns: the level names no racing-line file; none written\n");
    return true;
  }
  const std::string path = folder + "/" + line.file + ".json";
  if (!engine::writeFileAtomic(path, RacingLineFileText(line))) {
    engine::Log::error("medalruns: cannot write " + path);
    return false;
  }
  const auto bytes = engine::base64Decode(line.points);
  std::printf("medalruns: %s: %zu racing-line points\n", path.c_str(), bytes ? bytes->size() / 6 : 0);
  return true;
}
}  // namespace

int Main(const std::vector<std::string>& args) {
  std::string out = std::string(GAME_SOURCE_DIR) + "/assets/tracks/runs";
  std::string lines = std::string(GAME_SOURCE_DIR) + "/assets/streaming";
  std::vector<std::string> names;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
    else if (args[i] == "--lines" && i + 1 < args.size()) lines = args[++i];
    else names.push_back(args[i]);
  }
  if (names.empty()) {
    engine::Log::error("usage: medalruns [--out FOLDER] [--lines FOLDER] NAME...");
    return 2;
  }
  QuietLog quiet;
  int failed = 0;
  for (const std::string& name : names) {
    RacingLine racingLine;
    // Drift tracks have no recorded medal runs: only their racing line.
    bool drift = false;
    {
      CareerRun probe("medal-runs-probe");  // the level list is the game's
      drift = probe.ToMenu() && LevelOf(name) && LevelOf(name)->TrackType == TrackType::Drift;
    }
    if (drift) {
      auto line = RecordDriftLine(name);
      if (!line || !WriteLine(lines, *line)) ++failed;
      continue;
    }
    auto runs = Record(name, &racingLine);
    if (!runs) {
      ++failed;
      continue;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (!engine::writeFileAtomic(out + "/" + name + ".json", FileText(*runs))) {
      engine::Log::error("medalruns: cannot write " + out + "/" + name + ".json");
      ++failed;
      continue;
    }
    std::printf("medalruns: %s/%s.json: bronze %.2f s, silver %.2f s, gold %.2f s\n", out.c_str(), name.c_str(),
                (*runs)[0].Record, (*runs)[1].Record, (*runs)[2].Record);
    if (!WriteLine(lines, racingLine)) ++failed;
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace MedalRuns
