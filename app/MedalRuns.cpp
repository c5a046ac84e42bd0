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
    // Only the tool's own lines and the game's errors are shown.
    engine::Log::setEcho(false);
    engine::Log::addReceiver([](const std::string& m, const std::string&, engine::LogLevel level) {
      if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) std::fprintf(stderr, "%s\n", m.c_str());
    });
    ProcessState::Reset();
    engine::Random::seedGlobal(1);
    folder_ = std::filesystem::temp_directory_path() / ("medal-runs-" + std::to_string(::getpid()));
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
    fake->setHandler([](const engine::WebRequest& r) -> std::optional<engine::FakeReply> {
      for (const auto& [k, v] : r.form)
        if (k == "requestCode" && v == "1") return engine::FakeReply::ok(R"({"id":"31","token":"tok","t":1800000000})");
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

  // The level's popup and its Play, then the start screen's Play until "GO".
  bool Launch(int trackId) {
    auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
    if (!levels || !LocalLevelPopup::Instance) return false;
    if (auto* cars = ConfigContainer::GetConfigFile<CarsContainer>(); cars && cars->GetIndexByName(kCar) >= 0)
      PlayerInventory::BuyCar(cars->Cars[static_cast<std::size_t>(cars->GetIndexByName(kCar))].ID);
    bool found = false;
    for (const LevelsList& cup : levels->LevelsLists)
      for (const LocalLevel& level : cup.Levels)
        if (level.TrackID == trackId) {
          LocalLevelPopup::Instance->OpenWindow(cup, level, true);
          found = true;
        }
    if (!found || !LocalLevelPopup::Instance->CurrentCar()) return false;
    TrackDataBus::Instance().Data.TrackMenuCaller = MenuCaller::Carrier;
    if (!engine::ui::click(Scenes::kCareerPlay)) return false;
    return ToGo();
  }
  // Presses Play on the start screen until the countdown has let the car go.
  bool ToGo() {
    for (long i = 0; i < kMaxFrames && !Going(); ++i) {
      for (const char* play : {Scenes::kStartRaceButton, Scenes::kPlayButton})
        if (engine::GameObject* button = engine::ui::findObject(play); button && button->activeInHierarchy())
          engine::ui::click(play);
      app_->RunFrame();
    }
    return Going();
  }

  // Drives to the finish and on until the finish screen shows, when the game saves its run.
  std::optional<TrackSaveRun> Drive(const HeadlessDriver::Style& style) {
    HeadlessDriver driver(*keyboard_, style);
    if (!driver.Begin(Car()->transform().position(), TrackType::Race)) {
      engine::Log::error("medalruns: no road under the car");
      return std::nullopt;
    }
    float record = 0;
    long i = 0;
    const float began = engine::Time::time();
    int rewinds = 0;
    for (; i < kMaxFrames && Going(); ++i) {
      auto* car = Car();
      // A rewind puts the car back at its last checkpoint: the driver takes the road from there again.
      ResetVehicle* resetter = PlayerSetup::Instance ? PlayerSetup::Instance->GetResetter() : nullptr;
      if (resetter && resetter->IsResettingFromCheckpoint) {
        if (driver.Driving()) ++rewinds;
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
      auto* car = Car();
      engine::Log::error("rewinds " + std::to_string(rewinds) + " frames " + std::to_string(i) + " from " + std::to_string(began) + std::string(" medalruns: live ") + (CarStartTimer::Instance && CarStartTimer::Instance->TimeWorking() ? "yes" : "no") + ", time " + std::to_string(engine::Time::time()) + " scale " + std::to_string(engine::Time::timeScale()) + " y " + std::to_string(Car() ? Car()->transform().position().y : 0.0f) + "; the car stopped " + std::to_string(driver.Progress()) + " m along the road" +
                         (car ? " at z " + std::to_string(car->transform().position().z) : std::string(", gone")));
      return std::nullopt;
    }
    for (long i = 0; i < kMaxFrames && !FinishScreen::ShowingScreen; ++i) app_->RunFrame();
    if (FinishScreen::Instance) record = FinishScreen::Instance->CurResults();
    ShadowRunnerRecorder* recorder = ShadowRunnerRecorder::instance.get();
    if (!recorder) return std::nullopt;
    TrackSaveRun run;
    run.Record = record;
    run.Checkpoints = SaveLoadSystem::CurrentRun.Checkpoints;
    run.ShadowData = recorder->GetShadow();
    if (std::string nitro = recorder->CollectNitroUseStr(); !nitro.empty()) run.ShadowData += "_" + nitro;
    const CarBus& bus = TrackDataBus::Instance().Data.CarBus;
    run.CarRating = bus.CarRating;
    if (auto* cars = ConfigContainer::GetConfigFile<CarsContainer>()) run.CarSkin.CarID = cars->GetIndexByName(kCar);
    return run;
  }

  // From the results to the next "GO" of the same track.
  bool Restart() {
    if (!FinishScreen::Instance || !FinishScreen::ShowingScreen) return false;
    FinishScreen::Instance->Restart();
    return ToGo();
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<GameApp> app_;
  engine::Keyboard* keyboard_ = nullptr;
};
}  // namespace

std::array<HeadlessDriver::Style, 3> Styles() {
  HeadlessDriver::Style gold;
  HeadlessDriver::Style silver = gold;
  silver.cornerGrip = gold.cornerGrip * 0.9f;
  silver.brakeMargin = gold.brakeMargin * 0.5f;
  HeadlessDriver::Style bronze = gold;
  bronze.cornerGrip = gold.cornerGrip * 0.8f;
  bronze.brakeMargin = 0;
  return {gold, silver, bronze};
}

std::optional<std::array<TrackSaveRun, 3>> Record(int trackId) {
  Session session;
  if (!session.ToMenu()) {
    engine::Log::error("medalruns: the game did not reach the menu");
    return std::nullopt;
  }
  static constexpr EntryRole kRoles[3] = {EntryRole::Bronze, EntryRole::Silver, EntryRole::Gold};
  std::array<TrackSaveRun, 3> runs;
  auto styles = Styles();
  if (!session.Launch(trackId)) {
    engine::Log::error("medalruns: track " + std::to_string(trackId) + " did not reach \"GO\"");
    return std::nullopt;
  }
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && !session.Restart()) {
      engine::Log::error("medalruns: track " + std::to_string(trackId) + " did not restart");
      return std::nullopt;
    }
    auto run = session.Drive(styles[static_cast<std::size_t>(i)]);
    if (!run) {
      engine::Log::error("medalruns: track " + std::to_string(trackId) + " was not finished");
      return std::nullopt;
    }
    run->EntryRole = kRoles[i];
    runs[static_cast<std::size_t>(i)] = std::move(*run);
  }
  return runs;
}

}  // namespace MedalRuns

namespace MedalRuns {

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
  int failed = 0;
  for (const std::string& name : names) {
    // Career race tracks are named CUP<cup>_<level>; their track id is the level.
    const auto cut = name.rfind('_');
    int trackId = 0;
    if (cut == std::string::npos || !engine::text::tryParse(name.substr(cut + 1), trackId)) {
      engine::Log::error("medalruns: " + name + " names no career track");
      ++failed;
      continue;
    }
    auto runs = Record(trackId);
    if (!runs) {
      ++failed;
      continue;
    }
    engine::Json list = engine::Json::array();
    for (const TrackSaveRun& run : *runs) list.push_back(engine::toJson(run));
    std::filesystem::create_directories(out);
    if (!engine::writeFileAtomic(out + "/" + name + ".json", engine::jsonDump(list))) {
      engine::Log::error("medalruns: cannot write " + out + "/" + name + ".json");
      ++failed;
      continue;
    }
    std::printf("medalruns: %s: %.2f s, %.2f s, %.2f s\n", name.c_str(), (*runs)[0].Record, (*runs)[1].Record,
                (*runs)[2].Record);
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace MedalRuns
