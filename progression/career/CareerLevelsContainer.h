#pragma once
// The career section's two panels, the cup list and one cup's level list. So far the order of the cup
// buttons; the career screen completes the class.
#include <vector>

class CupIcon;

class CareerLevelsContainer {
 public:
  // The cup buttons in the order of `LocalLevelsContainer.LevelsLists`: each takes the slot of the first
  // cup whose `ListID` is its `CupID` (a later one of the same id replaces it); buttons of id 0 or of an
  // id no cup has are dropped, and the result has no gaps.
  static std::vector<CupIcon*> SortByConfig(const std::vector<CupIcon*>& icons);
};
