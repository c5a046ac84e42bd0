/*
 * Draws season-pass cells and carries a reward from press to grant. Init picks the widget for the
 * reward's kind, lets ChangeIcon resolve and draw the reward, then settles whether the cell is
 * locked, ready or gathered. A press enters SeasonPassRewardData::GatherReward, which adds the
 * kind's field and grant action and passes them to the base method; that one updates the shared
 * tracker and sends the request. OnReply then checks the reply, grants, stores the states and
 * redraws, in that order.
 */
#include "progression/seasonpass/SeasonPassRewardItem.h"

#include <optional>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/CarIcon.h"
#include "garage/CarPreview.h"
#include "garage/GarageCustomization.h"
#include "progression/quests/ResponseCurrencies.h"
#include "progression/seasonpass/SeasonPassRewardIcon.h"
#include "progression/seasonpass/SeasonPassStatesTracker.h"

namespace {
// Tolerates an empty or expired handle, so a widget without a given decoration can still be drawn.
void setActive(const engine::Ptr<engine::GameObject>& go, bool on) {
  if (auto* o = go.get()) o->setActive(on);
}
}  // namespace

void SeasonPassRewardIcon::Show(bool on) { gameObject().setActive(on); }

void SeasonPassRewardIcon::ShowCar(const Car& car, int position) {
  Show(true);
  if (auto* preview = PreviewButton.get()) {
    // Removing this widget's earlier subscription first keeps one press from opening the preview
    // several times after redraws, and drops the position of a car drawn before.
    preview->onClick().unsubscribeOwner(*this);
    preview->onClick().subscribe(*this, [position] {
      // The preview is looked up at the press, not when the card is drawn, so it may come or go in
      // between; without one the press does nothing.
      if (CarPreview* p = CarPreview::Instance.get()) p->OpenCarPreview(position, CarPreview::Opener::SeasonPass);
    });
  }
  ShowCarCard(car, car.Rating,
              {Icon.get(), Name.get(), Class.get(), Rating.get(), &ClassColors, &RarityMainColors, &RaritySecondaryColors});
}

void SeasonPassRewardIcon::ShowTune(const TuneReward& item) {
  Show(true);
  ShowCardIcon(Icon.get(), *item.icon);
  if (auto* name = Name.get()) name->text = item.name;
  PaintRarity(item.rarity, &RarityMainColors, &RaritySecondaryColors);
}

// --- the cell ------------------------------------------------------------------------------------

void SeasonPassRewardItem::Init(int state, int index, int gainedMedals, int neededMedals, const SeasonPassReward& reward,
                                engine::Ptr<engine::GameObject> mark, std::function<void()> onGather) {
  _state = state;
  _index = index;
  _gainedMedals = gainedMedals;
  _neededMedals = neededMedals;
  _reward = reward;
  _onGather = std::move(onGather);
  // Clears the widget of an earlier Init, so a kind with no entry in Icons ends in the error below
  // and not with the old widget. The first matching entry wins.
  _icon = nullptr;
  for (const RewardTypeIconPair& pair : Icons)
    if (pair.RewardType == reward.RewardType) {
      _icon = pair.Icon;
      break;
    }
  SeasonPassRewardIcon* icon = _icon.get();
  if (!icon) {
    engine::Log::error("SeasonPassRewardItem: no widget for reward type " +
                       std::to_string(static_cast<int>(reward.RewardType)) + " in row " + std::to_string(index));
    // Leaves before UnlockOrLock, so such a cell keeps the state it was given, is not reported as
    // completed and gets no press handler.
    return;
  }
  // The mark must be set before UnlockOrLock, which switches it on for a cell already gathered.
  icon->GatheredMark = mark;
  ChangeIcon();
  UnlockOrLock(state, gainedMedals, neededMedals);
  if (auto* button = icon->GatherButton.get()) {
    button->onClick().unsubscribeOwner(*this);
    // The handler holds a checked handle and reads the index at the press, so it uses the values
    // of the latest Init and does nothing once the cell is gone.
    engine::Ptr<SeasonPassRewardItem> self = this;
    button->onClick().subscribe(*this, [self] {
      if (SeasonPassRewardItem* cell = self.get()) cell->GatherReward(cell->_index, {}, {});
    });
  }
}

