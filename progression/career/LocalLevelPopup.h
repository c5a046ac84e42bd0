#pragma once
// The career level popup: the cup and track names, the required letter or category, the track type and
// map picture, the car that will drive (one that fits the level) and the table of the level's runs; Play
// launches the level, select-car sends the player to the garage for another car of the level's letter.
#include <string>
#include <vector>

#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "race/records/TrackSaveRun.h"

struct Car;
class CarCategorySwitcher;

namespace engine {
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace engine

class LocalLevelPopup : public engine::Component {
 public:
  static engine::Ptr<LocalLevelPopup> Instance;

  engine::Ptr<engine::GameObject> _window;  // shown while the popup is open
  engine::Ptr<engine::Text> _listName, _levelName, _levelClass, _carClass, _carRating, _carName, _ctgText;
  engine::Ptr<engine::Image> _carIcon, _trackTypeIcon;
  std::vector<engine::Ptr<engine::Image>> _levelClassColors, _carClassColors;
  std::vector<engine::Ptr<engine::Image>> _trackTypeColors;  // the first one is used
  engine::Ptr<engine::Button> _playButton;
  engine::Ptr<engine::Button> _closeButton;
  engine::Ptr<engine::Button> _selectCarButton;
  engine::Ptr<engine::RawImage> _mapIcon;
  engine::Color _defaultIconColor = engine::Color::gray();  // the map of a level without a picture
  std::string _playerItemPrefab;  // the template of one run row (a PlayerFinishItem)
  engine::Ptr<engine::GameObject> _itemsContainer;
  engine::Ptr<CarCategorySwitcher> _carCtgSwitcher;  // the garage's category filter
  engine::Ptr<engine::GameObject> _ctgGO, _classGO;  // the category badge, the class letter badge

  // The map picture of the tile that opens the popup, set by the tile just before.
  engine::Ptr<engine::RawImage> Icon;

  void awake() override;

  // A level tile's click (selectCar true): picks the car and shows the popup; without a car of the
  // level's letter or category the message panel says so and the popup stays hidden.
  void OpenWindow(const LevelsList& cup, const LocalLevel& level, bool selectCar);
  // Play: applies the car, remembers it for the level's letter and category, and launches the level.
  void LoadTrack();
  void CloseWindow();
  // The garage in pick mode for this level: its list filtered to the level's letter or category, locked.
  void SelectCar();
  // Back from the garage with a car applied: the cup's level list again, and the same level with that car.
  void OpenWindowInitialized();

  const Car* CurrentCar() const { return _currCar; }
  const LocalLevel& CurrentLevel() const { return _currLevel; }

  // The table's runs in their order: the medal runs and the best (a run of Record 0 left out), by Record
  // rising, keeping equal ones in order; the whole list reversed on a drift track (highest score first).
  static std::vector<TrackSaveRun> OrderRuns(std::vector<TrackSaveRun> runs, TrackType type);

 private:
  bool ShowCarData(bool selectCar);
  void ShowLevelData();
  static engine::Routine ShowLevelRuns(LocalLevelPopup* self, LocalLevel level, std::string medalFile);
  void ClearRuns();

  LocalLevel _currLevel;
  LevelsList _currLevelList;
  Car* _currCar = nullptr;
  engine::RoutineHandle _runs;
};
