#pragma once
// A button that opens the garage's preview of one car (a pack's or a reward's card). It carries its
// action exactly once, however often the car changes.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "garage/CarPreview.h"

namespace engine {
class Button;
}

class CarPreviewOpener : public engine::Component {
 public:
  engine::Ptr<engine::Button> _btn;
  int _carID = 0;  // position in CarsContainer.Cars
  CarPreview::Opener _opener = CarPreview::Opener::None;

  // Points the button at another car.
  void SetCarIndex(int carID);
  // Takes the button's preview action away and binds it again.
  void InitButton();
  void OpenCarPreview();

  void start() override { InitButton(); }

 private:
  engine::Ptr<engine::Button> _bound;  // the button holding `_subscription`
  int _subscription = 0;
};
