#pragma once
// Test support for game code above the profile: a fresh process state, the frame loop on the
// fixed-step clock, the in-memory store, a writable data folder of its own, the fake web transport
// and, on request, the server client and a configuration holder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/config/ConfigContainer.h"
#include "core/platform/LoadingScreenGameParams.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "core/server/ServerScript.h"
#include "core/startup/LoadingScreen.h"
#include "core/startup/ProcessState.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"

class GameTest : public ::testing::Test {
 protected:
  using Fields = std::map<std::string, std::string>;

  void SetUp() override {
    engine::Log::setEcho(false);
    logId_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel level) {
      logs.push_back(m);
      if (level == engine::LogLevel::Warning) warnings.push_back(m);
      if (level == engine::LogLevel::Error) errors.push_back(m);
    });
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    ProcessState::Reset();
    LoadingScreenGameParams::OnBeforeSceneLoadRuntimeMethod();
    engine::Random::seedGlobal(7);
    engine::WallClock::fix(kNow);
    fake = std::make_shared<engine::FakeTransport>();
    fake->setDefault(engine::FakeReply::ok("ok"));
    engine::WebModule::current().setTransport(fake);

    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("game-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    previousWritable_ = engine::DataFolders::writable();
    engine::DataFolders::setWritable((folder / "data").string());
    std::ofstream(folder / "phrase.txt") << "a test signing phrase\n";
  }

  void TearDown() override {
    engine::WallClock::fix(std::nullopt);
    engine::DataFolders::setWritable(previousWritable_);
    engine::Log::removeReceiver(logId_);
    engine::Log::setEcho(true);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  static constexpr std::int64_t kNow = 1'800'000'000;  // the device's clock in every test (UTC unix seconds)

  engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }
  std::string dataPath(const std::string& file) const { return (folder / "data" / file).string(); }

  // The server client on the fake transport, made in the scene being built or the active one.
  ServerScript& makeClient() {
    auto& go = engine::GameObject::create("ServerScript");
    client = &go.addComponent<ServerScript>();
    client->phpServer = "http://game.test/";
    client->signingPhraseFile = (folder / "phrase.txt").string();
    return *client;
  }
  // The loading screen with its overlay (hidden), made in the scene being built or the active one.
  LoadingScreen& makeLoadingScreen() {
    auto& go = engine::GameObject::create("LoadingScreen");
    auto& screen = go.addComponent<LoadingScreen>();
    screen._loadingScreen = &engine::GameObject::createChild(go, "Overlay");
    screen._loadingScreen->setActive(false);
    return screen;
  }
  ConfigContainer& makeConfig(std::vector<std::shared_ptr<ConfigAsset>> assets) {
    engine::ConstructionScope scope;
    holder = &engine::GameObject::create("config").addComponent<ConfigContainer>();
    holder->_configFiles = std::move(assets);
    return *holder;
  }

  // A profile after its login: the server client, the inventory and a wallet loaded with these
  // balances (stored first, as a login leaves them).
  PlayerWallet& makeLoadedProfile(int gold, int bucks, int nuts) {
    store().setInt("cur_gold", gold);
    store().setInt("cur_bucks", bucks);
    store().setInt("cur_nuts", nuts);
    ServerPrefs::PrefsLoaded = true;
    PlayerWallet* wallet = nullptr;
    {
      engine::ConstructionScope scope;
      makeClient();
      wallet = &engine::GameObject::create("Wallet").addComponent<PlayerWallet>();
    }
    PlayerInventory::InitPrefs();
    engine.runFrames(2);
    EXPECT_TRUE(wallet->IsLoaded());
    return *wallet;
  }

  // Runs frames until every queued request has been answered.
  void flush(int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      engine.runFrame();
      ServerScript* c = ServerScript::Instance.get();
      if (!c || (!c->waitingForAnswer && c->_sheduled.empty())) return;
    }
    ADD_FAILURE() << "requests still queued";
  }

  // Frames with real time passing until the condition holds (about 20 s at most): replies from a
  // server on loopback come on the network's time, not the frame clock's.
  bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 10000; ++i) {
      engine.runFrame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // A request through the server client, waited for: its reply, or "" (and a failure) without one.
  std::string send(int code, std::optional<ServerFields> fields) {
    std::optional<std::string> reply;
    client->Request(code, std::move(fields), ServerCallback([&](const std::string& r) { reply = r; }));
    EXPECT_TRUE(waitFor([&] { return reply.has_value(); })) << "no reply to " << code;
    return reply.value_or("");
  }

  // The fields of every request with that code sent so far, without the envelope.
  std::vector<Fields> sent(int code) const {
    std::vector<Fields> out;
    for (const auto& request : fake->sent()) {
      Fields f;
      bool match = false;
      for (const auto& [k, v] : request.form) {
        if (k == "requestCode") match = v == std::to_string(code);
        if (k == "requestCode" || k == "token" || k == "id" || k == "sig") continue;
        f[k] = v;
      }
      if (match) out.push_back(std::move(f));
    }
    return out;
  }

  bool logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }
  int count(const std::vector<std::string>& lines, const std::string& part) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }

  engine::Engine engine;
  std::shared_ptr<engine::FakeTransport> fake;
  ServerScript* client = nullptr;
  ConfigContainer* holder = nullptr;
  std::filesystem::path folder;
  std::vector<std::string> logs, warnings, errors;

 private:
  std::string previousWritable_;
  int logId_ = 0;
};
