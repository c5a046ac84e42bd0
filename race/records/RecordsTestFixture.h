#pragma once
// Test support for the save of finished runs: a run record on a career track, a ghost recorder that wrote
// some frames, a stored best, and a finish that saves as the finish screen does.
#include "core/startup/GameTestFixture.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "race/ghosts/ShadowRunnerRecorder.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"

class RecordsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SaveLoadSystem::ResetState();
    ServerTrackLoader::ResetForTests();
    makeClient();
    ServerScript::PlayerID = 42;
    engine.runFrame();
    track() = TrackData{};
    onTrack(7);
  }
  void TearDown() override {
    ServerScript::PlayerID = 0;
    SaveLoadSystem::ResetState();
    GameTest::TearDown();
  }
  static TrackData& track() { return TrackDataBus::Instance().Data; }
  // A career track and its best-run file.
  void onTrack(int id, TrackType type = TrackType::Race) {
    track().TrackID = id;
    track().TrackName = "CUP1_" + std::to_string(id);
    track().TrackMenuCaller = MenuCaller::Carrier;
    track().CustomData.TrackType = type;
    SaveLoadSystem::SavePath = dataPath(std::to_string(id) + ".json");
  }

  // A shared track loaded from the server, as its popup or a link loads it.
  void onSharedTrack(const std::string& owner, const std::string& slot, const std::string& version) {
    ServerTrackLoader::ServerTrackData shared;
    shared.Owner = owner;
    shared.Slot = slot;
    shared.TrackVersion = version;
    shared.TrackName = "Hill";
    ServerTrackLoader::LoadTrackFromServer(shared, std::nullopt,
                                           SharedTrackText(BiomeType::Day, TrackType::Race, CarRatingLetter::C),
                                           ServerTrackLoader::LoadCause::Deeplink, true);
  }

  // The run's recorder, as the car set-up adds it, having written `frames` frames and the nitro uses.
  ShadowRunnerRecorder& recorder(int frames, std::vector<std::pair<int, int>> nitro = {}) {
    if (auto* old = ShadowRunnerRecorder::instance.get()) engine::GameObject::destroyImmediate(&old->gameObject());
    auto& rec = engine::GameObject::create("Car").addComponent<ShadowRunnerRecorder>();
    engine.runFrame();
    for (int i = 0; i < frames * 10; ++i) rec.dataArray[static_cast<std::size_t>(5 + i)] = static_cast<std::uint8_t>(i);
    rec.dataPos = 5 + frames * 10;
    rec._nitroUses = std::move(nitro);
    return rec;
  }
  void stored(float record) {
    SaveLoadSystem::SavedRun = TrackSaveRun{};
    SaveLoadSystem::SavedRun->Record = record;
  }
  // A finish with that result, saved as the finish screen saves it.
  void finish(float record, std::vector<Checkpoint> splits = {}) {
    SaveLoadSystem::InitCurrentRun();
    SaveLoadSystem::CurrentRun.Record = record;
    SaveLoadSystem::CurrentRun.Checkpoints = std::move(splits);
    SaveLoadSystem::CurrentRun.CarSkin = {24, 0, 3, 1, 5, 0};
    SaveLoadSystem::CurrentRun.CarRating = 130;
    SaveLoadSystem::Save();
    settle();
  }
  // Until the queued requests are answered.
  virtual void settle() { flush(); }
};
