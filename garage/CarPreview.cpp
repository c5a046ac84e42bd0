/*
 * Lends the garage to another screen for a look at one car, then undoes it. Opening remembers
 * which screen asked, hides its interface, selects the car, fills the stats widget and moves the
 * camera rig; Back runs the same switch the other way and reselects the last car. Both directions
 * depend on the stored opener, so it must be set before the first switch and cleared only after
 * the second.
 */
#include "garage/CarPreview.h"

#include "engine/scene/GameObject.h"
#include "garage/CarStatsWidget.h"
#include "garage/CarsGarageLoader.h"
#include "garage/RotatePreview.h"
#include "progression/menu/MenuSwitcher.h"

engine::Ptr<CarPreview> CarPreview::Instance;

namespace {
void show(const engine::Ptr<engine::GameObject>& go, bool on) {
  if (auto* o = go.get()) o->setActive(on);
}
void showSection(int index, bool on) {
  if (MenuSwitcher* menu = MenuSwitcher::Instance.get()) menu->Show_HideSection(index, on);
}
}  // namespace

void CarPreview::OpenCarPreview(int carIndex, Opener opener) {
  _opener = opener;
  // Leaving the career side hides the preview's object; a preview opened later shows it again.
  gameObject().setActive(true);
  SwitchUI(false);
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (garage) garage->SelectAndShowCar(carIndex);
  if (auto* widget = _widget.get(); widget && garage) {
    // Read after SelectAndShowCar, so the widget gets the car now on show.
    widget->SetCar(garage->CurrentCar);
    widget->UpdateWidget();
  }
  if (RotatePreview* rig = RotatePreview::Instance.get()) rig->ToCustomizationPreview();
}

void CarPreview::Back() {
  SwitchUI(true);
  // A car shown only here is never driven: the stored last car comes back.
  if (CarsGarageLoader* garage = CarsGarageLoader::Instance.get()) garage->SelectLastCar();
  _opener = Opener::None;
  if (RotatePreview* rig = RotatePreview::Instance.get()) rig->FromPreview(true);
}

void CarPreview::SwitchUI(bool isOn) {
  switch (_opener) {
    case Opener::RewardIcon:
      show(_toggles, isOn);
      show(_playContainers, isOn);
      show(_carView, !isOn);
      break;
    case Opener::Shop:
      show(_toggles, isOn);
      show(_carView, !isOn);
      showSection(1, isOn);
      break;
    case Opener::SeasonPass:
      show(_toggles, isOn);
      show(_carView, !isOn);
      showSection(0, isOn);
      show(_passManager, isOn);
      break;
    case Opener::None:
      break;
  }
}
