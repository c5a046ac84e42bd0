#pragma once
// Test support for the car: the frame loop on the fixed-step clock, the in-memory store, the shipped
// configuration and input actions, the game's layers, a keyboard, and a run scene with a spawn point, the
// car set-up and the HUD widgets it lays out. Tests drive through the keyboard, as a player would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/config/ConfigContainer.h"
#include "core/config/SoundsContainer.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/GameLayers.h"
#include "vehicle/camera/CameraSwitch.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    logId_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel level) {
      if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) errors.push_back(m);
      if (level == engine::LogLevel::Warning) warnings.push_back(m);
    });
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    engine::Random::seedGlobal(11);
    savedRoot_ = engine::TextResources::root();
    engine::TextResources::setRoot(std::string(GAME_SOURCE_DIR) + "/assets");
    GameLayers::Apply(engine::PhysicsWorld::current());
    keyboard = &engine::InputSystem::current().addDevice<engine::Keyboard>();
    engine::GameObject::create("config").addComponent<ConfigContainer>();
    FinishScreen::TrackFinished = false;
    // Silent clips for the sound sets, so the car's sources play headless.
    if (auto* sounds = ConfigContainer::GetConfigFile<SoundsContainer>())
      for (const auto& set : sounds->SoundsPair)
        for (const auto& clip : set.Clips) engine::AssetTable::add(clip.path, "", engine::AudioClip::create(set.Name, 4410, 1, 44100));

    TrackData& run = TrackDataBus::Instance().Data;
    run = TrackData{};
    run.CustomData.TrackType = TrackType::Race;
    run.CarBus.CarRating = 120;
  }

  void TearDown() override {
    engine::Log::removeReceiver(logId_);
    engine::TextResources::setRoot(savedRoot_);
    engine::Templates::clear();
    engine::AssetTable::clear();
  }

  // A flat static box whose top face lies at `top`.
  engine::GameObject& Ground(float top = 0, engine::Vector3 size = {400, 1, 1200}, engine::Vector3 centre = {}) {
    auto& g = engine::GameObject::create("Ground");
    g.transform().setPosition({centre.x, top - size.y / 2, centre.z});
    g.addComponent<engine::BoxCollider>().setSize(size);
    return g;
  }

  // The run scene's pieces the car set-up needs, then the set-up itself (which spawns the car).
  PlayerSetup& Run(engine::Vector3 spawnAt = {0, 0.7f, 0}, engine::Quaternion spawnRotation = {}) {
    engine::ConstructionScope scope;
    auto& spawn = engine::GameObject::create("Spawn");
    spawn.transform().setPositionAndRotation(spawnAt, spawnRotation);
    spawn.addComponent<SpawnpointInjecter>();
    auto& hud = engine::GameObject::create("HUD");
    auto& sliderObject = engine::GameObject::createChild(hud, "SteeringSlider");
    slider = &sliderObject.addComponent<engine::Slider>();
    leftButton = &engine::GameObject::createChild(hud, "Left");
    rightButton = &engine::GameObject::createChild(hud, "Right");
    brake = &engine::GameObject::createChild(hud, "Brake").addComponent<engine::RectTransform>();
    speed = &engine::GameObject::createChild(hud, "Speed").addComponent<engine::Text>();
    auto& setupObject = engine::GameObject::create("PlayerSetup");
    auto& setup = setupObject.addComponent<PlayerSetup>();
    // The camera impulse holder: the crash source at child 0, the landing source at child 1.
    auto& impulses = engine::GameObject::createChild(setupObject, "Impulses");
    crashImpulse = &engine::GameObject::createChild(impulses, "Crash").addComponent<engine::ImpulseSource>();
    landImpulse = &engine::GameObject::createChild(impulses, "Land").addComponent<engine::ImpulseSource>();
    setup._impulsesParent = &impulses.transform();
    setup._steeringSlider = slider;
    setup._steeringButtons = {leftButton, rightButton};
    setup._brakesButton = brake;
    setup._speedText = speed;
    if (withCameras) {
      // The race cameras under the set-up's cameras parent, classified by name.
      auto& parent = engine::GameObject::create("Cameras");
      for (const char* name : {"VCAM.CAM_START", "VCAM.CAM_LOCKED", "VCAM.CAM_LOOK", "VCAM.CAM_FREE", "VCAM.CAM_DRIFT"}) {
        auto& cam = engine::GameObject::createChild(parent, name);
        cam.addComponent<engine::VirtualCamera>();
        cam.addComponent<engine::CameraNoise>();
      }
      setup._camerasParent = &parent.transform();
      engine::GameObject::create("CameraSwitch").addComponent<CameraSwitch>();
    }
    return setup;
  }

  Tarvik::OndrimaVehicleController* Car() const { return Tarvik::OndrimaVehicleController::Instance.get(); }
  engine::Rigidbody& Body() const { return *Car()->getComponent<engine::Rigidbody>(); }

  void Hold(const char* key, bool down = true) { keyboard->setKey(key, down); }
  void ReleaseAll() {
    for (const char* k : {"w", "s", "a", "d", "space"}) keyboard->setKey(k, false);
  }
  // Simulated seconds, frame by frame.
  void RunSeconds(float seconds) {
    engine_.runFrames(static_cast<int>(seconds / 0.02f + 0.5f));
  }
  // Runs until the condition holds or `seconds` have passed; true when it held.
  bool RunUntil(const std::function<bool()>& condition, float seconds) {
    return engine_.runUntil(condition, static_cast<int>(seconds / 0.02f + 0.5f));
  }

  engine::Engine engine_;
  bool withCameras = false;  // Run() adds the race cameras and the camera switch
  engine::Keyboard* keyboard = nullptr;
  engine::Slider* slider = nullptr;
  engine::GameObject* leftButton = nullptr;
  engine::GameObject* rightButton = nullptr;
  engine::RectTransform* brake = nullptr;
  engine::Text* speed = nullptr;
  engine::ImpulseSource* crashImpulse = nullptr;
  engine::ImpulseSource* landImpulse = nullptr;
  std::vector<std::string> errors, warnings;

 private:
  int logId_ = 0;
  std::string savedRoot_;
};
