#include "core/startup/InitSceneLoader.h"

#include "engine/device/Screen.h"
#include "engine/scene/Scene.h"

void InitSceneLoader::awake() { engine::Screen::sleepTimeout = engine::Screen::kNeverSleep; }

void InitSceneLoader::start() { engine::Engine::current().scenes().loadScene(kStartupSceneIndex); }
