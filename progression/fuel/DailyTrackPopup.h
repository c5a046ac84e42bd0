#pragma once
// The popup of a fast race or a fast drift: the car it launches with and picking another one in the
// garage. So far opening, closing and picking the car; the launch comes with fuel and fast races.
#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

struct Car;

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class DailyTrackPopup : public engine::Component {
 public:
  TrackType _trackType = TrackType::Race;
  engine::Ptr<engine::GameObject> _window;  // shown while the popup is open
  engine::Ptr<engine::Button> _closeButton;
  engine::Ptr<engine::Button> _pickCar;

  void awake() override;

  // Shows the popup with the garage's applied car.
  void Open();
  void Close();
  // The garage in pick mode for this popup's kind.
  void PickCar();

  const Car* ShownCar() const { return _car; }

 private:
  const Car* _car = nullptr;
};