// Gathered wins over medals; otherwise the medals decide, whatever was stored. With 25 gained, a
// need of 25 makes the cell ready, while a need of 30 changes neither state nor drawing.
void SeasonPassRewardItem::UnlockOrLock(int state, int gainedMedals, int neededMedals) {
  SeasonPassRewardIcon* icon = _icon.get();
  if (state == 2) {
    if (icon) setActive(icon->GatheredMark, true);
    RewardUnlocked();
    if (icon)
      if (auto* preview = icon->PreviewButton.get()) preview->gameObject().setActive(true);
  } else if (gainedMedals >= neededMedals) {
    _state = 1;
    // Reported for the row as a whole, without saying which cell. It keeps the tracker's text in
    // step with the medals, so the next request also carries rows completed since the last save.
    SeasonPassStatesTracker::SetRewardCompleted(_index);
    if (icon) {
      setActive(icon->CanGatherGO, true);
      if (auto* preview = icon->PreviewButton.get()) preview->gameObject().setActive(false);
    }
  }
}

void SeasonPassRewardItem::GatherReward(int index, ServerFields fields, ReplyAction replyAction) {
  // State and tracker change before the text is built, so the request already describes this cell
  // as gathered. The saved text is not touched until a reply is accepted.
  _state = 2;
  SeasonPassStatesTracker::SetRewardItemGathered(index, _isPremium ? 1 : 0);
  fields["states"] = SeasonPassStatesTracker::GetStatesStr();
  ServerScript* client = ServerScript::Instance.get();
  if (!client) {
    engine::Log::error("SeasonPassRewardItem: no server client; the cell stays ready");
    return;
  }
  engine::Ptr<SeasonPassRewardItem> self = this;
  // The action and the callback are captured by value and the cell only through a handle, so a
  // reply can still grant after the cell is destroyed.
  client->Request(kRequestGather, std::move(fields),
                  ServerCallback([self, grant = std::move(replyAction), onGather = _onGather](const std::string& reply) {
                    OnReply(self, reply, grant, onGather);
                  }));
}

// The order matters: checks come first, then the grant, which may throw to refuse, and only then
// are the states saved. An exception at any step skips the rest, so the cell is not saved or drawn
// as gathered without its grant.
void SeasonPassRewardItem::OnReply(engine::Ptr<SeasonPassRewardItem> self, const std::string& reply,
                                   const ReplyAction& grant, const std::function<void()>& onGather) {
  try {
    const std::optional<engine::Json> json = engine::parseJson(reply, "season pass reply");
    if (!json || !json->is_object()) throw engine::GameError("the reply is no JSON object");
    // Without the states the server took nothing: no grant.
    auto states = json->find("states");
    if (states == json->end()) throw engine::GameError("no \"states\"");
    if (!states->is_string()) throw engine::GameError("\"states\" is no text: " + engine::jsonAsText(*states));
    const std::string stored = states->get<std::string>();
    if (grant) grant(*json);
    // Runs before the text is saved and the cell redrawn, so a listener must go by the cells'
    // _state, which is already 2, and not by the store.
    if (onGather) onGather();
    engine::KeyValueStore::global().setString(SeasonPassStatesTracker::kStatesKey, stored);
    if (SeasonPassRewardItem* cell = self.get())
      if (SeasonPassRewardIcon* icon = cell->_icon.get()) {
        setActive(icon->CanGatherGO, false);
        setActive(icon->GatheredMark, true);
      }
  } catch (const std::exception& e) {
    engine::Log::error(std::string(kFailedGrant) + "\r\n                    Response: " + reply +
                       "\r\n                    Exception: " + e.what());
  }
}

// --- the kinds -----------------------------------------------------------------------------------

const char* SeasonPassRewardData::CurrencyField(RewardType type) {
  // GatherReward uses the null result to tell currencies from cars and items, so a new currency
  // kind needs its entry here.
  switch (type) {
    case RewardType::Bucks: return "bucks";
    case RewardType::Gold: return "gold";
    case RewardType::Nuts: return "nuts";
    case RewardType::Nitro: return "nitro";
    case RewardType::Rewind: return "rewind";
    default: return nullptr;
  }
}

