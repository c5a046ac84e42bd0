/*
 * Fills a cup button and derives its track type from the levels of the cup with the same name.
 * Init sets the widgets that are present, then asks CupTrackType and hands a found type to
 * CareerWidgets.
 */
#include "progression/career/LevelListObjectData.h"

#include <algorithm>

#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/career/CareerWidgets.h"

void LevelListObjectData::Init(const std::string& listName, std::shared_ptr<engine::Sprite> picture,
                               std::function<void()> onClick) {
  if (auto* text = _listName.get()) text->text = listName;
  if (auto* icon = _icon.get()) icon->setSprite(std::move(picture));
  // Without a callback nothing is subscribed, so Click-time code never meets an empty function.
  if (auto* button = _button.get(); button && onClick) button->onClick().subscribe(*this, std::move(onClick));
  const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  const std::optional<TrackType> type = levels ? CupTrackType(*levels, listName) : std::nullopt;
  // When no cup matches or the config is missing, the type icon and its colours stay untouched.
  if (type) CareerWidgets::ShowTrackType(_trackTypeIcon.get(), _trackTypeColors, *type, {0, 1});
}

std::optional<TrackType> LevelListObjectData::CupTrackType(const LocalLevelsContainer& levels,
                                                          const std::string& listName) {
  std::optional<TrackType> type;
  for (const LevelsList& cup : levels.LevelsLists) {
    if (cup.Name != listName) continue;
    auto all = [&](TrackType t) {
      return std::all_of(cup.Levels.begin(), cup.Levels.end(), [t](const LocalLevel& l) { return l.TrackType == t; });
    };
    // One drift and one race level fail both tests and give All. A cup without levels passes the
    // first test, as all_of holds for an empty range, and counts as Drift.
    type = all(TrackType::Drift) ? TrackType::Drift : all(TrackType::Race) ? TrackType::Race : TrackType::All;
  }
  return type;
}
