/*
 * Keeps the panel's number and cells in step with the stored fuel amount and routes its buttons to
 * the popups and the fuel window. Both onEnable and the window's change event end in
 * ShowFuelAmount, which reads the stored amount afresh.
 */
#include "progression/fuel/DailyTracksContainer.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/fuel/DailyTrackPopup.h"
#include "progression/fuel/FuelRechargeWindow.h"

void DailyTracksContainer::awake() {
  if (auto* b = _openDailyTrackButton.get())
    b->onClick().subscribe(*this, [this] {
      if (auto* popup = _dailyTrackPopup.get()) popup->Open();
    });
  if (auto* b = _openDailyDriftTrackButton.get())
    b->onClick().subscribe(*this, [this] {
      if (auto* popup = _dailyDriftTrackPopup.get()) popup->Open();
    });
  if (auto* b = _addFuelButton.get())
    b->onClick().subscribe(*this, [this] {
      if (auto* window = _fuelRechargeWindow.get()) window->Open();
    });
  if (auto* window = _fuelRechargeWindow.get())
    window->OnFuelAmountChanged.subscribe(*this, [this] { ShowFuelAmount(); });
}

void DailyTracksContainer::onEnable() {
  // Credited first so that the display includes it. The refresh after it is still needed, because
  // no event is raised when no unit was earned.
  if (auto* window = _fuelRechargeWindow.get()) window->CheckForAvaliableFreeFuel();
  ShowFuelAmount();
}

void DailyTracksContainer::ShowFuelAmount() {
  const int amount = FuelRechargeWindow::GetCurrentFuelAmount();
  if (auto* text = _fuelAmountText.get()) text->text = std::to_string(amount) + "/20";
  if (auto* cells = _fuelCellsContainer.get()) {
    int i = 0;
    // An amount of 7 shows cells 0 to 6.
    for (engine::Transform* cell : cells->transform().children()) cell->gameObject().setActive(i++ < amount);
  }
}
