/*
 * Chooses a cup from the medal counts, paints the panel for it and opens that same cup when the
 * button is pressed. Nothing is painted until the calculator has finished counting, so the start
 * routine waits for it and later enables refresh the choice. The chosen index is kept in
 * `_currentCup` and is used for the medal table, the level lists and the images, colours and keys
 * alike, so these must share one order.
 */
#include "progression/career/QuickCareerPlay.h"

#include <algorithm>
#include <cmath>

#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/config/MiscConfig.h"
#include "core/input/CommonNewInput.h"
#include "core/localization/Localize.h"
#include "core/services/AnalyticsSender.h"
#include "engine/assets/Assets.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "garage/CarIcon.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerLevelsContainer.h"
#include "progression/menu/MenuSwitcher.h"

namespace {
// Gives null both when the calculator is absent and when its count is unfinished, so callers need
// a single check before reading its tables.
const CareerCompletitionCalculator* loadedCalculator() {
  const CareerCompletitionCalculator* calculator = CareerCompletitionCalculator::Instance.get();
  return calculator && calculator->GainedMedalsAmountLoaded ? calculator : nullptr;
}
}  // namespace

void QuickCareerPlay::start() { startRoutine(StartRoutine(), "QuickCareerPlay"); }

// Picks up medals won while the panel was hidden. Before `_bound` is set the config pointers may
// still be null, and the start routine does the first fill itself.
void QuickCareerPlay::onEnable() {
  if (loadedCalculator() && _bound) InitCupData();
}

engine::Routine QuickCareerPlay::StartRoutine() {
  _ic = ConfigContainer::GetConfigFile<InterfaceConfig>();
  _lkc = ConfigContainer::GetConfigFile<LocalizeKeysContainer>();
  _llc = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  co_await engine::waitUntil([] { return loadedCalculator() != nullptr; });
  if (auto* button = _btn.get()) button->onClick().subscribe(*this, [this] { SendToCup(); });
  _bound = true;
  InitCupData();
}

// These steps spell out the same sequence as `kOrderOfPlay` and must change together with it. Cup
// 2 is last and falls to the default. The chain has no loop, which is what lets the walk in
// `InitCupData` end.
int QuickCareerPlay::SelectNext(int current) {
  switch (current) {
    case 0: return 3;
    case 1: return 2;
    case 3: return 4;
    case 4: return 5;
    case 5: return 6;
    case 6: return 1;
    default: return -1;
  }
}

// A level is unwon when its medal count is exactly 0. An index outside the table answers false, so
// callers may pass unchecked values.
bool QuickCareerPlay::HasUnwonLevel(int c) {
  const CareerCompletitionCalculator* calculator = CareerCompletitionCalculator::Instance.get();
  if (!calculator || c < 0 || static_cast<std::size_t>(c) >= calculator->GainedMedalsPerLevelInLevelsList.size()) return false;
  const std::vector<int>& medals = calculator->GainedMedalsPerLevelInLevelsList[static_cast<std::size_t>(c)].value;
  return std::find(medals.begin(), medals.end(), 0) != medals.end();
}

void QuickCareerPlay::InitCupData() {
  const CareerCompletitionCalculator* calculator = loadedCalculator();
  if (!calculator) return;
  const std::size_t cups = calculator->GainedMedalsPerLevelInLevelsList.size();
  bool anyUnwon = false;
  for (std::size_t c = 0; c < cups; ++c) anyUnwon = anyUnwon || HasUnwonLevel(static_cast<int>(c));
  if (!anyUnwon) {
    gameObject().setActive(false);
    return;
  }
  if (HasUnwonLevel(0)) {
    _currentCup = 0;
  } else {
    // The walk begins with the stored cup itself. With 3 stored and cups 4 and 6 unwon, cup 3 is
    // complete, so it steps to 4 and stops. With 1 stored and just cup 4 unwon it runs 1, 2, -1,
    // and the search below takes over.
    int c = engine::KeyValueStore::global().getInt(kLastCupKey, 0);
    while (c >= 0 && c < static_cast<int>(cups) && !HasUnwonLevel(c)) c = SelectNext(c);
    if (c < 0 || c >= static_cast<int>(cups) || c >= static_cast<int>(std::size(kOrderOfPlay))) {
      // "last_cup" names no career cup (the tutorial's 7 included) or the walk ran off the order: the
      // first cup in the order of play that still has a level without a medal.
      c = -1;
      for (int cup : kOrderOfPlay)
        if (HasUnwonLevel(cup)) {
          c = cup;
          break;
        }
      // Covers cups in the table that the fixed order does not list. Since an unwon level is known
      // to exist by now, one of the two searches finds a cup and `c` ends up non-negative.
      for (int other = 0; c < 0 && other < static_cast<int>(cups); ++other)
        if (HasUnwonLevel(other)) c = other;
    }
    _currentCup = c;
  }

  const std::size_t c = static_cast<std::size_t>(_currentCup);
  if (_ic) {
    if (const TexureRef* image = engine::checkedAt(_ic->CupImages, c)) ShowCardIcon(_modeBg.get(), *image);
    if (const engine::Color* color = engine::checkedAt(_ic->CupColors, c))
      for (auto& tinted : _colors)
        if (auto* i = tinted.get()) i->color = *color;
  }
  if (auto* name = _cupName.get())
    if (const std::string* key = _lkc ? engine::checkedAt(_lkc->CupKeys, c) : nullptr) name->text = Localize::T(*key);
  float p = 0.0f;
  if (const LevelsList* cup = _llc ? engine::checkedAt(_llc->LevelsLists, c) : nullptr) {
    // A cup without an entry in the medal totals counts as holding none, so its completion is
    // worked out from zero.
    const int* medals = calculator->LevelsListGainedMedals.find(*cup);
    p = CareerCompletitionCalculator::CompletionOf(medals ? *medals : 0, cup->Levels.size());
  }
  // Nearest, ties to even (2 of 3 medals shows 67).
  if (auto* percents = _percents.get())
    percents->text = engine::text::format("{0}%", static_cast<int>(std::nearbyint(static_cast<double>(p) * 100.0)));
  if (auto* fill = _fill.get()) fill->setFillAmount(p);
}

