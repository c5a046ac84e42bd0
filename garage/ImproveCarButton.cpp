/*
 * Sells the next upgrade step of one car stat and keeps the button, price, gain and step texts in
 * line with the car. Init stores the car and the configs and ends in CheckAvaliable, which picks
 * the enabled or the disabled look; that choice also fills prices and prirost. A click runs
 * Improve: wallet check, save through UpgradeSystem with those same prices, bar update, then
 * CheckAvaliable again, so that the next step's figures replace the spent ones. Init has to run
 * before a click can buy, since without a car Improve returns at once.
 */
#include "garage/ImproveCarButton.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/SoundsContainer.h"
#include "core/config/UpgradesContainer.h"
#include "core/profile/PlayerWallet.h"
#include "core/ui/MessagePanel.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/UpgradeSystem.h"
#include "progression/quests/QuestProgressTracker.h"
#include "progression/shop/StaticShopPageOpener.h"

namespace {
// A curve's price truncated toward zero, kept inside int.
int truncatedPrice(float value) {
  // Casting NaN or infinity to int is undefined, so such a curve value becomes a price of 0.
  if (!std::isfinite(value)) return 0;
  // A double holds any int exactly, while a float would round the int maximum up and blur the
  // comparisons below. 199.9 becomes 199 and -0.5 becomes 0.
  const double t = std::trunc(static_cast<double>(value));
  if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(t);
}
void setText(const engine::Ptr<engine::Text>& t, std::string value) {
  if (auto* text = t.get()) text->text = std::move(value);
}
}  // namespace

void ImproveCarButton::awake() {
  if (auto* btn = _btn.get()) btn->onClick().subscribe(*this, [this] { Improve(); });
}

void ImproveCarButton::Init(Car& car) {
  _car = &car;
  _uc = ConfigContainer::GetConfigFile<UpgradesContainer>();
  _sc = ConfigContainer::GetConfigFile<SoundsContainer>();
  // Without the upgrade config the limit is -1, which CheckAvaliable reads as nothing for sale.
  maxRating = _uc ? UpgradeSystem::GetClassUpgradeMaxRestrictions(_improveType, *_uc, car) : -1;
  CheckAvaliable();
}

// Read straight from the car with no copy held here, so a step changed on the car shows up at the
// next call.
int ImproveCarButton::CurrentStep() const {
  if (!_car) return 0;
  switch (_improveType) {
    case ImproveType::Speed: return _car->CurrMaxSpeedStep;
    case ImproveType::Control: return _car->CurrControlStep;
    case ImproveType::Acceleration: return _car->CurrAccelerationStep;
    case ImproveType::None: break;
  }
  return 0;
}

int ImproveCarButton::GetCurrentRating() const { return _car ? UpgradeSystem::GetUpgradesRating(_improveType, *_car) : 0; }

int ImproveCarButton::GetNewStep() const { return CurrentStep() + 1; }

bool ImproveCarButton::HasNextStep() const {
  // The speed list speaks for the whole car here: if it is empty, no stat has a next step, even
  // one whose own list is filled.
  if (!_car || _car->MaxSpeedSteps.empty()) return false;
  const auto* steps = UpgradeSystem::StepsOf(*_car, _improveType);
  // Five steps have the indices 0 to 4: from step 3 the new step 4 is still inside, from step 4
  // the new step 5 is not.
  return steps && GetNewStep() < static_cast<int>(steps->size());
}

void ImproveCarButton::CheckAvaliable() {
  // No money is asked for a step the stat's list does not have.
  if (_car && maxRating != -1 && GetCurrentRating() < maxRating && HasNextStep())
    EnableButton();
  else
    DisableButton();
  // Comes after the branch because both outcomes set prirost; called earlier, the page would get
  // the gain of the previous state.
  if (UpgradeSystem* page = UpgradeSystem::Instance.get()) page->ShowPrirostBar(_improveType, prirost);
}

