#pragma once
// Test support for the profile: the frame loop, the in-memory store, the server client on the fake
// transport and a small configuration (three cars, three decals, two wheels, two signs, two cups).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/config/UpgradesContainer.h"
#include "core/server/ServerPrefs.h"
#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"

class ProfileTest : public ::testing::Test {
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
    ServerPrefs::PrefsLoaded.resetForTests();
    ServerPrefs::LocalPrefsWritten = false;
    ServerPrefs::OnPrefsApplied.clear();
    engine::Random::seedGlobal(7);
    fake = std::make_shared<engine::FakeTransport>();
    fake->setDefault(engine::FakeReply::ok("ok"));
    engine::WebModule::current().setTransport(fake);

    folder_ = std::filesystem::temp_directory_path() /
              ("profile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "phrase.txt") << "a test signing phrase\n";
    auto& go = engine::GameObject::create("ServerScript");
    client = &go.addComponent<ServerScript>();
    client->phpServer = "http://game.test/";
    client->signingPhraseFile = (folder_ / "phrase.txt").string();

    {
      engine::ConstructionScope scope;
      holder = &engine::GameObject::create("config").addComponent<ConfigContainer>();
      holder->_configFiles = {makeCars(), makeColors(), makeWheels(), makeSigns(), makeLevels(), makeUpgrades()};
    }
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

  // The fields of every request 700 sent so far, without the envelope.
  std::vector<Fields> sent() {
    flush();
    std::vector<Fields> out;
    for (const auto& request : fake->sent()) {
      Fields f;
      bool profile = false;
      for (const auto& [k, v] : request.form) {
        if (k == "requestCode") profile = v == "700";
        if (k == "requestCode" || k == "token" || k == "id" || k == "sig") continue;
        f[k] = v;
      }
      if (profile) out.push_back(std::move(f));
    }
    return out;
  }

  bool logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }

  static std::shared_ptr<CarsContainer> makeCars() {
    auto cc = std::make_shared<CarsContainer>();
    auto car = [](std::string name, int price, bool hidden, int rating) {
      Car c;
      c.Name = std::move(name);
      c.Price = price;
      c.Hidden = hidden;
      c.Rating = rating;
      c.Paints = {{"Plain"}, {"Flames"}};
      for (int r : {90, 100, 110, 120}) {
        c.MaxSpeedSteps.push_back({r, 0});
        c.ControlSteps.push_back({r - 10, 0});
        c.AccelerationSteps.push_back({r + 10, 0});
      }
      return c;
    };
    cc->Cars = {car("Alpha", 0, false, 150), car("Beta", 100, false, 300), car("Gamma", 0, true, 150)};
    cc->CallAwakeLogic();
    return cc;
  }
  static std::shared_ptr<ColorsContainer> makeColors() {
    auto c = std::make_shared<ColorsContainer>();
    auto paint = [](std::string name, int price, bool hidden) {
      CarPaint p;
      p.name = std::move(name);
      p.Price = price;
      p.Hidden = hidden;
      return p;
    };
    c->CommonPaints = {paint("Plain", 0, false), paint("Flames", 50, false), paint("Secret", 0, true)};
    return c;
  }
  static std::shared_ptr<WheelsContainer> makeWheels() {
    auto w = std::make_shared<WheelsContainer>();
    w->Wheels.resize(2);
    w->Wheels[1].Price = 10;
    return w;
  }
  static std::shared_ptr<SignsContainer> makeSigns() {
    auto s = std::make_shared<SignsContainer>();
    s->CarSigns.resize(2);
    s->CarSigns[0].Price = 20;
    return s;
  }
  static std::shared_ptr<LocalLevelsContainer> makeLevels() {
    auto l = std::make_shared<LocalLevelsContainer>();
    LevelsList a;
    a.Name = "Cup A";
    a.ListID = 3;
    a.Rewards.resize(3);
    LevelsList b;
    b.Name = "Cup B";
    b.ListID = 5;
    b.Rewards.resize(2);
    l->LevelsLists = {a, b};
    return l;
  }
  // Limits 40..160 for every stat of the letters C and B.
  static std::shared_ptr<UpgradesContainer> makeUpgrades() {
    auto u = std::make_shared<UpgradesContainer>();
    for (CarRatingLetter letter : {CarRatingLetter::C, CarRatingLetter::B}) {
      UpgradesContainer::ClassImprovementRestrictions r;
      r.CarClass = letter;
      for (ImproveType t : {ImproveType::Speed, ImproveType::Control, ImproveType::Acceleration})
        r.ImprovementRestrictions.push_back({t, {40, 160}});
      u->ImprovementRestrictions.push_back(r);
    }
    return u;
  }

  engine::Engine engine;
  std::shared_ptr<engine::FakeTransport> fake;
  ServerScript* client = nullptr;
  ConfigContainer* holder = nullptr;
  std::vector<std::string> logs, warnings, errors;

 private:
  std::filesystem::path folder_;
  int logId_ = 0;
};
