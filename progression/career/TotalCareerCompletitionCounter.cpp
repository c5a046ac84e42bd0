/*
 * Counts the career's medals in a routine started on awake. `Count` awaits `CountList` for one
 * list after another and writes the fields, draws them and raises `HasCounted` only after the
 * last, so whoever waits for the flag never reads partial sums.
 */
#include "progression/career/TotalCareerCompletitionCounter.h"

#include "core/config/ConfigContainer.h"
#include "engine/base/Text.h"
#include "engine/ui/Graphic.h"
#include "progression/career/CareerCompletitionCalculator.h"

void TotalCareerCompletitionCounter::awake() { startRoutine(Count(this), "CareerTotals"); }

// The list is taken by value because the routine outlives the call between waits; `counters` may
// be a reference since the awaiting `Count` keeps it alive.
engine::Routine TotalCareerCompletitionCounter::CountList(LevelsList list, std::array<int, 3>& counters) {
  counters = {};
  for (const LocalLevel& level : list.Levels) {
    LevelMedalCount got;
    co_await CareerCompletitionCalculator::CountLevel(level, [&got](LevelMedalCount c) { got = c; });
    if (got.kind != LevelMedalCount::Kind::Counted) co_return;  // the list's count ends here
    // Two medals raise slots 0 and 1, so levels with 3, 1 and 2 give {3, 2, 1}, whose sum, 6, is
    // the medals held.
    for (int m = 0; m < got.medals && m < 3; ++m) ++counters[static_cast<std::size_t>(m)];
  }
}

engine::Routine TotalCareerCompletitionCounter::Count(engine::Ptr<TotalCareerCompletitionCounter> self) {
  std::vector<LevelsList> lists;
  if (const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>()) lists = levels->LevelsLists;
  int total = 0;
  std::array<int, 3> byAmount{};
  for (const LevelsList& list : lists) {
    if (!CareerCompletitionCalculator::IsNotTestOrIntro(list.Name)) continue;
    // Added before counting, so a list whose count stops early still offers all its medals.
    total += 3 * static_cast<int>(list.Levels.size());
    std::array<int, 3> counters{};
    co_await CountList(list, counters);
    for (std::size_t i = 0; i < 3; ++i) byAmount[i] += counters[i];
  }
  // The component may be gone after the waits, so it is looked up only now.
  TotalCareerCompletitionCounter* counter = self.get();
  if (!counter) co_return;
  counter->_totalMedalsAmount = total;
  counter->_byMedalAmount = byAmount;
  counter->_gainedMedalsAmount = byAmount[0] + byAmount[1] + byAmount[2];
  counter->Show();
  counter->HasCounted = true;
}

void TotalCareerCompletitionCounter::Show() {
  if (auto* t = _bronzeMedals.get()) t->text = std::to_string(_byMedalAmount[0]);
  if (auto* t = _silverMedals.get()) t->text = std::to_string(_byMedalAmount[1]);
  if (auto* t = _goldMedals.get()) t->text = std::to_string(_byMedalAmount[2]);
  if (auto* t = _medalAmount.get()) t->text = engine::text::format("{0}/{1}", _gainedMedalsAmount, _totalMedalsAmount);
  // Nothing available: "0/0" and an empty bar.
  if (auto* fill = _medalAmountFill.get())
    fill->setFillAmount(_totalMedalsAmount > 0 ? static_cast<float>(_gainedMedalsAmount) / static_cast<float>(_totalMedalsAmount) : 0.0f);
}
