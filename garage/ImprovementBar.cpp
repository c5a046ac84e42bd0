/*
 * Shows a stat's rating as a number and as a fill measured against the S letter's maximum. Init
 * reads the limits first and then sets number and fill at once; an animated UpdateBar counts the
 * number up in a routine while the fill tweens on its own clock. Both bar classes share readLimits
 * and tweenFill, but the garage bar writes its number directly and animates the fill alone. The
 * limits must be read before a fill is set, since a maximum of 0 gives an empty bar.
 */
#include "garage/ImprovementBar.h"

#include <string>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/UpgradesContainer.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"
#include "garage/UpgradeSystem.h"

float StatBarFill(int rating, int maxSclassRating) {
  // The casts avoid integer division: 45 of 180 gives 0.25, where ints would give 0.
  return maxSclassRating > 0 ? static_cast<float>(rating) / static_cast<float>(maxSclassRating) : 0.0f;
}

namespace {
// The car letter's limits and the S maximum of the bar's stat.
template <class Bar>
void readLimits(Bar& bar, const UpgradesContainer* uc, const Car& car, ImproveType type) {
  // Without a config the earlier limits stay; they start at 0.
  if (!uc) return;
  bar.maxRating = UpgradeSystem::GetClassUpgradeMaxRestrictions(type, *uc, car);
  bar.minRating = UpgradeSystem::GetClassUpgradeMinRestrictions(type, *uc, car);
  // Measuring against S instead of the car's own letter puts cars of different letters on one
  // scale.
  bar.maxSclassRating = UpgradeSystem::GetClassUpgradeMaxRestrictions(type, *uc, CarRatingLetter::S);
}

void tweenFill(engine::Image& fill, float amount, float duration) {
  engine::ui::fillTo(fill, amount, duration).setEase(engine::Ease::InOutSine).setUnscaled();
}
}  // namespace

void ImprovementBar::Init(Car& car) {
  _car = &car;
  _uc = ConfigContainer::GetConfigFile<UpgradesContainer>();
  _am = getComponent<engine::Animator>();
  const int rating = UpgradeSystem::GetUpgradesRating(_improveType, car);
  readLimits(*this, _uc, car, _improveType);
  UpdateBar(0, rating, false);
}

void ImprovementBar::UpdateBar(int oldRating, int rating, bool animatedFill) {
  if (!animatedFill) {
    if (auto* text = _ratingTxt.get()) text->text = std::to_string(rating);
    if (auto* fill = _fill.get()) fill->setFillAmount(StatBarFill(rating, maxSclassRating));
    return;
  }
  // An inactive bar skips the count-up. Going from 40 to 43 passes 3 points and the start value
  // 40.
  if (isActiveAndEnabled()) startRoutine(StackUpRating(rating - oldRating, oldRating), "StackUpRating");
  if (_am) _am->setTrigger("Upgrade");
  if (auto* fill = _fill.get()) tweenFill(*fill, StatBarFill(rating, maxSclassRating), kFillTime);
}

engine::Routine ImprovementBar::StackUpRating(int stackTimes, int oldRating) {
  int value = oldRating;
  // A gain of zero or less makes no pass and leaves the text alone. A gain of 3 takes 0.6 s of
  // scaled time, a little longer than the fill.
  for (int i = 0; i < stackTimes; ++i) {
    co_await engine::waitSeconds(kCountStep);
    ++value;
    if (auto* text = _ratingTxt.get()) text->text = std::to_string(value);
  }
}

void ImprovementBar::ShowPrirost(int prirost) {
  // A gain of 0, which the button reports without a next step, hides the badge.
  if (auto* badge = _prirostGO.get()) badge->setActive(prirost != 0);
  if (auto* text = _prirostText.get()) text->text = "(+" + std::to_string(prirost) + ")";
}

void VisualImprovementBar::UpdateBar(const Car& car) {
  _car = &car;
  // There is no Init here, so the first call fetches the config and later calls reuse it.
  if (!_uc) _uc = ConfigContainer::GetConfigFile<UpgradesContainer>();
  readLimits(*this, _uc, car, _improveType);
  UpdateBar(UpgradeSystem::GetUpgradesRating(_improveType, car), true);
}

void VisualImprovementBar::UpdateBar(int rating, bool animatedFill) {
  if (auto* text = _ratingTxt.get()) text->text = std::to_string(rating);
  if (auto* fill = _fill.get()) tweenFill(*fill, StatBarFill(rating, maxSclassRating), animatedFill ? kFillTime : 0.0f);
}
