#pragma once
// Test support for the menu services: the frame loop on the fixed-step clock, the in-memory store, the
// server client on the fake transport, and the log lines by level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"

class ServicesTest : public ::testing::Test {
 protected:
  using Fields = std::map<std::string, std::string>;
  struct Sent {
    int code = 0;
    Fields fields;  // without the envelope
  };

  void SetUp() override {
    engine::Log::setEcho(false);
    logId_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel level) {
      logs.push_back(m);
      if (level == engine::LogLevel::Warning) warnings.push_back(m);
      if (level == engine::LogLevel::Error) errors.push_back(m);
    });
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    ServerScript::PlayerID = 0;
    fake = std::make_shared<engine::FakeTransport>();
    fake->setDefault(engine::FakeReply::ok("ok"));
    engine::WebModule::current().setTransport(fake);
    folder_ = std::filesystem::temp_directory_path() /
              ("services-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "phrase.txt") << "a test signing phrase\n";
    client = &engine::GameObject::create("ServerScript").addComponent<ServerScript>();
    client->phpServer = "http://game.test/";
    client->signingPhraseFile = (folder_ / "phrase.txt").string();
    engine.runFrame();
  }

  void TearDown() override {
    engine::Log::removeReceiver(logId_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

  // Runs frames until every queued request has been answered.
  void flush() {
    for (int i = 0; i < 3000; ++i) {
      engine.runFrame();
      if (!client->waitingForAnswer && client->_sheduled.empty()) return;
    }
    ADD_FAILURE() << "requests still queued";
  }

  // Every request sent so far, in order.
  std::vector<Sent> sent() {
    flush();
    std::vector<Sent> out;
    for (const auto& request : fake->sent()) {
      Sent s;
      for (const auto& [k, v] : request.form) {
        if (k == "requestCode") s.code = std::stoi(v);
        if (k == "requestCode" || k == "token" || k == "id" || k == "sig") continue;
        s.fields[k] = v;
      }
      out.push_back(std::move(s));
    }
    return out;
  }
  std::vector<Sent> sent(int code) {
    std::vector<Sent> all = sent(), out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [code](const Sent& s) { return s.code == code; });
    return out;
  }

  bool logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }
  bool loggedStart(const std::string& start) const {
    return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.starts_with(start); });
  }

  engine::Engine engine;
  std::shared_ptr<engine::FakeTransport> fake;
  ServerScript* client = nullptr;
  std::vector<std::string> logs, warnings, errors;

 private:
  std::filesystem::path folder_;
  int logId_ = 0;
};
