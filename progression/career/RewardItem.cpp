/*
 * Sets up one milestone cell and hands out its reward. `Init` stores the reward and calls the
 * virtual `ChangeIcon`, where each kind of cell paints itself and works out what it will grant;
 * lock state, fill and the button follow. A press reaches the virtual `GatherReward`, whose
 * overrides call the base first to mark the milestone as opened and then grant what `ChangeIcon`
 * left in the fields. Gathering therefore relies on `Init` having run.
 */
#include "progression/career/RewardItem.h"

#include <optional>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/CarIcon.h"
#include "garage/CarPreview.h"

namespace {
// Skips an empty pointer, so a cell may lack some of its parts.
void setActive(const engine::Ptr<engine::GameObject>& go, bool on) {
  if (auto* o = go.get()) o->setActive(on);
}
}  // namespace

void RewardLinks::ShowCanGather(bool on) {
  setActive(CanGatherGO, on);
  if (auto* button = GatherButton.get()) button->setInteractable(on);
}

// An empty result keeps bad text apart from a real 0. The currency cell turns it into an amount of
// 0, and the car cell takes it as no car.
std::optional<int> RewardItem::InfoNumber() const {
  int value = 0;
  if (engine::text::tryParse(_reward.Info, value)) return value;
  engine::Log::error("RewardItem: the reward's Info \"" + _reward.Info + "\" is no whole number; the cell grants nothing");
  return std::nullopt;
}

// The order matters. `ChangeIcon` reads `_reward`, and in the currency cell it replaces the links
// found here with those of the look it shows. It must run before the lock state is set and the
// button subscribed, or both would go to the wrong look.
void RewardItem::Init(int index, const RewardMedalsPair& reward, int gainedMedals, int prevNeededMedals, int listID) {
  _reward = reward;
  _rewardLinks = gameObject().getComponentInChildren<RewardLinks>();
  if (auto* text = _neededMedalsText.get()) text->text = std::to_string(reward.NeededMedals);
  ChangeIcon();
  UnlockOrLock(index, listID, gainedMedals, reward.NeededMedals);
  SetFill(reward.NeededMedals, gainedMedals, prevNeededMedals);
  if (RewardLinks* links = _rewardLinks.get())
    if (auto* button = links->GatherButton.get()) {
      // The handler goes through a checked pointer, so a press after the cell is gone does
      // nothing. The index and list ID are copied, as the arguments do not outlive this call.
      engine::Ptr<RewardItem> self = this;
      button->onClick().subscribe(*this, [self, index, listID] {
        if (RewardItem* item = self.get()) item->GatherReward(index, listID);
      });
    }
}

// Both marks are switched off first and at most one comes back on. The opened check comes before
// the medal check, so a gathered milestone is not offered again however many medals are held.
void RewardItem::UnlockOrLock(int index, int listID, int gainedMedals, int neededMedals) {
  RewardLinks* links = _rewardLinks.get();
  if (links) {
    links->ShowCanGather(false);
    setActive(links->GatheredMark, false);
  }
  if (PlayerInventory::IsRewardOpened(listID, index)) {
    if (links) setActive(links->GatheredMark, true);
    RewardUnlocked();
  } else if (gainedMedals >= neededMedals && links) {
    links->ShowCanGather(true);
  }
}

// Progress is measured from the milestone before: with 5 there, 10 needed and 8 held, the fill is
// 3 of 5, or 0.6. Holding no more than the earlier milestone shows empty. Testing for a reached
// milestone first keeps the divisor above zero.
void RewardItem::SetFill(int neededMedals, int gainedMedals, int prevNeededMedals) {
  float fill = 0.0f;
  if (gainedMedals >= neededMedals)
    fill = 1.0f;
  else if (gainedMedals > prevNeededMedals)  // then neededMedals > prevNeededMedals too
    fill = static_cast<float>(gainedMedals - prevNeededMedals) / static_cast<float>(neededMedals - prevNeededMedals);
  if (auto* image = _fill.get()) image->setFillAmount(fill);
}

// The inventory keeps the mark under the cup's list ID and the milestone index, the same pair
// `UnlockOrLock` asks for when the cell is set up again.
void RewardItem::GatherReward(int index, int listID) {
  if (RewardLinks* links = _rewardLinks.get()) {
    links->ShowCanGather(false);
    setActive(links->GatheredMark, true);
  }
  PlayerInventory::SetRewardOpened(listID, index);
}

