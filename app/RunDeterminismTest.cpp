// A new player's tutorial run on the shipped tutorial track, driven by keys (the headless player takes the
// nitro and rewind hints on the way), with the server's replies on
// the fake transport (each request answered in the frame it is sent): the frame of the finish, the finish
// time, the splits and the run record come out the same bit for bit in every build, against a digest fixed
// here that the plain and the sanitized build must both reach; so do the ghost's bytes as the recorder
// holds them at the finish line (what the save would send). A change that moves the run (the car's
// handling, the track, the run systems' order) changes the digest: check the new run is sound, then write
// its digest here.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>

#include "app/AppTestSupport.h"
#include "app/HeadlessDriver.h"
#include "app/Scenes.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Hash.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiDriver.h"
#include "race/ghosts/ShadowRunnerRecorder.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/CarStartTimer.h"
#include "race/run/CheckpointTimer.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {

std::string bits(float f) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<std::uint32_t>(f));
  return buf;
}

class RunDeterminismTest : public AppTest {
 protected:
  // A new player: the start-up ends at the tutorial's start.
  void StartTheTutorial() {
    bootOnFake();
    replies["1"] = {R"({"id":"31","token":"tok","need_prefs":true,"t":1800000000})"};
    keyboard = &engine::InputSystem::current().addDevice<engine::Keyboard>();
    app->Start();
    ASSERT_TRUE(runUntilDone(3000));
    ASSERT_TRUE(app->player().StartedTutorial());
  }
  // Presses Play on the start screen, drives from "GO" to the finish line; the frames it took.
  long DriveToTheFinish(long maxFrames) {
    HeadlessDriver driver(*keyboard);
    long frames = 0;
    for (; frames < maxFrames && !FinishScreen::TrackFinished; ++frames) {
      for (const char* play : {Scenes::kStartRaceButton, Scenes::kPlayButton})
        if (engine::GameObject* button = engine::ui::findObject(play); button && button->activeInHierarchy())
          engine::ui::click(play);
      PlayerSetup* setup = PlayerSetup::Instance.get();
      auto* car = setup ? setup->GetSVC() : nullptr;
      const bool going = car && CarStartTimer::Instance && CarStartTimer::Instance->TimeWorking() &&
                         !FinishScreen::TrackFinished;
      if (!going) {
        driver.Stop();
      } else {
        if (!driver.Driving() &&
            !driver.Begin(car->transform().position(), TrackDataBus::Instance().Data.CustomData.TrackType)) {
          ADD_FAILURE() << "no road under the car";
          return frames;
        }
        driver.Drive(&car->transform(), car->getComponent<engine::Rigidbody>(), car->steerInput);
      }
      app->RunFrame();
    }
    driver.Stop();
    return frames;
  }

  engine::Keyboard* keyboard = nullptr;
};

TEST_F(RunDeterminismTest, TheTutorialRunOnItsShippedTrackComesOutTheSameInEveryBuild) {
  StartTheTutorial();
  if (HasFatalFailure()) return;
  const long frames = DriveToTheFinish(150 * 50);
  ASSERT_TRUE(FinishScreen::TrackFinished) << "the car crossed the finish line";
  ASSERT_EQ(TrackDataBus::Instance().Data.TrackName, "TUTORIAL_1");
  // The headless player took both hints on the way: a nitro, then a rewind.
  std::vector<std::string> hints;
  for (const std::string& line : app->player().Story())
    if (line.rfind("the tutorial stopped the game at its ", 0) == 0) hints.push_back(line);
  EXPECT_EQ(hints, (std::vector<std::string>{"the tutorial stopped the game at its nitro hint: pressed the nitro button",
                                             "the tutorial stopped the game at its rewind hint: pressed the rewind button"}));

  std::vector<float> splits;
  for (auto* cp : engine::findObjectsOfType<CheckpointTimer>(true))
    if (cp->IsStoped()) splits.push_back(cp->GetCrossedTime());
  std::sort(splits.begin(), splits.end());
  EXPECT_GE(splits.size(), 1u) << "the checkpoints passed";
  ASSERT_NE(FinishScreen::Instance.get(), nullptr);
  const float finish = FinishScreen::Instance->CurResults();
  EXPECT_GT(finish, 0);

  std::string text = "frames " + std::to_string(frames) + "; finish " + bits(finish) + "; splits";
  for (float s : splits) text += " " + bits(s);
  text += "; record " + engine::toJson(SaveLoadSystem::CurrentRun).dump();
  const std::string digest = engine::md5Hex(text);
  std::printf("finish %.3f s, %zu splits, %ld frames, digest %s\n", finish, splits.size(), frames, digest.c_str());
  EXPECT_EQ(digest, "af5c8ec42aeb8f79fece4f609f84d7ea") << text;

  // The ghost: header and the frames written from "GO" to the finish.
  ShadowRunnerRecorder* recorder = ShadowRunnerRecorder::instance.get();
  ASSERT_NE(recorder, nullptr) << "race tracks record a ghost";
  const auto& bytes = recorder->GetShadowBytes();
  ASSERT_GE(recorder->dataPos, 5);
  ASSERT_LE(static_cast<std::size_t>(recorder->dataPos), bytes.size());
  const std::vector<std::uint8_t> ghost(bytes.begin(), bytes.begin() + recorder->dataPos);
  EXPECT_GE(ghost.size(), 5 + 10 * static_cast<std::size_t>(finish * bytes[1])) << "a frame for each step of the rate";
  const std::string ghostDigest = engine::md5Hex(engine::ByteView(ghost));
  std::printf("ghost %zu bytes, %d frames, digest %s\n", ghost.size(), recorder->curFrame, ghostDigest.c_str());
  EXPECT_EQ(ghostDigest, "6a115220a46497d2ebc7023946b698ad") << "nitro uses: " << recorder->CollectNitroUseStr();

  // Then, as always, the tutorial ends in the menu and the server hears it was finished.
  auto told = [this] {
    for (const auto& form : forms["700"])
      if (field(form, "tutorial") == "2") return true;
    return false;
  };
  for (int i = 0; i < 5 * 50 && (activeScene() != Scenes::kMenuScene || !told()); ++i) app->RunFrame();
  EXPECT_EQ(activeScene(), Scenes::kMenuScene);
  EXPECT_TRUE(told());
}

}  // namespace
