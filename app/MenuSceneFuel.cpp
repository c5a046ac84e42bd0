// The menu's fast races: the panel on the career's fast-race container (the tank as "n/20" and as 20
// cells, the fuel window's button, the two popups' buttons), the fuel window with its refill price from
// the designer data, and the fast-race and fast-drift popups with their car cards and the tank.
#include <string>

#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "core/localization/UILocalize.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/fuel/DailyTrackPopup.h"
#include "progression/fuel/DailyTracksContainer.h"
#include "progression/fuel/FuelDisplayer.h"
#include "progression/fuel/FuelRechargeWindow.h"
#include "progression/fuel/FuelWriter.h"

using engine::GameObject;
using Scenes::widgets::button;
using Scenes::widgets::carCard;
using Scenes::widgets::child;
using Scenes::widgets::label;

namespace Scenes {

namespace {

void caption(GameObject& parent, const char* key) {
  auto& go = child(parent, "Label");
  go.addComponent<engine::Text>();
  go.addComponent<UILocalize>().key = key;
}

int refillPrice() {
  // A missing asset is logged by the holder; the shipped price stands in.
  const auto* settings = ConfigContainer::GetConfigFile<FuelSettings>();
  return settings ? settings->RefillPrice : FuelSettings{}.RefillPrice;
}

FuelRechargeWindow& buildFuelWindow(GameObject& canvas) {
  auto& go = child(canvas, "FuelRechargeWindow");
  auto& window = go.addComponent<FuelRechargeWindow>();
  auto& frame = child(go, "Window");
  frame.addComponent<engine::Image>();
  window._window = &frame;
  window._buyFuel = &button(frame, "BuyFuel");
  // The refill reads its price from this label.
  label(window._buyFuel->gameObject(), "Price", std::to_string(refillPrice()).c_str());
  window._close = &button(frame, "Close");
  auto& timer = child(frame, "Timer");
  window._timer = &timer;
  window._timerText = &label(timer, "Text", "00:05:00");
  frame.setActive(false);
  return window;
}

DailyTrackPopup& buildPopup(GameObject& canvas, const char* name, TrackType type) {
  auto& go = child(canvas, name);
  auto& popup = go.addComponent<DailyTrackPopup>();
  popup._trackType = type;
  auto& window = child(go, "Window");
  window.addComponent<engine::Image>();
  popup._window = &window;
  popup._launchTrack = &button(window, "Launch");
  caption(popup._launchTrack->gameObject(), "fuel_cost_one");
  popup._pickCar = &button(window, "PickCar");
  popup._closeButton = &button(window, "CloseButton");
  popup._carIconInstaller = &carCard(window, "CarCard");
  // The tank as the popup opens (nothing fills it while it is open); one number, as a displayer turns
  // every number of its label into the amount.
  label(window, "Fuel", "20").gameObject().addComponent<FuelDisplayer>();
  window.setActive(false);
  return popup;
}

}  // namespace

MenuFuel BuildMenuFuel(GameObject& canvas, GameObject& fastRaces) {
  MenuFuel fuel;
  fuel.window = &buildFuelWindow(canvas);
  fuel.fastRacePopup = &buildPopup(canvas, "FastRacePopup", TrackType::Race);
  fuel.fastDriftPopup = &buildPopup(canvas, "FastDriftPopup", TrackType::Drift);

  auto& panel = fastRaces.addComponent<DailyTracksContainer>();
  panel._fuelRechargeWindow = fuel.window;
  panel._fuelAmountText = &label(fastRaces, "FuelAmount", "20/20");
  auto& cells = child(fastRaces, "FuelCells");
  for (int i = 0; i < FuelWriter::kFullTank; ++i)
    child(cells, ("Cell" + std::to_string(i)).c_str()).addComponent<engine::Image>();
  panel._fuelCellsContainer = &cells;
  panel._addFuelButton = &button(fastRaces, "AddFuel");
  label(panel._addFuelButton->gameObject(), "Label", "+");
  panel._openDailyTrackButton = &button(fastRaces, "OpenFastRace");
  caption(panel._openDailyTrackButton->gameObject(), "fast_race");
  panel._dailyTrackPopup = fuel.fastRacePopup;
  panel._openDailyDriftTrackButton = &button(fastRaces, "OpenFastDrift");
  caption(panel._openDailyDriftTrackButton->gameObject(), "fast_drift");
  panel._dailyDriftTrackPopup = fuel.fastDriftPopup;
  fuel.panel = &panel;
  return fuel;
}

}  // namespace Scenes
