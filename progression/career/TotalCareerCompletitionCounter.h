#pragma once
// The career's medal totals (medals held of medals available, and how many levels hold at least one,
// two and three medals), counted once when the component is made. The season pass reads them once
// `HasCounted` is set.
#include <array>
#include <vector>

#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class TotalCareerCompletitionCounter : public engine::Component {
 public:
  engine::Ptr<engine::Text> _medalAmount;  // "{0}/{1}": held of available
  engine::Ptr<engine::Image> _medalAmountFill;
  engine::Ptr<engine::Text> _bronzeMedals, _silverMedals, _goldMedals;
  bool HasCounted = false;

  void awake() override;

  int GetTotalGainedMedals() const { return _gainedMedalsAmount; }
  int GetTotalAvaliableMedals() const { return _totalMedalsAmount; }
  // Levels holding at least one, at least two and all three medals.
  const std::array<int, 3>& ByMedalAmount() const { return _byMedalAmount; }

 private:
  static engine::Routine Count(engine::Ptr<TotalCareerCompletitionCounter> self);
  // One list's levels in order until the first without a best run or a readable medal file.
  static engine::Routine CountList(LevelsList list, std::array<int, 3>& counters);
  void Show();

  int _totalMedalsAmount = 0;
  int _gainedMedalsAmount = 0;
  std::array<int, 3> _byMedalAmount{};
};
