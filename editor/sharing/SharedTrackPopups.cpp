#include "editor/sharing/SharedTrackPopups.h"

#include "core/startup/LoadingScreen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "garage/CarsGarageLoader.h"

engine::Ptr<TestTrackPopup> TestTrackPopup::Instance;
engine::Ptr<BestTrackPopup> BestTrackPopup::Instance;

void SharedTrackPopup::Init(engine::Component&) {
  Publish();
  if (auto* b = _closeButton.get()) b->onClick().subscribe(*this, [this] { Close(); });
  if (auto* b = _pickCar.get()) b->onClick().subscribe(*this, [this] { PickCar(); });
}

void SharedTrackPopup::Open() {
  if (auto* window = _window.get()) window->setActive(true);
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  _car = garage ? garage->AppliedCar : nullptr;
}

void SharedTrackPopup::Close() {
  if (auto* window = _window.get()) window->setActive(false);
}

void SharedTrackPopup::PickCar() {
  Close();
  if (CarsGarageLoader* garage = CarsGarageLoader::Instance.get()) garage->StartPicking(Kind());
}

SelectingCarFor TestTrackPopup::Kind() const { return SelectingCarFor::TestSTrack; }
SelectingCarFor BestTrackPopup::Kind() const { return SelectingCarFor::BestSTrack; }

void TestTrackPopup::onDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void BestTrackPopup::onDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void BestTrackPopup::Init(engine::Component& sender) {
  LoadingScreen* screen = LoadingScreen::Instance.get();
  if (screen && !screen->Top100Enabled) {
    if (auto* opener = _openPopupBtn.get()) opener->setActive(false);
    return;
  }
  SharedTrackPopup::Init(sender);
}
