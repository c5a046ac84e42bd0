#pragma once
// The career level popup: the car that will drive a level (one of the level's letter or class) and the
// Play that launches it. So far picking the car, Play and closing; the texts, pictures and the runs table
// come with the career screens.
#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

struct Car;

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

  void awake() override;

  // A level tile's click (selectCar true): picks the car and shows the popup; without a car of the
  // level's letter or class the information panel says so and the popup stays hidden.
  void OpenWindow(const LevelsList& cup, const LocalLevel& level, bool selectCar);
  // Play: applies the car, remembers it for the level's letter and class, and launches the level.
  void LoadTrack();
  void CloseWindow();

  const Car* CurrentCar() const { return _currCar; }
  const LocalLevel& CurrentLevel() const { return _currLevel; }

 private:
  bool ShowCarData(bool selectCar);

  LocalLevel _currLevel;
  LevelsList _currLevelList;
  Car* _currCar = nullptr;
};
