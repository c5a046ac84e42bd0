/*
 * Gives each controls test its own engine and scene, plus a handler that stores calls instead of
 * moving a camera. SetUp first resets the state that outlives a test, then creates the settings,
 * the input and the camera, which tests reach through the protected members. Warnings and errors
 * are collected in `errors` so tests can check them. A derived fixture must call this SetUp before
 * its own work and this TearDown after it.
 */
#pragma once
// A scene for the editor's camera controls: a 1920 x 1080 screen, the camera settings asset, the touch
// singleton with a touchscreen, a stored-settings store in memory and a main camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "core/input/CommonNewInput.h"
#include "editor/game/LevelEditorControlsManager.h"
#include "editor/kit/LE_InputDevices.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/camera/Camera.h"
#include "engine/device/Device.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"

// Records what the devices ask of the camera.
struct RecordingHandler : LE_IInputHandler {
  std::vector<engine::Vector3> cursor;
  // Counts only the calls that pass true; a false leaves it unchanged.
  int actions = 0;
  // Each pair is (from, to), in call order.
  std::vector<std::pair<engine::Vector3, engine::Vector3>> moves, rotations, orbits;
  void SetCursorPosition(engine::Vector3 s) override { cursor.push_back(s); }
  void SetIsCursorAction(bool a) override { actions += a ? 1 : 0; }
  void MoveCamera(engine::Vector3 f, engine::Vector3 t) override { moves.emplace_back(f, t); }
  void RotateCamera(engine::Vector3 f, engine::Vector3 t) override { rotations.emplace_back(f, t); }
  void RotateCameraAroundPivot(engine::Vector3 f, engine::Vector3 t) override { orbits.emplace_back(f, t); }
};

class EditorControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    logId_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel level) {
      if (level == engine::LogLevel::Error || level == engine::LogLevel::Warning) errors.push_back(m);
    });
    engine::Device::reset();
    engine::Random::seedGlobal(5);
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    // These flags are static, so a test that inverts or blocks the controls would otherwise affect
    // the ones after it.
    LevelEditorControlsManager::InversedX = LevelEditorControlsManager::InversedY = false;
    LE_InputDeviceTouchscreen::BlockedRotation = false;
    {
      engine::ConstructionScope scope;
      auto& holder = engine::GameObject::create("config").addComponent<ConfigContainer>();
      // Tests keep this pointer and change values such as MovementSpeed after set-up; the
      // container shares the same object.
      settings = std::make_shared<EditorControlsSettings>();
      holder._configFiles = {settings};
    }
    touches = &engine::InputSystem::current().addDevice<engine::Touchscreen>();
    engine::GameObject::create("input").addComponent<CommonNewInput>();
    auto& cameraObject = engine::GameObject::create("Camera");
    cameraObject.setTag("MainCamera");
    camera = &cameraObject.addComponent<engine::Camera>();
  }
  void TearDown() override {
    // The receiver captures this fixture and writes to `errors`, which is destroyed before
    // engine_, so it must be removed before the members go.
    engine::Log::removeReceiver(logId_);
    engine::Log::setEcho(true);
  }

  engine::Engine engine_;
  std::shared_ptr<EditorControlsSettings> settings;
  engine::Touchscreen* touches = nullptr;
  engine::Camera* camera = nullptr;
  std::vector<std::string> errors;

 private:
  int logId_ = 0;
};
