#pragma once
// The career section's fast-race panel: the tank as a number and as cells, the fuel window's button
// and the two popups, fast race and fast drift. Opening the panel credits the free fuel earned since.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class DailyTrackPopup;
class FuelRechargeWindow;

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class DailyTracksContainer : public engine::Component {
 public:
  engine::Ptr<engine::Button> _addFuelButton;
  engine::Ptr<FuelRechargeWindow> _fuelRechargeWindow;
  engine::Ptr<engine::Text> _fuelAmountText;             // "{0}/20"
  engine::Ptr<engine::GameObject> _fuelCellsContainer;   // one child per unit of a full tank
  engine::Ptr<engine::Button> _openDailyTrackButton;
  engine::Ptr<DailyTrackPopup> _dailyTrackPopup;
  engine::Ptr<engine::Button> _openDailyDriftTrackButton;
  engine::Ptr<DailyTrackPopup> _dailyDriftTrackPopup;

  void awake() override;
  void onEnable() override;

  // The amount as "n/20", and cell i shown exactly when i < n.
  void ShowFuelAmount();
};
