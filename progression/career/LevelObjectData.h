#pragma once
// One level tile of a cup's level list: name, class letter or car category, track type, personal record
// and medals won, the lock by the cup's medals and the map picture. A click opens the level popup.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class LocalLevelPopup;
class TextRef;

namespace engine {
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace engine

class LevelObjectData : public engine::Component {
 public:
  engine::Ptr<engine::Text> _levelName, _trackClassText, _lockText, _ctgText;
  engine::Ptr<engine::RawImage> _icon;  // the map picture
  engine::Ptr<engine::Button> _button;
  engine::Ptr<engine::GameObject> _recordObject;  // its first text is the record
  std::vector<engine::Ptr<engine::Image>> _levelClassColors;
  engine::Ptr<engine::Image> _trackTypeIcon;
  std::vector<engine::Ptr<engine::Image>> _trackTypeColors;  // three
  std::vector<engine::Ptr<engine::Image>> _medals;           // three, enabled from the first on
  engine::Ptr<engine::GameObject> _completeHightlight;       // all three medals won
  engine::Ptr<engine::GameObject> _lockImage;
  engine::Ptr<engine::GameObject> _ctgGO, _classGO;  // the category badge, the class letter badge

  // The template shows its lock and has a non-interactable button; an open level turns both around.
  void Init(const LocalLevel& level, const LevelsList& cup, engine::Ptr<LocalLevelPopup> popup,
            std::function<void()> onClick);

  int MedalsInCup() const { return _medalGainedAmountInThisList; }
  int MedalsOnLevel() const { return _medalGainedAmountInLevel; }

  // The record as the tile shows it: a race time "mm:ss:ff", a drift score rounded to two decimals
  // (halves to even); "--:--:--" without a run (Record 0).
  static std::string RecordValue(float record, TrackType type);

 private:
  void Click();
  static engine::Routine ShowMedals(LevelObjectData* self, std::string medalFile, float record);
  static engine::Routine ShowPicture(LevelObjectData* self, std::string trackName, std::string format);

  LocalLevel _thisLevel;
  LevelsList _thisTracksList;
  engine::Ptr<LocalLevelPopup> _localLevelPopup;
  int _medalGainedAmountInThisList = 0;
  int _medalGainedAmountInLevel = 0;
  std::array<const TextRef*, 2> _thisLevelFiles{};
  std::function<void()> _onClick;
};
