/*
 * Takes a run that is loading or already open to its results screen, then back to the menu. The
 * caller supplies the function that advances one frame, and each wait is a bounded count of such
 * frames, so a stuck game ends in a failed outcome and not a hang. DriveToResults comes first,
 * since BackToMenu presses a button of the finish screen it leaves showing.
 */
#include "app/HeadlessRun.h"

#include "app/HeadlessDriver.h"
#include "app/Scenes.h"
#include "core/startup/LoadingScreen.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiDriver.h"
#include "race/run/CarStartTimer.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace HeadlessRun {

namespace {
std::string activeScene() {
  engine::Scene* scene = engine::Engine::current().scenes().activeScene();
  return scene ? scene->name() : std::string();
}
bool inRun() {
  const std::string scene = activeScene();
  return scene == Scenes::kTrackDayScene || scene == Scenes::kTrackNightScene;
}
}  // namespace

// Tests `done` before each frame, so a condition that already holds costs no frame; the last test
// lets the final frame count.
bool FramesUntil(const std::function<void()>& frame, const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) frame();
  return done();
}

Outcome DriveToResults(const std::function<void()>& frame, float patience) {
  Outcome out;
  auto& input = engine::InputSystem::current();
  engine::Keyboard* keyboard = input.device<engine::Keyboard>();
  if (!keyboard) keyboard = &input.addDevice<engine::Keyboard>();
  HeadlessDriver driver(*keyboard);
  bool live = false;  // past this run's "GO": a finished flag from before is no finish of this run
  // Patience becomes a frame budget, and frames spent loading or counting down use it up too.
  const int maxFrames = static_cast<int>(patience / engine::Time::kFixedDeltaTime);
  for (int i = 0; i < maxFrames; ++i) {
    frame();
    if (!inRun()) continue;  // still loading
    if (live && FinishScreen::TrackFinished) {
      driver.Stop();
      // The finished flag can be up before the screen shows; frames then go on with the car no
      // longer driven, because the result is read from the screen.
      if (FinishScreen::ShowingScreen && FinishScreen::Instance) {
        out.finished = true;
        out.result = FinishScreen::Instance->CurResults();
        return out;
      }
      continue;
    }
    for (const char* play : {Scenes::kStartRaceButton, Scenes::kPlayButton})
      if (engine::GameObject* button = engine::ui::findObject(play); button && button->activeInHierarchy())
        engine::ui::click(play);
    CarStartTimer* timer = CarStartTimer::Instance.get();
    PlayerSetup* setup = PlayerSetup::Instance.get();
    Tarvik::OndrimaVehicleController* car = setup ? setup->GetSVC() : nullptr;
    if (!timer || !timer->TimeWorking() || !car) {
      driver.Stop();  // counting down: hands off
      continue;
    }
    live = true;
    // The route is begun from where the car stands, once the clock runs, and not again while the
    // driver is driving.
    if (!driver.Driving() && !driver.Begin(car->transform().position(), TrackDataBus::Instance().Data.CustomData.TrackType)) {
      out.failure = "no road under the car";
      return out;
    }
    driver.Drive(&car->transform(), car->getComponent<engine::Rigidbody>(), car->steerInput);
  }
  driver.Stop();
  // `live` tells a car that ran out of frames on the road from a countdown that never ended.
  out.failure = live ? "the car did not reach the finish" : "the run never started";
  return out;
}

bool BackToMenu(const std::function<void()>& frame) {
  if (!engine::ui::click(Scenes::kFinishMenuButton)) return false;
  // The menu's start-up runs while its overlay shows; a few frames after it closes, what it opens is up.
  if (!FramesUntil(frame, [] {
        LoadingScreen* screen = LoadingScreen::Instance.get();
        // The scene name alone is not enough, as the overlay may still cover the menu.
        return activeScene() == Scenes::kMenuScene && screen && !screen->IsLoadingScreenActive();
      }, 3000))
    return false;
  for (int i = 0; i < 5; ++i) frame();
  return true;
}

}  // namespace HeadlessRun