void RewardCurrency::ChangeIcon() {
  engine::Transform* holder = gameObject().transform().child(0);
  if (!holder) {
    engine::Log::error("RewardCurrency: the cell has no child holding the currency looks");
    return;
  }
  // The holder's children must stand in this order: bucks, gold, then the look used for other
  // types. One stays active and the rest are hidden.
  const int shown = _reward.RewardType == RewardType::Bucks ? 0 : _reward.RewardType == RewardType::Gold ? 1 : 2;
  for (int i = 0; i < holder->childCount(); ++i) holder->child(i)->gameObject().setActive(i == shown);
  if (engine::Transform* look = holder->child(shown)) {
    // Each look carries its own links, so the gather button and the marks must be those of the
    // visible one.
    _rewardLinks = look->gameObject().getComponent<RewardLinks>();
    if (RewardLinks* links = _rewardLinks.get())
      if (auto* amount = links->Amount.get()) amount->text = _reward.Info;
  }
  _amount = InfoNumber().value_or(0);
}

void RewardCurrency::GatherReward(int index, int listID) {
  RewardItem::GatherReward(index, listID);
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  if (!wallet) {
    engine::Log::error("RewardCurrency: no wallet to credit " + std::to_string(_amount));
    return;
  }
  switch (_reward.RewardType) {
    case RewardType::Bucks: wallet->GiveCurrency(Currency::Bucks, _amount); break;
    case RewardType::Nuts: wallet->GiveCurrency(Currency::Nuts, _amount); break;
    case RewardType::Gold: {
      // Credited before the profile is sent, because the server receives the resulting gold
      // balance and not the amount gained.
      wallet->GiveCurrency(Currency::Gold, _amount);
      // A copy for the reply handler, which then does not depend on the cell still existing.
      const int amount = _amount;
      ServerPrefs::SendProfile(
          ServerFields{{"money3", std::to_string(wallet->GetGold())},
                       {"reason", ServerPrefs::ToString(ServerPrefs::GoldSendingReason::revard)}},
          [amount](const std::string& reply) {
            engine::Log::info(engine::text::format("Sending gold {0} from reward to server.\r\n                Response: {1}",
                                                   amount, reply));
          });
      break;
    }
    default: break;
  }
}

// For a car, `Info` is a position in the car list and not the car's ID; the ID is taken from the
// entry found there when the car is granted. Text that is no number is already logged by
// `InfoNumber`, so just a position without a car is logged here. In both cases `_car` stays null
// and gathering grants no car.
void RewardCar::ChangeIcon() {
  const auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  const std::optional<int> position = InfoNumber();
  _car = cars && position ? engine::checkedAt(cars->Cars, *position) : nullptr;
  if (!_car) {
    if (position) engine::Log::error("RewardCar: no car at position " + _reward.Info + " of the car list");
    return;
  }
  _carIndex = *position;
  if (auto* button = _previewButton.get()) {
    const int carIndex = _carIndex;
    button->onClick().subscribe(*this, [carIndex] {
      if (CarPreview* preview = CarPreview::Instance.get()) preview->OpenCarPreview(carIndex, CarPreview::Opener::RewardIcon);
    });
  }
  ShowCarCard(*_car, _car->Rating,
              {_icon.get(), _name.get(), _class.get(), _rating.get(), &_classColors, &_rarityMainColors, &_raritySecondaryColors});
}

void RewardCar::GatherReward(int index, int listID) {
  RewardItem::GatherReward(index, listID);
  if (_car) PlayerInventory::BuyCar(_car->ID);
}

void RewardTune::ChangeIcon() {
  // Emptied before the lookup, so that a failed one cannot leave the item of an earlier `Init` to
  // be granted.
  _tuneName.clear();
  const std::optional<TuneReward> item = FindTuneReward(_reward.RewardType, _reward.Info);
  if (!item) {
    engine::Log::error("RewardTune: the reward \"" + _reward.Info + "\" names no item; the cell grants nothing");
    return;
  }
  _tuneName = item->tuneID;
  ShowCardIcon(_icon.get(), *item->icon);
  if (auto* text = _name.get()) text->text = item->name;
  PaintRarity(item->rarity, &_rarityMainColors, &_raritySecondaryColors);
}

void RewardTune::GatherReward(int index, int listID) {
  RewardItem::GatherReward(index, listID);
  // The name is empty when the lookup found no item, and then nothing is bought.
  if (!_tuneName.empty()) PlayerInventory::BuyTune(_tuneName, false);
}
