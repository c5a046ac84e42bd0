#include "app/MedalRuns.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "app/GameApp.h"
#include "app/HeadlessPlayer.h"
#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/startup/ProcessState.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiDriver.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "progression/career/LocalLevelPopup.h"
#include "race/ghosts/ShadowRunnerRecorder.h"
#include "race/records/MedalCalculator.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/CarStartTimer.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace MedalRuns {

namespace {
constexpr const char* kCar = "Iron Horse";  // a class C car: every medal run is driven in it
constexpr long kMaxFrames = 300 * 50;     // 5 min of game time for any one phase

Tarvik::OndrimaVehicleController* Car() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  return setup ? setup->GetSVC() : nullptr;
}
bool Going() {
  return Car() && CarStartTimer::Instance && CarStartTimer::Instance->TimeWorking() && !FinishScreen::TrackFinished;
}

// A returning player's game on the fake transport, in a temporary folder of its own.
class Session {
 public:
  Session() {
    ProcessState::Reset();
    engine::Random::seedGlobal(1);
    folder_ = std::filesystem::temp_directory_path() / ("medal-runs-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "phrase.txt") << "a local signing phrase\n";
    std::ofstream(folder_ / "game.json") << R"({"phpServer": "http://game.test/", "Version_Number": "1.0.0",
      "signingPhraseFile": ")" << (folder_ / "phrase.txt").string() << R"(",
      "device": {"model": "MedalPhone", "uniqueId": "medal-device", "systemLanguage": "English", "platform": 11}})";
    GameOptions options;
    options.config = (folder_ / "game.json").string();
    options.data = (folder_ / "data").string();
    auto store = std::make_unique<engine::MemoryKeyValueStore>();
    store->setInt("tutorial_finished", 1);
    store->setInt("UserAcceptTerms", 1);
    store->setString("nickname", "Medal");
    app_ = std::make_unique<GameApp>(options, std::move(store));
    auto fake = std::make_shared<engine::FakeTransport>();
    fake->setDefault(engine::FakeReply::ok("ok"));
    // The login, the session check and the rewarded-use reset want replies of their own; "ok" does for the rest.
    fake->setHandler([](const engine::WebRequest& r) -> std::optional<engine::FakeReply> {
      for (const auto& [k, v] : r.form) {
        if (k != "requestCode") continue;
        if (v == "1") return engine::FakeReply::ok(R"({"id":"31","token":"tok","t":1800000000})");
        if (v == "600") return engine::FakeReply::ok("{}");
        if (v == "705") return engine::FakeReply::ok(R"({"rewardedUses":-1,"t":1800000000})");
      }
      return std::nullopt;
    });
    engine::WebModule::current().setTransport(fake);
    keyboard_ = &engine::InputSystem::current().addDevice<engine::Keyboard>();
  }
  ~Session() {
    app_.reset();
    ProcessState::Reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  bool ToMenu() {
    app_->Start();
    for (long i = 0; i < kMaxFrames && !app_->player().Done(); ++i) app_->RunFrame();
    return app_->player().ReachedMenu();
  }

  // The race level whose medal-run file is `name`, from its popup, to "GO".
  bool Launch(const std::string& name) {
    auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
    if (!levels || !LocalLevelPopup::Instance) return false;
    const LevelsList* cup = nullptr;
    const LocalLevel* level = nullptr;
    for (const LevelsList& c : levels->LevelsLists)
      for (const LocalLevel& l : c.Levels)
        if (const TextRef* medals = levels->GetTrackFiles(l.TrackID)[1]; !level && medals && medals->name() == name) {
          cup = &c;
          level = &l;
        }
    if (!level || level->TrackType != TrackType::Race) {
      engine::Log::error("medalruns: " + name + " is the medal file of no race level");
      return false;
    }
    if (auto* cars = ConfigContainer::GetConfigFile<CarsContainer>(); cars && cars->GetIndexByName(kCar) >= 0)
      PlayerInventory::BuyCar(cars->Cars[static_cast<std::size_t>(cars->GetIndexByName(kCar))].ID);
    LocalLevelPopup::Instance->OpenWindow(*cup, *level, true);
    if (!LocalLevelPopup::Instance->CurrentCar()) return false;
    TrackDataBus::Instance().Data.TrackMenuCaller = MenuCaller::Carrier;
    if (!engine::ui::click(Scenes::kCareerPlay)) return false;
    return ToGo();
  }
  // Presses Play on the start screen until the countdown has let the car go. The medal runs the track
  // loads are taken away before "GO", so no medal ghost drives beside the recording.
  bool ToGo() {
    for (long i = 0; i < kMaxFrames && !Going(); ++i) {
      if (SaveLoadSystem::MedalsRequirments) SaveLoadSystem::MedalsRequirments = SaveLoadSystem::InitMedalsRequirments();
      for (const char* play : {Scenes::kStartRaceButton, Scenes::kPlayButton})
        if (engine::GameObject* button = engine::ui::findObject(play); button && button->activeInHierarchy())
          engine::ui::click(play);
      app_->RunFrame();
    }
    return Going();
  }

  // Drives to the finish and on until the finish screen shows, when the game has saved its run.
  std::optional<TrackSaveRun> Drive(const HeadlessDriver::Style& style) {
    HeadlessDriver driver(*keyboard_, style);
    long i = 0;
    for (; i < kMaxFrames && Going(); ++i) {
      auto* car = Car();
      // A rewind puts the car back at its last checkpoint: the driver takes the road from there again.
      ResetVehicle* resetter = PlayerSetup::Instance ? PlayerSetup::Instance->GetResetter() : nullptr;
      if (resetter && resetter->IsResettingFromCheckpoint) {
        driver.Stop();
        app_->RunFrame();
        continue;
      }
      if (!driver.Driving() && !driver.Begin(car->transform().position(), TrackType::Race)) return std::nullopt;
      driver.Drive(&car->transform(), car->getComponent<engine::Rigidbody>(), car->steerInput);
      app_->RunFrame();
    }
    driver.Stop();
    if (!FinishScreen::TrackFinished) {
      engine::Log::error("medalruns: the car stopped " + std::to_string(static_cast<int>(driver.Progress())) +
                         " m along the road after " + std::to_string(i) + " frames");
      return std::nullopt;
    }
    for (long f = 0; f < kMaxFrames && !FinishScreen::ShowingScreen; ++f) app_->RunFrame();
    if (!FinishScreen::ShowingScreen || !FinishScreen::Instance) return std::nullopt;
    ShadowRunnerRecorder* recorder = ShadowRunnerRecorder::instance.get();
    if (!recorder) return std::nullopt;
    TrackSaveRun run = SaveLoadSystem::CurrentRun;
    run.ShadowData = recorder->GhostText();
    run.Record = FinishScreen::Instance->CurResults();
    run.CarRating = TrackDataBus::Instance().Data.CarBus.CarRating;
    run.CarSkin = {};
    if (auto* cars = ConfigContainer::GetConfigFile<CarsContainer>()) run.CarSkin.CarID = cars->GetIndexByName(kCar);
    run.Name.clear();
    return run;
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<GameApp> app_;
  engine::Keyboard* keyboard_ = nullptr;
};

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

std::optional<TrackSaveRun> RecordRun(const std::string& name, RecordMedal medal) {
  const int i = static_cast<int>(medal);
  if (i < 0 || i > 2) return std::nullopt;
  Session session;
  if (!session.ToMenu()) {
    engine::Log::error("medalruns: the game did not reach the menu");
    return std::nullopt;
  }
  if (!session.Launch(name)) {
    engine::Log::error("medalruns: " + name + " did not reach \"GO\"");
    return std::nullopt;
  }
  auto run = session.Drive(Styles()[static_cast<std::size_t>(i)]);
  if (!run) {
    engine::Log::error("medalruns: " + name + " was not finished");
    return std::nullopt;
  }
  run->EntryRole = static_cast<EntryRole>(2 - i);
  return run;
}

std::optional<std::array<TrackSaveRun, 3>> Record(const std::string& name) {
  std::array<TrackSaveRun, 3> runs;
  for (int i = 0; i < 3; ++i) {
    auto run = RecordRun(name, static_cast<RecordMedal>(i));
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

int Main(const std::vector<std::string>& args) {
  std::string out = std::string(GAME_SOURCE_DIR) + "/assets/tracks/runs";
  std::vector<std::string> names;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
    else names.push_back(args[i]);
  }
  if (names.empty()) {
    engine::Log::error("usage: medalruns [--out FOLDER] NAME...");
    return 2;
  }
  QuietLog quiet;
  int failed = 0;
  for (const std::string& name : names) {
    auto runs = Record(name);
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
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace MedalRuns
