/*
 * Binds a button to the preview of one car. Each bind first removes the subscription made by the
 * one before, and the click reads the car and opener values at the time it happens.
 */
#include "progression/shop/CarPreviewOpener.h"

#include "engine/base/Log.h"
#include "engine/ui/Selectable.h"

void CarPreviewOpener::SetCarIndex(int carID) {
  _carID = carID;
  InitButton();
}

void CarPreviewOpener::InitButton() {
  // Goes through _bound because _btn may have been set to another button since the last bind.
  if (engine::Button* old = _bound.get(); old && _subscription) old->onClick().unsubscribe(_subscription);
  _subscription = 0;
  _bound = _btn;
  engine::Button* button = _btn.get();
  if (!button) return;
  engine::Ptr<CarPreviewOpener> self(this);
  _subscription = button->onClick().subscribe(*this, [self] {
    if (CarPreviewOpener* o = self.get()) o->OpenCarPreview();
  });
}

void CarPreviewOpener::OpenCarPreview() {
  if (CarPreview* preview = CarPreview::Instance.get()) preview->OpenCarPreview(_carID, _opener);
  else engine::Log::error("CarPreviewOpener: no car preview to open car " + std::to_string(_carID));
}