// Pushes cells further along the list the later they come, with strict limits tested from the top.
// Index 5 of 10 gives 0.5 and becomes 0.7, while 9 of 10 gives 1.2 and is clamped to 1. An index
// of -1 turns negative and is clamped to 0.
float QuickCareerPlay::ScrollTarget(int index, int levels) {
  float a = levels > 0 ? static_cast<float>(index) / static_cast<float>(levels) : 0.0f;
  if (a > 0.8f)
    a += 0.3f;
  else if (a > 0.6f)
    a += 0.25f;
  else if (a > 0.45f)
    a += 0.2f;
  return std::clamp(a, 0.0f, 1.0f);
}

// The scroll comes after the section switch and the track loading, so it is aimed at the list of
// the chosen cup. A missing switcher or level container skips its own step and the rest still
// runs.
void QuickCareerPlay::SendToCup() {
  if (MenuSwitcher* switcher = MenuSwitcher::Instance.get()) switcher->SwitchSection(3);
  if (CareerLevelsContainer* career = CareerLevelsContainer::Instance.get()) career->LoadCareerTracks(_currentCup);
  int index = -1, levels = 0;
  if (const CareerCompletitionCalculator* calculator = loadedCalculator();
      calculator && _currentCup >= 0 && static_cast<std::size_t>(_currentCup) < calculator->GainedMedalsPerLevelInLevelsList.size()) {
    const std::vector<int>& medals = calculator->GainedMedalsPerLevelInLevelsList[static_cast<std::size_t>(_currentCup)].value;
    const auto first = std::find(medals.begin(), medals.end(), 0);
    if (first != medals.end()) index = static_cast<int>(first - medals.begin());
  }
  if (const LevelsList* cup = _llc ? engine::checkedAt(_llc->LevelsLists, static_cast<std::size_t>(_currentCup)) : nullptr)
    levels = static_cast<int>(cup->Levels.size());
  ScrollTo(ScrollTarget(index, levels));
  AnalyticsSender::ButtonPressed(AnalyticsSender::AnalyticsButtonType::play_panel);
}

void QuickCareerPlay::ScrollTo(float target) {
  // On the menu switcher, so that it runs on while the home section is hidden.
  MenuSwitcher* host = MenuSwitcher::Instance.get();
  if (!host || !scrollRect) return;
  host->startRoutine(SmoothScroll(scrollRect, target), "QuickPlayScroll");
}

// The scroll view is held through a pointer that is looked up again after each frame, because the
// view may be gone by then; the routine then ends.
engine::Routine QuickCareerPlay::SmoothScroll(engine::Ptr<engine::ScrollRect> scroll, float target) {
  if (auto* s = scroll.get()) s->setHorizontalNormalizedPosition(0.0f);
  for (;;) {
    engine::ScrollRect* s = scroll.get();
    if (!s) co_return;
    const float position = s->horizontalNormalizedPosition();
    const CommonNewInput* input = CommonNewInput::Instance.get();
    // Easing covers a share of the remaining way, so it would creep toward the target for very
    // long; the 0.01 margin ends it. A touch hands the list over to the player.
    if (position >= target - 0.01f || (input && input->TouchCount() > 0)) co_return;
    // The share is clamped to 1 so that a long frame lands on the target instead of beyond it. At
    // 0.02 seconds a step covers 14 percent of what remains.
    s->setHorizontalNormalizedPosition(position + (target - position) * std::clamp(engine::Time::deltaTime() * 7.0f, 0.0f, 1.0f));
    co_await engine::nextFrame();
  }
}
