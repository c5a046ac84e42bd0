#pragma once
// A cup button widget: the cup's name, picture and the track-type icon of the cup named like it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class LocalLevelsContainer;

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

class LevelListObjectData : public engine::Component {
 public:
  engine::Ptr<engine::Text> _listName;
  engine::Ptr<engine::Button> _button;
  engine::Ptr<engine::Image> _icon;
  engine::Ptr<engine::Image> _trackTypeIcon;
  std::vector<engine::Ptr<engine::Image>> _trackTypeColors;  // the first two

  void Init(const std::string& listName, std::shared_ptr<engine::Sprite> picture, std::function<void()> onClick);

  // Drift when every level of the cup is a drift track, else Race when every one is a race track, else
  // All; with several cups of that name the last one decides. Nothing when no cup has the name.
  static std::optional<TrackType> CupTrackType(const LocalLevelsContainer& levels, const std::string& listName);
};
