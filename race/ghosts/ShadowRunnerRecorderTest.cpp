// The ghost recorder on the fixed-step clock: buffer and header, frame timing, a full buffer, rewinds
// with their nitro uses, the ghost text, and a recorded run that reads back as it was driven.
#include "race/ghosts/ShadowRunnerRecorder.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/ghosts/ShadowDataConverter.h"
#include "race/ghosts/ShadowFrames.h"
#include "race/run/CarStartTimer.h"
#include "race/screens/FinishScreen.h"

namespace {
class ShadowRunnerRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    timer = &engine::GameObject::create("StartTimer").addComponent<CarStartTimer>();
    auto& car = engine::GameObject::create("Car");
    recorder = &car.addComponent<ShadowRunnerRecorder>();
    engine.runFrame();  // start: the first Init
    recorder->car = &car.transform();
  }
  void TearDown() override {
    FinishScreen::TrackFinished = false;
    engine::Log::setEcho(true);
  }
  void Live(bool on) { timer->SwitchGameSystems(!on); }
  // Physics steps of 0.02 s (one per frame on the test clock), the car moving 0.5 m along +Z each; where
  // the car was at each frame written.
  void Drive(int steps) {
    for (int i = 0; i < steps; ++i) {
      engine::Vector3 p = recorder->car->localPosition();
      recorder->car->setLocalPosition({p.x, p.y, p.z + 0.5f});
      const int before = recorder->recordedFrames;
      engine.runFrame();
      if (recorder->recordedFrames > before) written.push_back(recorder->car->localPosition());
    }
  }
  std::vector<engine::Vector3> written;
  int Frames() const { return (recorder->dataPos - ShadowRunnerRecorder::kHeaderBytes) / ShadowRunnerRecorder::kFrameBytes; }

  engine::Engine engine;
  CarStartTimer* timer = nullptr;
  ShadowRunnerRecorder* recorder = nullptr;
};
}  // namespace

TEST_F(ShadowRunnerRecorderTest, BufferAndHeader) {
  EXPECT_EQ(ShadowRunnerRecorder::instance.get(), recorder);
  EXPECT_EQ(recorder->dataArray.size(), 30005u) << "600 s at 5 frames per second";
  EXPECT_EQ((std::vector<std::uint8_t>(recorder->dataArray.begin(), recorder->dataArray.begin() + 5)),
            (std::vector<std::uint8_t>{3, 5, 0, 0, 0}));
  for (int rate : {0, 1}) {
    recorder->recordRate = rate;
    recorder->Init();
    EXPECT_EQ(recorder->recordRate, 2) << rate;
    EXPECT_EQ(recorder->dataArray[1], 2);
  }
}

TEST_F(ShadowRunnerRecorderTest, FramesOnlyWhileLiveAtTheRecordRate) {
  Drive(20);
  EXPECT_EQ(Frames(), 0) << "nothing before GO";
  Live(true);
  Drive(55);  // 1.08 s after the first recording step
  EXPECT_EQ(Frames(), 5);
  EXPECT_EQ(recorder->curFrame, 5) << "frames written when the last step began";
  FinishScreen::TrackFinished = true;
  Drive(50);
  EXPECT_EQ(Frames(), 10) << "the roll-out after the finish line is recorded";
  Live(false);
  Drive(50);
  EXPECT_EQ(Frames(), 10) << "the countdown of the next attempt stops it";
}

TEST_F(ShadowRunnerRecorderTest, AFullBufferKeepsItsLastFrameEmpty) {
  recorder->maxRecordTime = 2;  // 10 frames of room
  recorder->Init();
  Live(true);
  Drive(200);
  EXPECT_EQ(Frames(), 9);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(recorder->dataArray[recorder->dataArray.size() - 1 - i], 0);
}

TEST_F(ShadowRunnerRecorderTest, RewindsAndTheNitroList) {
  Live(true);
  Drive(55);                          // 5 frames
  recorder->MarkUseOfNitro();         // at 5
  Drive(20);                          // 7 frames
  recorder->MarkEndUseOfNitro();      // 5,7
  recorder->MarkCheckpointOnShadow(1.5f);  // mark at frame 7
  Drive(20);                          // 9
  recorder->MarkUseOfNitro();         // at 9: after the mark
  Drive(20);                          // 11
  recorder->MarkEndUseOfNitro();      // 9,11
  recorder->MarkEndUseOfNitro();      // nothing running: listed once
  EXPECT_EQ(recorder->CollectNitroUseStr(), "5,7;9,11");
  recorder->RemoveShadowToPreviousCheckpoint();
  EXPECT_EQ(Frames(), 7);
  EXPECT_EQ(recorder->CollectNitroUseStr(), "5,7") << "the use after the rewound frame is dropped";

  recorder->MarkUseOfNitro();         // at 7, running at the next rewind
  Drive(20);
  recorder->RemoveShadowToPreviousCheckpoint();
  recorder->MarkEndUseOfNitro();      // the nitro's own reset after the rewind
  EXPECT_EQ(recorder->CollectNitroUseStr(), "5,7;7,7") << "a running use ends at the rewound frame";

  recorder->Init();
  EXPECT_EQ(recorder->CollectNitroUseStr(), "");
}

// A nitro fired on the last straight still runs past the finish line when the results save the ghost.
TEST_F(ShadowRunnerRecorderTest, ANitroRunningAtTheSaveIsListedUpToTheLastFrame) {
  Live(true);
  Drive(55);                          // 5 frames
  recorder->MarkUseOfNitro();         // at 5
  FinishScreen::TrackFinished = true;
  Drive(40);                          // 9
  EXPECT_EQ(recorder->CollectNitroUseStr(), "5,9");
  EXPECT_EQ(recorder->GhostText().substr(recorder->GhostText().find('_')), "_5,9");
  recorder->MarkEndUseOfNitro();      // the nitro's own end, after the save
  EXPECT_EQ(recorder->CollectNitroUseStr(), "5,9") << "listed once";
}

TEST_F(ShadowRunnerRecorderTest, ARecordedRunReadsBackAsDriven) {
  recorder->car->setLocalPosition({12.34f, 1, -100});
  Live(true);
  Drive(260);  // about 26 frames
  recorder->MarkUseOfNitro();
  Drive(20);
  recorder->MarkEndUseOfNitro();
  std::string nitro = recorder->CollectNitroUseStr();
  std::string text = recorder->GetShadow() + "_" + nitro;
  const int frames = Frames();
  Drive(20);
  EXPECT_EQ(Frames(), frames) << "nothing is written after the ghost was taken";

  std::string wire = ShadowDataConverter::GetZipedShadow(*engine::base64Decode(text.substr(0, text.find('_')))) + "_" + nitro;
  auto ghost = ShadowFrames::ReadGhostText(ShadowDataConverter::GetUnzipedShadow(wire));
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->version, 3);
  EXPECT_EQ(ghost->rate, 5);
  ASSERT_EQ(static_cast<int>(ghost->frames.size()), frames);
  ASSERT_GE(written.size(), static_cast<std::size_t>(frames));
  for (int k = 0; k + 1 < frames; ++k) {
    const RecordedMotionData& frame = ghost->frames[static_cast<std::size_t>(k)];
    EXPECT_NEAR(frame.pos.x, 12.34f, 0.06f);
    EXPECT_NEAR(frame.pos.y, 1, 0.06f);
    EXPECT_NEAR(frame.pos.z, written[static_cast<std::size_t>(k)].z, 0.06f) << k;
    EXPECT_TRUE(frame.grounded == false) << "no controller: not on the ground";
  }
  ASSERT_EQ(ghost->nitroUses.size(), 1u);
}
