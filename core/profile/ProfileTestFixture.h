#pragma once
// Test support for the profile: the game's test fixture (core/startup) with the server client on the
// fake transport and a small configuration (three cars, three decals, two wheels, two signs, two cups).
#include <memory>
#include <vector>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/config/UpgradesContainer.h"
#include "core/server/ServerPrefs.h"
#include "core/startup/GameTestFixture.h"

class ProfileTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    makeClient();
    makeConfig({makeCars(), makeColors(), makeWheels(), makeSigns(), makeLevels(), makeUpgrades()});
    engine.runFrame();
  }

  using GameTest::sent;
  // The fields of every request 700 sent so far, without the envelope.
  std::vector<Fields> sent() {
    flush();
    return sent(700);
  }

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
};
