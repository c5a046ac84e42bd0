#pragma once
// What the benchmark programs share: gameserver on loopback and the server client against it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/web/CurlTransport.h"
#include "engine/web/WebModule.h"
#include "server/testing/GameServerProcess.h"

// The gameserver executable: $GAMESERVER, else beside this program's build folder (../server/gameserver).
inline std::string GameServerPath() {
  if (const char* env = std::getenv("GAMESERVER")) return env;
  return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "server" / "gameserver").string();
}

// gameserver on a free loopback port, the log kept quiet; nothing (the benchmark skipped) when it does
// not come up.
inline std::unique_ptr<server::testing::GameServerProcess> StartGameServer(benchmark::State& state) {
  engine::Log::setEcho(false);
  auto gs = std::make_unique<server::testing::GameServerProcess>(GameServerPath());
  if (gs->start()) return gs;
  state.SkipWithError("gameserver did not start");
  return nullptr;
}

// The server client of the current engine on libcurl, against that server, started.
inline ServerScript& ConnectClient(engine::Engine& engine, const server::testing::GameServerProcess& gs) {
  engine::WebModule::current().setTransport(std::make_shared<engine::CurlTransport>());
  auto& client = engine::GameObject::create("ServerScript").addComponent<ServerScript>();
  client.phpServer = gs.baseUrl();
  client.signingPhraseFile = gs.phrasePath;
  engine.runFrame();
  return client;
}
