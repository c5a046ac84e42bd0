/*
 * Prepares shared global state before each screen test and clears it afterwards. SetUp builds two
 * cars and the interface settings, hands both to makeConfig, registers the row templates and
 * resets the track data; derived fixtures call it first and then adjust track() and SaveLoadSystem
 * for their case.
 */
#pragma once
// Test support for the run screens: a car list, the interface colours and medal icons, the row templates
// and the run record of a career race.
#include "core/config/CarsContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/startup/GameTestFixture.h"
#include "engine/render/Texture.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/ResultRows.h"

class ScreensTest : public GameTest {
 protected:
  // The four colours differ, so a test can tell which one a row was tinted with.
  static constexpr engine::Color kFaster{0, 1, 0, 1};
  static constexpr engine::Color kSlower{1, 0, 0, 1};
  static constexpr engine::Color kClassC{0.2f, 0.2f, 0.2f, 1};
  static constexpr engine::Color kClassA{0.9f, 0.6f, 0, 1};

  void SetUp() override {
    GameTest::SetUp();
    SaveLoadSystem::ResetState();
    cars = std::make_shared<CarsContainer>();
    for (const char* name : {"Pebble", "Arrow"}) {
      Car c;
      c.Name = name;
      c.Icon = TexureRef(engine::Texture2D::create(4, 4, std::string(name) + "Icon"));
      c.PlayablePrefab.path = std::string("prefabs/cars/") + name + "_Playable.prefab";
      cars->Cars.push_back(c);
    }
    cars->CallAwakeLogic();
    // Set after CallAwakeLogic, so the cars end as C and A whatever that call does; both letters
    // have an entry in ClassColorPairs below.
    cars->Cars[0].RatingLetter = "C";
    cars->Cars[1].RatingLetter = "A";
    ui = std::make_shared<InterfaceConfig>();
    ui->PositiveColor = kFaster;
    ui->NegativeColor = kSlower;
    ui->ClassColorPairs = {{CarRatingLetter::C, kClassC}, {CarRatingLetter::A, kClassA}};
    ui->GoldIcon = TexureRef(engine::Texture2D::create(2, 2, "gold"));
    ui->SilverIcon = TexureRef(engine::Texture2D::create(2, 2, "silver"));
    ui->BronzeIcon = TexureRef(engine::Texture2D::create(2, 2, "bronze"));
    makeConfig({cars, ui});
    engine.runFrame();
    ResultRows::RegisterTemplates();
    track() = TrackData{};
    track().TrackName = "CUP1_1";
    track().TrackID = 1;
  }
  void TearDown() override {
    // This state is static and would carry over into the next test.
    SaveLoadSystem::ResetState();
    track() = TrackData{};
    GameTest::TearDown();
  }
  // A reference into the bus itself, so assigning to it changes what the tested code reads.
  static TrackData& track() { return TrackDataBus::Instance().Data; }

  // Row must be the widget of that template, such as HUDPlayerItem for kHUDPlayerItem; the result
  // is dereferenced without a check.
  template <class Row>
  Row& row(const char* templatePath) {
    return *engine::Templates::instantiate(templatePath)->getComponent<Row>();
  }
  // The record is seconds on race tracks and points on drift tracks.
  static TrackSaveRun run(float record, EntryRole role = EntryRole::Player, int carId = 0, std::string name = {}) {
    TrackSaveRun r;
    r.Record = record;
    r.EntryRole = role;
    r.CarSkin.CarID = carId;
    r.Name = std::move(name);
    return r;
  }

  std::shared_ptr<CarsContainer> cars;
  std::shared_ptr<InterfaceConfig> ui;
};
