/*
 * Turns the run record into a standing level and then switches on the car set-up and the start
 * timer, or abandons the run with one log line and a change of scene. start() picks the source by
 * caller: file and editor loads come back through OnLevelLoaded, while server data goes straight
 * to BuildLevel. Both outcomes set _done, so a level arriving later is ignored.
 */
#include "race/run/CustomTrackLoader.h"

#include "core/startup/LoadingScreen.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_SaveLoad.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "race/run/CarStartTimer.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/run/PlayerSetup.h"

namespace {
// Held disabled by "ManagerScene" until the level stands.
template <class T>
void enableRunSystem() {
  // Object and component can each be switched off, so both are switched on below; a scene without
  // the system is left as it is.
  T* system = engine::findObjectOfType<T>(true);
  if (!system) return;
  system->gameObject().setActive(true);
  system->setEnabled(true);
}
}  // namespace

void CustomTrackLoader::start() {
  // The editor adds a biome scene of its own; no run starts there.
  engine::Scene* active = engine::Engine::current().scenes().activeScene();
  if (active && active->name() == "LevelEditor") return;

  // The track name becomes a file name, "Straight" giving "Straight.txt". It is stored before
  // GetLevel is called, since that call is given no name.
  const TrackData& run = TrackDataBus::Instance().Data;
  ExampleGame_LoadSave::LEVEL_FILE_NAME = run.TrackName + ".txt";
  ExampleGame_LoadSave::Init();
  // The level may arrive after this component is gone; the callback then finds the pointer empty
  // and drops the data.
  engine::Ptr<CustomTrackLoader> self(this);
  auto onLoaded = [self](LevelBytes blocks) {
    if (CustomTrackLoader* loader = self.get()) loader->OnLevelLoaded(std::move(blocks));
  };
  switch (run.TrackLoaderCaller) {
    case TrackLoaderCaller::Editor: {
      const LoadDelegate& load = LE_ExtensionInterface::Load().Delegate();
      if (load)
        load(this, onLoaded, true);
      else
        GiveUp("no level loader");
      break;
    }
    // A custom track that is not from the server falls through and is read like a menu track.
    case TrackLoaderCaller::CustomTracks:
      if (run.IsTrackFromServer) {
        const auto& blocks = ServerTrackLoader::ServerData();
        // An empty server list becomes null, which BuildLevel reports as a level that could not be
        // read.
        BuildLevel(blocks.empty() ? nullptr : &blocks[0]);
        break;
      }
      [[fallthrough]];
    default:
      ExampleGame_LoadSave::GetLevel(*this, onLoaded);
      break;
  }
}

void CustomTrackLoader::OnLevelLoaded(LevelBytes blocks) {
  // The editor's "loading" popup closes here once the editor's interface kit exists.
  BuildLevel(blocks ? &blocks->first : nullptr);
}

void CustomTrackLoader::BuildLevel(const engine::Bytes* data) {
  if (_done) return;
  if (!data || data->empty()) {
    GiveUp("the level of track '" + TrackDataBus::Instance().Data.TrackName + "' could not be read");
    return;
  }
  auto level = LE_SaveLoad::LoadLevelDataFromByteArray(data, TERRAIN_LAYER, &TERRAIN_TEXTURE_CONFIG.m_terrainTextures,
                                                       &TERRAIN_TEXTURE_CONFIG.m_terrainTextureSizes,
                                                       &TERRAIN_TEXTURE_CONFIG.m_terrainTextureOffsets);
  if (!level) {
    GiveUp("the level of track '" + TrackDataBus::Instance().Data.TrackName + "' could not be built");
    return;
  }
  LE_SaveLoad::DisableLevelEditing(*level);
  // Asked only after the build, because the start object is one of the level's own pieces.
  if (!SpawnpointInjecter::Instance) {
    GiveUp("the level of track '" + TrackDataBus::Instance().Data.TrackName + "' has no start object");
    return;
  }
  _done = true;
  _built = true;
  enableRunSystem<PlayerSetup>();
  enableRunSystem<CarStartTimer>();
}

void CustomTrackLoader::GiveUp(const std::string& why) {
  if (_done) return;
  _done = true;
  // Only a test drive returns to the editor; the other callers go to the menu.
  const bool testDrive = TrackDataBus::Instance().Data.TrackLoaderCaller == TrackLoaderCaller::Editor;
  engine::Log::error("CustomTrackLoader: " + why + "; no car is spawned, back to the " +
                     (testDrive ? "editor" : "menu"));
  LoadingScreen* screen = LoadingScreen::Instance.get();
  if (!screen) return;
  if (testDrive)
    screen->LoadEditorHere(true);
  else
    screen->LoadMenuHere();
}
