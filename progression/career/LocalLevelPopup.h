#pragma once
// The career level popup: the car that will drive a level (one of the level's letter or class) and the
// Play that launches it. So far picking the car (here or in the garage), Play and closing; the texts, pictures and the runs table
// come with the career screens.
#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

struct Car;
class CarCategorySwitcher;

namespace engine {
class Button;
class GameObject;
}

class LocalLevelPopup : public engine::Component {
 public:
  static engine::Ptr<LocalLevelPopup> Instance;

  engine::Ptr<engine::GameObject> _window;  // shown while the popup is open
  engine::Ptr<engine::Button> _playButton;
  engine::Ptr<engine::Button> _closeButton;
  engine::Ptr<engine::Button> _selectCarButton;
  engine::Ptr<CarCategorySwitcher> _carCtgSwitcher;  // the garage's class filter

  void awake() override;

  // A level tile's click (selectCar true): picks the car and shows the popup; without a car of the
  // level's letter or class the information panel says so and the popup stays hidden.
  void OpenWindow(const LevelsList& cup, const LocalLevel& level, bool selectCar);
  // Play: applies the car, remembers it for the level's letter and class, and launches the level.
  void LoadTrack();
  void CloseWindow();
  // The garage in pick mode for this level: its list filtered to the level's letter or class, locked.
  void SelectCar();
  // Back from the garage with a car applied: the same level with that car.
  void OpenWindowInitialized();

  const Car* CurrentCar() const { return _currCar; }
  const LocalLevel& CurrentLevel() const { return _currLevel; }

 private:
  bool ShowCarData(bool selectCar);

  LocalLevel _currLevel;
  LevelsList _currLevelList;
  Car* _currCar = nullptr;
};