void SeasonPassRewardData::ChangeIcon() {
  SeasonPassRewardIcon* icon = _icon.get();
  if (!icon) return;
  // Everything resolved from an earlier reward is cleared first, because GatherReward takes a null
  // car or an empty tune ID to mean there is nothing to gather.
  _car = nullptr;
  _carIndex = -1;
  _tuneID.clear();
  _currencyAmount = 0;
  switch (_reward.RewardType) {
    case RewardType::Car: {
      const auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
      int position = 0;
      // Info is a position in the car list, not an ID. A missing container or unreadable number
      // gives null, like a failed lookup, and the one check below covers them.
      _car = cars && engine::text::tryParse(_reward.Info, position) ? engine::checkedAt(cars->Cars, position) : nullptr;
      if (!_car) {
        engine::Log::error("SeasonPassRewardData: the reward \"" + _reward.Info + "\" names no car; the cell grants nothing");
        return;
      }
      _carIndex = position;
      icon->ShowCar(*_car, position);
      return;
    }
    case RewardType::Wheels:
    case RewardType::Sign:
    case RewardType::Paint: {
      const std::optional<TuneReward> item = FindTuneReward(_reward.RewardType, _reward.Info);
      if (!item) {
        engine::Log::error("SeasonPassRewardData: the reward \"" + _reward.Info + "\" names no item; the cell grants nothing");
        return;
      }
      // The ID can differ from the configured text: in the tests paint "1_1" resolves to "1_2", as
      // the car's second paint is third in the common list.
      _tuneID = item->tuneID;
      icon->ShowTune(*item);
      return;
    }
    default: {
      icon->Show(true);
      if (auto* amount = icon->Amount.get()) amount->text = _reward.Info;
      if (!engine::text::tryParse(_reward.Info, _currencyAmount)) {
        // The label still shows the raw text, but the amount is forced to 0, and that is what a
        // press would then send.
        _currencyAmount = 0;
        engine::Log::error("SeasonPassRewardData: the amount \"" + _reward.Info + "\" is no whole number");
      }
      return;
    }
  }
}

// Replaces the incoming action with the one for the reward's kind. Where a car or item could not
// be resolved it returns before the base call, so the cell's state and the tracker stay as they
// were and nothing is sent.
void SeasonPassRewardData::GatherReward(int index, ServerFields fields, ReplyAction replyAction) {
  const RewardType type = _reward.RewardType;
  if (const char* field = CurrencyField(type)) {
    fields[field] = std::to_string(_currencyAmount);
    // The request names the amount, but the reply carries new totals: 5 gold and a reward of 20
    // come back as 25. The totals are read before anything is applied, so a failed read refuses
    // the whole reply.
    replyAction = [](const engine::Json& reply) {
      const ResponseCurrencies totals = ServerTotals::Read(reply);
      if (ServerTotals::AllZero(totals)) return;
      engine::Log::info("Giving currencies from season pass reward");
      ServerTotals::Apply(totals);
    };
  } else if (type == RewardType::Car) {
    if (!_car) {
      engine::Log::error("SeasonPassRewardData: row " + std::to_string(index) + " names no car to gather");
      return;
    }
    // Copied out so that the action needs neither the cell nor the car when the reply arrives.
    const int id = _car->ID;
    fields["car"] = std::to_string(id);
    replyAction = [id](const engine::Json&) {
      engine::Log::info(engine::text::format("Giving car {0} from season pass reward", id));
      PlayerInventory::BuyCar(id);
    };
  } else if (type == RewardType::Wheels || type == RewardType::Sign || type == RewardType::Paint) {
    if (_tuneID.empty()) {
      engine::Log::error("SeasonPassRewardData: row " + std::to_string(index) + " names no item to gather");
      return;
    }
    const std::string tune = _tuneID;
    fields["tune"] = tune;
    replyAction = [tune](const engine::Json&) {
      engine::Log::info("Giving tune " + tune + " from season pass reward");
      PlayerInventory::BuyTune(tune, false);
      // The garage may not exist at that moment; the purchase is already recorded, and this only
      // refreshes an icon that is on show.
      if (GarageCustomization* garage = GarageCustomization::Instance.get())
        if (CustomizationIcon* icon = garage->GetCustomizationIcon(tune)) garage->UnlockIconIfFreeOrBought(*icon);
    };
  }
  SeasonPassRewardItem::GatherReward(index, std::move(fields), std::move(replyAction));
}
