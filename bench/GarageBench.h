#pragma once
// What the garage benchmarks share: an offline profile over a configuration made in code, and the menu's
// garage section built as the menu builds it (its Init left to the caller).
#include <memory>
#include <vector>

#include "app/Scenes.h"
#include "core/config/ConfigAsset.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "garage/CarsGarageLoader.h"

// A memory store, requests dropped, the configuration given, the inventory loaded.
inline void OfflineProfile(engine::Engine& engine, std::vector<std::shared_ptr<ConfigAsset>> config) {
  engine::Log::setEcho(false);
  engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
  engine::WebModule::current().setTransport(std::make_shared<engine::FakeTransport>());
  {
    engine::ConstructionScope scope;
    engine::GameObject::create("ServerScript").addComponent<ServerScript>().workWithoutInternet = true;
    engine::GameObject::create("ConfigContainer").addComponent<ConfigContainer>()._configFiles = std::move(config);
  }
  engine.runFrame();
  PlayerInventory::InitPrefs();
}

inline CarsGarageLoader& MenuGarage(engine::Engine& engine) {
  CarsGarageLoader* garage = nullptr;
  {
    engine::ConstructionScope scope;
    auto& canvas = engine::GameObject::create("MenuCanvas");
    auto& section = engine::GameObject::createChild(canvas, "Garage");
    auto& systems = engine::GameObject::create("MenuSystems");
    garage = &Scenes::BuildGarageSection({canvas, section, systems});
  }
  engine.runFrame();
  return *garage;
}
