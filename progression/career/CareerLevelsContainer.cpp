#include "progression/career/CareerLevelsContainer.h"

#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "progression/career/CupIcon.h"

std::vector<CupIcon*> CareerLevelsContainer::SortByConfig(const std::vector<CupIcon*>& icons) {
  const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (!levels) return {};
  std::vector<CupIcon*> slots(levels->LevelsLists.size(), nullptr);
  for (CupIcon* icon : icons) {
    if (!icon || icon->CupID == 0) continue;
    for (std::size_t i = 0; i < levels->LevelsLists.size(); ++i)
      if (levels->LevelsLists[i].ListID == icon->CupID) {
        slots[i] = icon;
        break;
      }
  }
  std::vector<CupIcon*> sorted;
  for (CupIcon* icon : slots)
    if (icon) sorted.push_back(icon);
  return sorted;
}
