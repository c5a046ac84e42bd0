#include "core/startup/LoadingScreen.h"

#include "core/startup/ConnectionErrorHandler.h"
#include "core/startup/VersionHolder.h"
#include "core/server/ServerScript.h"
#include "core/services/AdsCaller.h"
#include "core/services/RateApp.h"
#include "editor/game/ExampleGame_Editor.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/CustomTrackLoader.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<LoadingScreen> LoadingScreen::Instance;

namespace {
engine::SceneManager& scenes() { return engine::Engine::current().scenes(); }

// Track ids of real runs are positive: a cleared run record has -1 and a fresh one 0.
bool holdsRealRun(const TrackData& data) { return data.TrackID > 0; }

// A plain function, not a routine: the load travels in the wait's condition.
engine::WaitAwaiter waitForLoad(std::shared_ptr<engine::SceneLoad> load) {
  return engine::waitUntil([load] { return load->isDone(); });
}
}  // namespace

void LoadingScreen::awake() {
  if (Instance && Instance.get() != this) engine::Log::warning("A second loading screen takes over");
  Instance = this;
  scenes().dontDestroyOnLoad(gameObject());
}

void LoadingScreen::start() {
  CheckGameVersion();
  bindStartupErrors();
}

void LoadingScreen::onDestroy() {
  unbindStartupErrors();
  if (ServerScript* client = ServerScript::Instance.get()) client->OnProtocolError.unsubscribe(protocolErrorListener_);
  protocolErrorListener_ = 0;
  if (Instance.raw() == this) Instance.reset();
}

void LoadingScreen::showOverlay(bool on) {
  if (auto* overlay = _loadingScreen.get()) overlay->setActive(on);
}

bool LoadingScreen::IsLoadingScreenActive() const {
  auto* overlay = _loadingScreen.get();
  return overlay && overlay->activeSelf();
}

void LoadingScreen::StopLoaders() {
  for (auto& loader : _sceneLoaders) loader.stop();
}

void LoadingScreen::startLoader(engine::Routine routine, const char* name) {
  StopLoaders();
  _sceneLoaders.push_back(startRoutine(std::move(routine), name));
  // Stopped and finished switches are of no further use; only the handles of running ones matter.
  std::erase_if(_sceneLoaders, [](const engine::RoutineHandle& h) { return !h.running(); });
}

void LoadingScreen::LoadMenuHere() { startLoader(LoadMenu(), "LoadMenu"); }

void LoadingScreen::LoadTrackHere(const std::string& sceneName) { startLoader(LoadTrack(sceneName), "LoadTrack"); }

void LoadingScreen::LoadEditorHere(bool loadWithLevelObjects) {
  startLoader(LoadEditor(loadWithLevelObjects), "LoadEditor");
}

void LoadingScreen::ClearTrackData() {
  TrackDataBus& bus = TrackDataBus::Instance();
  if (holdsRealRun(bus.Data)) _dataCleared = true;
  clearSharedTrack();
  bus.Clear();
}

void LoadingScreen::clearSharedTrack() { ServerTrackLoader::Clear(); }

void LoadingScreen::askAfterFinishInterstitial() { AdsCaller::ShowFinishInter(&gameObject(), {}, "after_finish"); }

void LoadingScreen::offerRateApp() {
  if (RateApp* popup = RateApp::Instance.get()) popup->Show(false);  // it decides itself whether it is due
}

engine::Routine LoadingScreen::LoadMenu() {
  showOverlay(true);
  ClearTrackData();
  co_await waitForLoad(scenes().loadScene("MenuScene"));
  co_await engine::waitSeconds(1.0f);
  showOverlay(false);
  if (_dataCleared) {
    _dataCleared = false;
    askAfterFinishInterstitial();
  }
  if (SaveLoadSystem::HasFinishedTracks(4)) offerRateApp();
}

engine::Routine LoadingScreen::LoadTrack(std::string sceneName) {
  TrackDataLoaded = false;
  showOverlay(true);
  auto biome = scenes().loadScene(sceneName);
  auto manager = scenes().loadScene("ManagerScene", engine::LoadSceneMode::Additive);
  co_await waitForLoad(biome);
  co_await waitForLoad(manager);
  const float since = engine::Time::unscaledTime();
  bool warned = false;
  while (!TrackDataLoaded) {
    if (!warned && engine::Time::unscaledTime() - since > kTrackDataWarning) {
      warned = true;
      engine::Log::error("LoadingScreen: the run in scene '" + sceneName + "' has not loaded its track data after " +
                         std::to_string(static_cast<int>(kTrackDataWarning)) + " s");
    }
    co_await engine::nextFrame();
  }
  showOverlay(false);
}

engine::Routine LoadingScreen::LoadEditor(bool loadWithLevelObjects) {
  showOverlay(true);
  co_await waitForLoad(scenes().loadScene("LevelEditor"));
  FileSelectionExtensionLoader& loader = LE_ExtensionInterface::FileSelectionInstance();
  loader.ObjectsLoaded = false;
  if (loadWithLevelObjects)
    loader.LoadLevel(this);
  else
    loader.ObjectsLoaded = true;
  auto biomeLoad = scenes().loadScene(ExampleGame_Editor::GetTrackName(TrackDataBus::Instance().Data.CustomData.BiomeType),
                                      engine::LoadSceneMode::Additive);
  co_await waitForLoad(biomeLoad);
  if (engine::Scene* biome = biomeLoad->scene()) {
    for (CustomTrackLoader* trackLoader : engine::findObjectsOfType<CustomTrackLoader>(true))
      if (trackLoader->gameObject().scene() == biome) engine::GameObject::destroy(trackLoader->gameObject());
    scenes().setActiveScene(*biome);
  }
  showOverlay(false);
}
