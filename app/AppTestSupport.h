#pragma once
// Test support for whole-game runs: a folder with a settings file and a data folder, a fresh process
// state, and the game booted the way the executable boots it.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessPlayer.h"
#include "core/startup/ProcessState.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    logId_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel level) {
      logs.push_back(m);
      if (level == engine::LogLevel::Error) errors.push_back(m);
    });
    ProcessState::Reset();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("app-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "phrase.txt") << "a test signing phrase\n";
  }
  void TearDown() override {
    app.reset();
    ProcessState::Reset();
    engine::Device::reset();
    engine::Screen::reset();
    engine::Log::removeReceiver(logId_);
    engine::Log::setEcho(true);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // The settings of a run against `server` (a base address ending in "/") for the device `uniqueId`.
  // `extra`: more members, each followed by a comma.
  std::string writeConfig(const std::string& server, const std::string& phraseFile, const std::string& uniqueId,
                          const std::string& extra = {}, const std::string& name = "game.json") {
    std::filesystem::path path = folder / name;
    std::ofstream(path) << "{" << extra << R"("phpServer": ")" << server << R"(", "mainPhpScript": "mainScript.php",
      "maxRetransmitCount": 3, "Version_Number": "1.4.2.77", "signingPhraseFile": ")"
                        << phraseFile << R"(",
      "device": {"model": "TestPhone", "uniqueId": ")"
                        << uniqueId << R"(", "systemLanguage": "English", "platform": 11},
      "platform": {"playStoreUrl": "https://store.example/game"},
      "publisher": {"appMetricsKey": "test-key", "privacyLink": "https://example.com/privacy"}})";
    return path.string();
  }
  // Boots the game on its own data folder; a memory store unless `sqlite`.
  // `o`: the rest of the command line (headless, the main road).
  GameApp& boot(const std::string& config, const std::string& data = "data", bool sqlite = false, GameOptions o = {}) {
    app.reset();
    o.config = config;
    o.data = (folder / data).string();
    o.garageTour = garageTour;
    app = std::make_unique<GameApp>(o, sqlite ? nullptr : std::make_unique<engine::MemoryKeyValueStore>());
    return *app;
  }
  // Boots on the fake web transport: each request code answers with the next of its queued replies
  // (else "ok"); every request's form is kept.
  GameApp& bootOnFake(const std::string& extraSettings = {}) {
    boot(writeConfig("http://game.test/", (folder / "phrase.txt").string(), "phone-1", extraSettings));
    fake = std::make_shared<engine::FakeTransport>();
    fake->setDefault(engine::FakeReply::ok("ok"));
    fake->setHandler([this](const engine::WebRequest& r) -> std::optional<engine::FakeReply> {
      for (const auto& [k, v] : r.form)
        if (k == "requestCode") {
          ++requests[v];
          forms[v].push_back(r.form);
          auto& q = replies[v];
          if (q.empty()) return std::nullopt;
          auto reply = q.front();
          q.pop_front();
          return engine::FakeReply::ok(reply);
        }
      return std::nullopt;
    });
    engine::WebModule::current().setTransport(fake);
    return *app;
  }
  // A returning player (tutorial done, a nickname) booted without internet: true once the menu is open.
  bool bootOfflineToMenu() {
    bootOnFake(R"("workWithoutInternet": true,)");
    engine::KeyValueStore::global().setInt("tutorial_finished", 1);
    engine::KeyValueStore::global().setString("nickname", "Ace");
    app->Start();
    return runUntilDone(2000) && app->player().ReachedMenu();
  }
  // A field of a request's form ("" when absent).
  static std::string field(const engine::FormFields& form, const std::string& key) {
    for (const auto& [k, v] : form)
      if (k == key) return v;
    return {};
  }

  bool runUntilDone(int maxFrames) {
    for (int i = 0; i < maxFrames && !app->player().Done(); ++i) app->RunFrame();
    return app->player().Done();
  }
  // Against a real server, frames run faster than its replies come: a bound in real time.
  bool runUntil(const std::function<bool()>& condition, double seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition() && std::chrono::steady_clock::now() < until) app->RunFrame();
    return condition();
  }
  std::string activeScene() const {
    auto* s = app->engine().scenes().activeScene();
    return s ? s->name() : std::string();
  }
  template <class T>
  int live() {
    return static_cast<int>(engine::findObjectsOfType<T>(true).size());
  }
  int count(const std::string& part) const {
    int n = 0;
    for (const auto& l : logs) n += l.find(part) != std::string::npos;
    return n;
  }

  std::unique_ptr<GameApp> app;
  bool garageTour = false;  // the headless player tours the garage in the menu
  std::filesystem::path folder;
  std::vector<std::string> logs, errors;
  std::shared_ptr<engine::FakeTransport> fake;
  std::map<std::string, std::deque<std::string>> replies;
  std::map<std::string, int> requests;
  std::map<std::string, std::vector<engine::FormFields>> forms;

 private:
  int logId_ = 0;
};