void ImproveCarButton::EnableButton() {
  if (auto* btn = _btn.get()) btn->gameObject().setActive(true);
  if (auto* label = _maxLabel.get()) label->setActive(false);
  // Kept in the member because Improve passes these same figures to the wallet check and the save,
  // so the labels and the purchase agree.
  prices = GetPrices();
  setText(_bucksPrice, std::to_string(prices[0]));
  setText(_nutsPrice, std::to_string(prices[1]));
  prirost = GetPrirost();
  setText(_prirostText, engine::text::format("+{0}", prirost));
  const auto steps = GetCurAndMaxSteps();
  setText(_stepsText, engine::text::format("{0}/{1}", steps[0], steps[1]));
}

void ImproveCarButton::DisableButton() {
  if (auto* btn = _btn.get()) btn->gameObject().setActive(false);
  if (auto* label = _maxLabel.get()) label->setActive(true);
  prices = {0, 0};
  prirost = 0;
  setText(_prirostText, "");
  // The step text stays filled here too: with five steps and the letter's limit reached at step 2
  // it reads 2/4.
  const auto steps = GetCurAndMaxSteps();
  setText(_stepsText, engine::text::format("{0}/{1}", steps[0], steps[1]));
}

std::array<int, 2> ImproveCarButton::GetCurAndMaxSteps() const {
  const auto* steps = _car ? UpgradeSystem::StepsOf(*_car, _improveType) : nullptr;
  if (!steps) return {0, 0};
  return {CurrentStep(), static_cast<int>(steps->size()) - 1};
}

std::array<int, 2> ImproveCarButton::GetPrices() const {
  const UpgradesContainer::ImprovementPrices* curves = _uc ? _uc->GetPrices(_improveType) : nullptr;
  if (!curves || !_car) return {0, 0};
  // The curves take the present rating as input, not the step number, so two cars on the same step
  // can have different prices.
  const float rating = static_cast<float>(GetCurrentRating());
  return {truncatedPrice(curves->BucksPrices.evaluate(rating)), truncatedPrice(curves->NutsPrices.evaluate(rating))};
}

int ImproveCarButton::GetPrirost() const {
  if (_improveType == ImproveType::None) return -1;
  if (!HasNextStep()) return 0;
  const auto& steps = *UpgradeSystem::StepsOf(*_car, _improveType);
  // HasNextStep has already ruled out a null list and an index past its end. With a next Rating of
  // 64 and a present one of 58 the gain is 6.
  return steps[static_cast<std::size_t>(GetNewStep())].Rating - GetCurrentRating();
}

void ImproveCarButton::Improve() {
  // The wallet check alone would not stop a call at the last step, because DisableButton leaves
  // the prices at {0, 0}.
  if (!_car || !HasNextStep()) return;
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  UpgradeSystem* page = UpgradeSystem::Instance.get();
  const bool enough = wallet && wallet->IsEnoughMoney(Currency::Bucks, prices[0]) &&
                      wallet->IsEnoughMoney(Currency::Nuts, prices[1]);
  if (enough && page) {
    // Taken before the save, since the bar needs the rating from both sides of it to count up.
    const int old = GetCurrentRating();
    // Sound and quest progress follow only a save that succeeded, and the return keeps the shop
    // message from opening.
    if (page->SaveCarUpgrades(_improveType, GetNewStep(), prices)) {
      page->UpdateBar(_improveType, old, GetCurrentRating());
      // Without this the prices of the step just bought would stay and be used for the next click.
      CheckAvaliable();
      if (auto* source = _upgradeSoundSource.get(); source && _sc)
        if (const AudioClipRef* ref = _sc->RandomClip("Upgrades"))
          source->playOneShot(std::dynamic_pointer_cast<engine::AudioClip>(engine::AssetTable::resolve(ref->path, ref->guid)));
      QuestProgressTracker::RecordAction(QuestAction::upgrade_car);
      return;
    }
  }
  // Whichever currency is short, the shop opens on the Nuts page.
  if (MessagePanel* panel = MessagePanel::Instance.get()) {
    panel->Open(MessagePanel::MessageType::NotEnoughtCurrenciesForUpgrade, "continue");
    panel->AddListenerToButton([] { StaticShopPageOpener::Open(4); });
  }
}
