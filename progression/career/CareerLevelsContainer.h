#pragma once
// The career section's two panels: the cup list and one cup's level list, with the cup's medal count,
// its row of milestone rewards and one tile per level. Puts the cup buttons into configuration order.
#include <string>
#include <vector>

#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class CupIcon;
class LocalLevelPopup;

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class CareerLevelsContainer : public engine::Component {
 public:
  static engine::Ptr<CareerLevelsContainer> Instance;

  engine::Ptr<LocalLevelPopup> _localLevelPopup;
  std::string _trackIconPrefab;  // the template of a level tile (a LevelObjectData)
  engine::Ptr<engine::GameObject> _tracksIconsContainer;  // the tiles' parent, the scroll view's content
  engine::Ptr<engine::GameObject> _playMenu;              // the cup list
  engine::Ptr<engine::GameObject> _playEpisodesMenu;      // the level list
  engine::Ptr<engine::Text> _gainedMedals;                // medals won in the open cup
  engine::Ptr<engine::GameObject> _rewardsContainer;      // the reward row
  engine::Ptr<engine::GameObject> _testTracksIcon;        // the test tracks' cup button, hidden
  const LocalLevelsContainer* _localLevelsContainer = nullptr;

  void awake() override;
  void onDestroy() override;

  // The cup buttons in the order of `LocalLevelsContainer.LevelsLists`: each takes the slot of the first
  // cup whose `ListID` is its `CupID` (a later one of the same id replaces it); buttons of id 0 or of an
  // id no cup has are dropped, and the result has no gaps.
  static std::vector<CupIcon*> SortByConfig(const std::vector<CupIcon*>& icons);

  // Opens the level list of cup `tracksListIndex` of `LevelsLists` (an index outside it is logged and
  // opens nothing). Tiles already there stay: the back button and leaving the section remove them.
  void LoadCareerTracks(int tracksListIndex);
  // The same for the first cup record equal to `cup` in every field.
  void LoadCareerTrackList(const LevelsList& cup);
  // The level list's back button: tiles and rewards removed, the cup list shown again.
  void BackButton();
  // Every tile removed, the scroll back at its start, the level list hidden.
  void ClearLoadedTracksIcons();
  void ClearRewards();

 private:
  void SetRewards(const LevelsList& cup);
  const LocalLevelsContainer* Levels();
};
