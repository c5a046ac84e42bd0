/*
 * Counts the medals of the career cups in a chain of routines and shows each counted cup's share
 * on its bar. Init() resets the tables and starts CountCups(), which waits for
 * GetGainedMedalsAmount() cup by cup, which in turn waits for CountLevel() level by level. Results
 * travel back through callbacks into locals of the waiting routine, and from there into the two
 * tables. The routines are static and hold a Ptr to the calculator, which they test again after
 * waiting, because the object may be destroyed while a medal file loads.
 */
#include "progression/career/CareerCompletitionCalculator.h"

#include <cstdint>
#include <optional>

#include "core/config/ConfigContainer.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "progression/career/CareerLevelsContainer.h"
#include "progression/career/CupIcon.h"
#include "race/records/MedalCalculator.h"
#include "race/records/SaveLoadSystem.h"

engine::Ptr<CareerCompletitionCalculator> CareerCompletitionCalculator::Instance;

CareerCompletitionCalculator::~CareerCompletitionCalculator() {
  // A newer calculator may have taken Instance in its own Init(); then it must stay.
  if (Instance.raw() == this) Instance = nullptr;
}

// Judges by name alone, while CareerCups() judges by ListID. A test list with a ListID above 0 is
// therefore counted as a cup but gets no per-level entry.
bool CareerCompletitionCalculator::IsNotTestOrIntro(const std::string& name) {
  return name != "ТЕСТ ТРАССЫ" && name != "TUTORIAL";
}

std::vector<const LevelsList*> CareerCompletitionCalculator::CareerCups() {
  std::vector<const LevelsList*> cups;
  if (const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>())
    for (const LevelsList& list : levels->LevelsLists)
      if (list.ListID > 0) cups.push_back(&list);
  return cups;
}

float CareerCompletitionCalculator::CompletionOf(int medals, std::size_t levels) {
  if (levels == 0) return 0.0f;
  return static_cast<float>(medals) / static_cast<float>(3 * levels);
}

void CareerCompletitionCalculator::Init(engine::Component& sender) {
  Instance = this;
  _sender = &sender;
  // add() appends and the sum by name takes in each matching entry, so a second Init() without
  // clearing would count the medals twice.
  LevelsListGainedMedals.clear();
  GainedMedalsPerLevelInLevelsList.clear();
  GainedMedalsAmountLoaded = false;
  _percentsFillParents.clear();
  for (CupIcon* icon : CareerLevelsContainer::SortByConfig(gameObject().getComponentsInChildren<CupIcon>(true)))
    _percentsFillParents.push_back(icon->ContentLock.ProgressBar);
  sender.startRoutine(CountCups(this), "CareerCompletition");
}

// Matches by name and not by the whole record, so cups that share a name give their joint total.
int CareerCompletitionCalculator::GetGainedMedalsInTrackList(const LevelsList& list) const {
  int sum = 0;
  for (const auto& entry : LevelsListGainedMedals)
    if (entry.cup.Name == list.Name) sum += entry.value;
  return sum;
}

engine::Routine CareerCompletitionCalculator::CountLevel(LocalLevel level, std::function<void(LevelMedalCount)> done) {
  LevelMedalCount result;
  const std::optional<TrackSaveRun> best = SaveLoadSystem::GetTrackSavedRunByLevelName(std::to_string(level.TrackID));
  if (!best) {
    done(result);
    co_return;
  }
  // Set before the file is looked for, so it stands both when the track has no medal file and when
  // the loading hands back no runs.
  result.kind = LevelMedalCount::Kind::NoMedalFile;
  std::optional<std::array<TrackSaveRun, 3>> runs;
  const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  const TextRef* medalFile = levels ? levels->GetTrackFiles(level.TrackID)[1] : nullptr;
  if (!medalFile) {
    engine::Log::error("CareerCompletitionCalculator: track " + std::to_string(level.TrackID) +
                       " has no medal file; it counts no medal");
  } else {
    // The callback writes into a local of this routine, which stays alive while the routine is
    // suspended here.
    co_await SaveLoadSystem::GetMedalsRequirmentsFromName(medalFile->name(),
                                                          [&runs](std::array<TrackSaveRun, 3> got) { runs = std::move(got); });
  }
  if (runs) {
    result.kind = LevelMedalCount::Kind::Counted;
    result.medals = MedalCalculator::GainedMedalAmount(*runs, best->Record, level.TrackType);
  }
  done(result);
}

// Adds up the levels one after the other; a level without a run or medal file still adds a 0, so
// position i in the list stays level i. If the calculator is gone when the levels of a normal cup
// are done, the callback is not called.
engine::Routine CareerCompletitionCalculator::GetGainedMedalsAmount(engine::Ptr<CareerCompletitionCalculator> self,
                                                                    LevelsList cup, std::function<void(int)> callback) {
  int count = 0;
  const bool keepLevels = IsNotTestOrIntro(cup.Name);
  std::vector<int> perLevel;
  for (const LocalLevel& level : cup.Levels) {
    LevelMedalCount got;
    co_await CountLevel(level, [&got](LevelMedalCount c) { got = c; });
    count += got.medals;
    perLevel.push_back(got.medals);
  }
  if (keepLevels) {
    CareerCompletitionCalculator* calculator = self.get();
    if (!calculator) co_return;
    calculator->GainedMedalsPerLevelInLevelsList.add(cup, std::move(perLevel));
  }
  callback(count);
}

engine::Routine CareerCompletitionCalculator::CountCups(engine::Ptr<CareerCompletitionCalculator> self) {
  // The cups are copied: the count spans frames and must not hold on to the configuration's records.
  std::vector<LevelsList> cups;
  for (const LevelsList* cup : CareerCups()) cups.push_back(*cup);
  const std::size_t bars = self ? self->_percentsFillParents.size() : 0;
  // Bar k and cup k are paired by position, and the shorter list ends the count: two bars and
  // three cups leave the third cup uncounted.
  for (std::size_t k = 0; k < bars && k < cups.size(); ++k) {
    int count = 0;
    co_await GetGainedMedalsAmount(self, cups[k], [&count](int c) { count = c; });
    CareerCompletitionCalculator* calculator = self.get();
    if (!calculator) co_return;
    calculator->LevelsListGainedMedals.add(cups[k], count);
    calculator->ShowCup(k, count, cups[k].Levels.size());
  }
  // Set last, after the tables are filled, because others take the flag as leave to read them.
  // With no bars or no cups it is set at once.
  if (CareerCompletitionCalculator* calculator = self.get()) calculator->GainedMedalsAmountLoaded = true;
}

void CareerCompletitionCalculator::ShowCup(std::size_t k, int medals, std::size_t levels) {
  engine::GameObject* bar = _percentsFillParents[k].get();
  if (!bar) return;
  // The fill image is looked up on the bar's child at index 1, so the order of the bar's children
  // matters.
  if (engine::Transform* fillChild = bar->transform().child(1))
    if (auto* fill = fillChild->gameObject().getComponent<engine::Image>()) fill->setFillAmount(CompletionOf(medals, levels));
  // Truncated, in whole numbers: 20 of 27 medals shows 74.
  const std::int64_t percent =
      levels == 0 ? 0 : static_cast<std::int64_t>(medals) * 100 / static_cast<std::int64_t>(3 * levels);
  if (auto* text = bar->getComponentInChildren<engine::Text>(true)) text->text = engine::text::format("{0}%", percent);
}
