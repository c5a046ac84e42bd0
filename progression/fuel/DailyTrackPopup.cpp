#include "progression/fuel/DailyTrackPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "garage/CarsGarageLoader.h"

void DailyTrackPopup::awake() {
  if (auto* b = _closeButton.get()) b->onClick().subscribe(*this, [this] { Close(); });
  if (auto* b = _pickCar.get()) b->onClick().subscribe(*this, [this] { PickCar(); });
}

void DailyTrackPopup::Open() {
  if (auto* window = _window.get()) window->setActive(true);
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  _car = garage ? garage->AppliedCar : nullptr;
}

void DailyTrackPopup::Close() {
  if (auto* window = _window.get()) window->setActive(false);
}

void DailyTrackPopup::PickCar() {
  Close();
  if (CarsGarageLoader* garage = CarsGarageLoader::Instance.get())
    garage->StartPicking(_trackType == TrackType::Drift ? SelectingCarFor::FastDriftTrack : SelectingCarFor::FastRaceTrack);
}
