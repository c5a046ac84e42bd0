/*
 * Starts the tutorial run and closes it. BeginTutorial clears the stored flag, puts the car on the
 * bus, finds the first level of the tutorial cup and copies its data into the shared TrackDataBus
 * record; the loading screen is asked for the track last, once that record is filled.
 * TutorialActive links the two ends: FinishTutorial does nothing unless it is set.
 */
#include "progression/Tutorial.h"

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/server/ServerPrefs.h"
#include "core/services/AnalyticsSender.h"
#include "core/startup/LoadingScreen.h"
#include "editor/game/ExampleGame_Editor.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "garage/CarRuntimeUploader.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<Tutorial> Tutorial::Instance;

void Tutorial::awake() {
  Instance = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

void Tutorial::onDestroy() {
  // An object that a later awake has replaced must not clear its successor's pointer.
  if (Instance.raw() == this) Instance.reset();
}

bool Tutorial::IsTutorialFinished() { return engine::KeyValueStore::global().getInt(kFinishedKey, 0) == 1; }

void Tutorial::BeginTutorial() {
  engine::Log::info("Tutorial Start");
  engine::KeyValueStore::global().setInt(kFinishedKey, 0);
  TutorialActive = true;

  if (auto* cars = ConfigContainer::GetConfigFile<CarsContainer>()) {
    if (const Car* car = engine::checkedAt(cars->Cars, kTutorialCar))
      CarRuntimeUploader::UploadCarToBus(*car, false);
    else
      engine::Log::error("Tutorial: the car list has no car at position 1");
  }
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  const LevelsList* cup = nullptr;
  if (levels)
    for (const LevelsList& list : levels->LevelsLists)
      if (list.Name == kTutorialCup) {
        cup = &list;
        break;
      }
  const LocalLevel* level = cup ? engine::checkedAt(cup->Levels, 0) : nullptr;
  if (!level) {
    engine::Log::error("Tutorial: no level in the cup \"TUTORIAL\"");
    return;
  }
  TrackData& data = TrackDataBus::Instance().Data;
  data.TrackMenuCaller = MenuCaller::Carrier;
  data.TrackLoaderCaller = TrackLoaderCaller::Menu;
  // Entry 0 is the track file and entry 1 the medals file; a null entry leaves an empty name or
  // reference. The file "levels/TUTORIAL_1.txt" gives the name "TUTORIAL_1".
  auto files = levels->GetTrackFiles(level->TrackID);
  data.MedalRequirmentsFile = files[1] ? *files[1] : TextRef{};
  data.TrackName = files[0] ? files[0]->name() : std::string();
  data.TrackID = level->TrackID;
  data.TrackListName = cup->Name;
  data.CustomData.BiomeType = level->BiomeType;
  data.CustomData.TrackType = level->TrackType;

  if (LoadingScreen* screen = LoadingScreen::Instance.get())
    screen->LoadTrackHere(ExampleGame_Editor::GetTrackName(level->BiomeType));
  else
    engine::Log::error("Tutorial: no loading screen to open the run");
}

void Tutorial::FinishTutorial(bool success) {
  if (!TutorialActive) return;
  // Cleared before anything is reported, so a second call stops at the check above.
  TutorialActive = false;
  AnalyticsSender::TutorialFinished(success);
  engine::KeyValueStore::global().setInt(kFinishedKey, 1);
  // The server tells success (2) from failure (1), while the local flag becomes 1 either way.
  const int result = success ? 2 : 1;
  ServerPrefs::SendProfile({{"tutorial", std::to_string(result)}}, [result](const std::string&) {
    engine::Log::info(engine::text::format("Tutorial finished with result {0}, Response: data", result));
  });
}
