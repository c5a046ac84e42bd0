#include "app/GameApp.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/HeadlessPlayer.h"
#include "app/Scenes.h"
#include "core/config/ConfigTypes.h"
#include "core/platform/LoadingScreenGameParams.h"
#include "core/server/ServerScript.h"
#include "core/ui/UITermsPanel.h"
#include "editor/kit/LE_ObjectMap.h"
#include "engine/base/Log.h"
#include "engine/codecs/Compression.h"
#include "engine/device/Device.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Quality.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/web/WebModule.h"
#include "engine/window/DesktopWindow.h"
#include "garage/GarageTemplates.h"
#include "vehicle/GameLayers.h"
#include "vehicle/VehicleTemplates.h"

GameApp::GameApp(GameOptions options, std::unique_ptr<engine::KeyValueStore> store) : options_(std::move(options)) {
  auto& settings = engine::Settings::global();
  settings.loadFile(options_.config);
  engine::Compression::applySettings(settings);
  engine::Device::setInfo(engine::Device::fromSettings(settings));
  engine::Device::setLaunchLink(options_.link);
  // Stored settings live in the writable data folder, durable at every write.
  std::error_code ec;
  std::filesystem::create_directories(options_.data, ec);
  engine::DataFolders::setWritable(options_.data);
  engine::KeyValueStore::setGlobal(store ? std::move(store)
                                         : engine::SqliteKeyValueStore::openOrRecover(options_.data + "/prefs.sqlite"));

  if (FixedClock())
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>());
  else
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::RealClock>());
  if (!options_.headless) {
    engine::WindowOptions w;
    w.width = options_.width;
    w.height = options_.height;
    window_ = engine::DesktopWindow::open(w, &windowError_);
    if (window_) window_->attach(*engine_);
  }
  BeforeFirstScene();
  RegisterScenes(engine_->scenes());
  player_ = std::make_unique<HeadlessPlayer>(options_.nickname, options_.garageTour);
  if (options_.mainRoad) player_->PlayMainRoad(options_.careerTracks);
  if (options_.mainRoad && options_.economy) player_->PlayEconomy();
}

GameApp::~GameApp() {
  // The window lets go of the engine first; the scene objects go before the player that watches them.
  window_.reset();
  engine_.reset();
  player_.reset();
}

void GameApp::BeforeFirstScene() {
  LoadingScreenGameParams::OnBeforeSceneLoadRuntimeMethod();
  // The quality levels 0 to 4 and the share of the screen's resolution each draws; the settings keep
  // these as each level's own render scale.
  engine::QualitySettings::setLevels({{"Very Low", 0.6f}, {"Low", 0.7f}, {"Medium", 0.8f}, {"High", 0.9f}, {"Ultra", 1.0f}}, 2);
  UITermsPanel::RegisterTemplate();
  // Before the configuration is read: its references name the editor's object maps.
  LE_ObjectMap::RegisterAssetLoader();
  VehicleTemplates::RegisterMaterialLoader();
  RegisterConfigAssetTypes();
  // The game's layers and collision matrix, then the object templates of the cars and the track pieces.
  GameLayers::Apply(engine::PhysicsWorld::current());
  VehicleTemplates::RegisterAll(engine::TextResources::root() + "/templates");
  // The garage's models come from the same car data, and its icons are built in code.
  GarageTemplates::RegisterGarageModels(engine::TextResources::root() + "/templates");
  GarageTemplates::RegisterCarIcon();
  GarageTemplates::RegisterCustomizationIcons();
  GarageTemplates::RegisterDecalBanner();
  GarageTemplates::RegisterDecalMaterials(engine::TextResources::root() + "/config/ColorsContainer.json");
}

void GameApp::RegisterScenes(engine::SceneManager& scenes) {
  scenes.registerScene(Scenes::kFirstScene, &Scenes::BuildFirstScene);
  scenes.registerScene(Scenes::kStartupScene, &Scenes::BuildStartupScene);
  scenes.registerScene(Scenes::kMenuScene, &Scenes::BuildMenuScene);
  scenes.registerScene(Scenes::kTrackDayScene, &Scenes::BuildTrackDayScene);
  scenes.registerScene(Scenes::kTrackNightScene, &Scenes::BuildTrackNightScene);
  scenes.registerScene(Scenes::kManagerScene, &Scenes::BuildManagerScene);
  scenes.registerScene(Scenes::kLevelEditorScene, &Scenes::BuildLevelEditorScene);
}

void GameApp::Start() { engine_->scenes().loadScene(0); }

void GameApp::RunFrame() {
  RunFrameUnwatched();
  if (PlayerDrives()) player_->AfterFrame();
}

void GameApp::RunFrameUnwatched() {
  if (FixedClock()) WaitForTheNetwork();
  // The screenshot's frame is read back; the others are not, as reading back costs time.
  if (window_) window_->keepFrames(!options_.screenshot.empty() && frames_ + 1 == options_.frames);
  engine_->runFrame();
  ++frames_;
  if (window_) {
    window_->present();
    if (!FixedClock()) window_->pace();
  }
}

bool GameApp::SaveScreenshot() const {
  return window_ && !options_.screenshot.empty() && window_->saveLastFrame(options_.screenshot);
}

void GameApp::WaitForTheNetwork() {
  engine::WebTransport& transport = engine::WebModule::current().transport();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kNetworkWaitSeconds);
  while (transport.running() > 0 && std::chrono::steady_clock::now() < until) {
    transport.poll();
    if (transport.running() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

bool GameApp::RequestsPending() {
  ServerScript* client = ServerScript::Instance.get();
  return client && (client->waitingForAnswer || !client->_sheduled.empty());
}

long GameApp::Run() {
  if (!options_.headless && !window_) return 0;
  Start();
  while (!engine_->quitRequested()) {
    if (options_.frames >= 0 && frames_ >= options_.frames) break;
    RunFrame();
    if (options_.frames < 0 && PlayerDrives() && player_->Done()) {
      // What the start-up sent (the profile of a new player) reaches the server before the game ends.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kDrainSeconds);
      while (RequestsPending() && !engine_->quitRequested() && std::chrono::steady_clock::now() < until) RunFrame();
      break;
    }
  }
  return frames_;
}
