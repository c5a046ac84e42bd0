#pragma once
// The two row widgets of every table of runs: a row's scene references, filled by EntryRolesChanger.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

// A row of the finish screen, the start screens' opponents and the career level popup.
class PlayerFinishItem : public engine::Component {
 public:
  engine::Ptr<engine::Text> placeText;
  engine::Ptr<engine::Image> medalIcon;
  engine::Ptr<engine::Text> playerNameText;
  engine::Ptr<engine::Image> carIcon;
  engine::Ptr<engine::Text> carNameText;
  engine::Ptr<engine::Text> carClassText;
  std::vector<engine::Ptr<engine::Image>> carClassColors;  // tinted with the class colour
  engine::Ptr<engine::Text> carRatingText;
  engine::Ptr<engine::Image> carRatingColor;
  engine::Ptr<engine::Text> timeText;
  engine::Ptr<engine::Text> deltaTimeText;  // its parent object is the delta badge
  std::vector<engine::Ptr<engine::Image>> backgroundCurrentTime;     // shown on the current run's row
  std::vector<engine::Ptr<engine::Image>> backgroundPersonalRecord;  // shown on the stored best's row
  engine::Ptr<engine::Image> backgroundBaseBlack;
};

// A row of the in-race standings.
class HUDPlayerItem : public engine::Component {
 public:
  engine::Ptr<engine::Text> placeText;
  engine::Ptr<engine::Image> medalIcon;
  engine::Ptr<engine::Text> playerNameText;
  engine::Ptr<engine::Text> timeText;
  std::vector<engine::Ptr<engine::Image>> backgroundCurrentTime;
  std::vector<engine::Ptr<engine::Image>> backgroundPersonalRecord;
};

namespace ResultRows {
// The row templates, built in code: a finish row (also the start screens' and the level popup's) and a
// standings row. Their backgrounds start hidden; the role shows them.
inline constexpr const char* kPlayerFinishItem = "ui/rows/PlayerFinishItem";
inline constexpr const char* kHUDPlayerItem = "ui/rows/HUDPlayerItem";
void RegisterTemplates();
}  // namespace ResultRows
