/*
 * Runs the end of a run: locks the car, waits, then shows the table of runs, medals, reward cards
 * and the ways onward. Entry is the main path and its order matters, since each step reads what an
 * earlier one stored: the current record, the place, the gained medals. The track bus says where
 * the run came from, which picks the opponents, the rewards and the next track. Next-track setup
 * only stores a level, and the button handlers write it to the bus and load. Restart undoes the
 * display so the same screen can serve the next run.
 */
#include "race/screens/FinishScreen.h"

#include <algorithm>
#include <memory>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/RewardsContainer.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "core/server/ServerScript.h"
#include "core/services/AdsCaller.h"
#include "core/services/AnalyticsSender.h"
#include "core/services/Sharing.h"
#include "core/startup/LoadingScreen.h"
#include "editor/game/ExampleGame_Editor.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "editor/sharing/SharedTracksContainer.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Unicode.h"
#include "garage/CarFinder.h"
#include "garage/CarRuntimeUploader.h"
#include "progression/Tutorial.h"
#include "progression/audio/LowpassController.h"
#include "progression/career/NamesRetriever.h"
#include "progression/fuel/FuelWriter.h"
#include "progression/quests/QuestProgressTracker.h"
#include "race/records/MedalCalculator.h"
#include "race/records/PlayerPath.h"
#include "race/records/RunResultsWriter.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/EntryRolesChanger.h"
#include "race/screens/FinishRewardItem.h"
#include "race/screens/ResultRows.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

// Both flags are static and outlive the screen, so onDestroy has to clear them before the next
// scene reads them.
bool FinishScreen::TrackFinished = false;
bool FinishScreen::ShowingScreen = false;
engine::Ptr<FinishScreen> FinishScreen::Instance;

namespace {
constexpr std::array<Currency, 3> kCurrencies{Currency::Gold, Currency::Bucks, Currency::Nuts};

// References that are unset or whose object is gone are skipped, so callers can switch optional
// parts without checking.
void setActive(const engine::Ptr<engine::GameObject>& go, bool on) {
  if (engine::GameObject* o = go.get()) o->setActive(on);
}
// For component handles; a handle to a GameObject matches the plain overload above, which wins
// over a template.
template <class C>
void setActive(const engine::Ptr<C>& c, bool on) {
  if (C* o = c.get()) o->gameObject().setActive(on);
}

// Locks or frees the car and the camera brain together. Entry and Restart call it as a pair, so a
// new attempt gets both back.
void setCarInput(bool on) {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  if (!setup) return;
  if (auto* svc = setup->GetSVC()) svc->CanDrive = on;
  if (auto* brain = setup->GetBrain()) brain->setEnabled(on);
}

// Text that does not parse counts as 0, so the first amount added to an empty counter becomes its
// value.
int counterValue(const engine::Text* text) {
  int value = 0;
  if (text && !engine::text::tryParse(text->text, value)) value = 0;
  return value;
}

TrackType runTrackType() { return TrackDataBus::Instance().Data.CustomData.TrackType; }
}  // namespace

void FinishScreen::awake() {
  Instance = this;
  // Runs started from the editor earn no medals, so their medal block is hidden from the start.
  if (TrackDataBus::Instance().Data.TrackMenuCaller == MenuCaller::Editor) setActive(_medalsParent, false);
}

void FinishScreen::onDisable() { ShowingScreen = false; }

void FinishScreen::onDestroy() {
  // If another screen has already registered itself, its handle stays.
  if (Instance.raw() == this) Instance.reset();
  TrackFinished = false;
  ShowingScreen = false;
}

engine::Routine FinishScreen::ShowScreen(std::function<void()> restartFunc, float curResults) {
  return Entry(this, std::move(restartFunc), curResults);
}

// Runs on the caller's component, so it reaches its own screen through a handle that empties with it.
engine::Routine FinishScreen::Entry(engine::Ptr<FinishScreen> self, std::function<void()> restartFunc, float curResults) {
  if (auto* blur = self ? self->_blur.get() : nullptr) blur->setEnabled(true);
  if (self) self->_curResults = curResults;
  // Done before the wait, so the car cannot be driven on while the results are pending.
  setCarInput(false);
  LowpassController::Instance().SwitchMasterSound(false, kMuffleSeconds);
  // The run can be restarted or the scene left during this wait, so the lines above may only do
  // what holds even if the screen never opens.
  co_await engine::waitSeconds(kWaitBeforeResults);
  if (!self) co_return;
  // Until the tutorial is marked finished, the end of a run closes it and goes straight to the
  // menu without an ad. No results are shown or saved, and ShowingScreen stays false.
  if (engine::KeyValueStore::global().getInt(Tutorial::kFinishedKey, 0) == 0) {
    if (Tutorial* tutorial = Tutorial::Instance.get()) tutorial->FinishTutorial(true);
    self->MenuNoInter();
    co_return;
  }
  const TrackData& run = TrackDataBus::Instance().Data;
  if (run.TrackLoaderCaller == TrackLoaderCaller::CustomTracks) RateSharedTrack::Show();
  ShowingScreen = true;
  QuestProgressTracker::RecordAction(QuestAction::race_tracks);
  self->SwitchUI(false);
  self->ShowLevelNames();
  // Must precede BuildRows, which copies CurrentRun into the table; the car is written first for
  // the same reason.
  SaveLoadSystem::CurrentRun.Record = curResults;
  RunResultsWriter::WriteCar(SaveLoadSystem::CurrentRun, run.CarBus.CarPrefab);
  self->BuildRows();
  // These steps compare this run with the stored best, so they have to come before
  // SaveLoadSystem::Save may replace it. ShowMedals also decides which buttons
  // InitOpenRewardsButton offers, and ShowResultAndPlace needs the place found by BuildRows.
  self->ShowMedals();
  self->InitOpenRewardsButton();
  self->ShowResultAndPlace();
  if (run.TrackMenuCaller == MenuCaller::Editor) setActive(self->_shareDuelBtn, false);
  self->_restartFunc = std::move(restartFunc);
  int won = 0;
  // Counts the flags equal to 1: medals newly won in the career, opponents beaten in a daily race.
  // It stays 0 when ShowMedals left the optional empty.
  if (self->_gainedMedals) won = static_cast<int>(std::count(self->_gainedMedals->begin(), self->_gainedMedals->end(), 1));
  AnalyticsSender::TrackFinished(won);
  // Keeps the better of the stored best and this run, writes its file and sends a better run.
  SaveLoadSystem::Save();
}

// The argument speaks of the race interface: true brings the sibling graphics back and hides the
// finish screen's parts, false does the reverse.
void FinishScreen::SwitchUI(bool show) {
  engine::Transform* parent = transform().parent();
  if (parent) {
    for (engine::Transform* child : parent->children()) {
      // The screen sits under the same parent and must not switch off its own graphics.
      if (&child->gameObject() == &gameObject()) continue;
      // Only the graphics are disabled, not their objects, so the objects keep their own active
      // state for the restart.
      for (auto* graphic : child->gameObject().getComponentsInChildren<engine::Graphic>(true)) graphic->setEnabled(show);
    }
  }
  for (auto& part : _finishScreenParts) setActive(part, !show);
}

void FinishScreen::ShowLevelNames() {
  // Index 0 holds the track's name, index 1 the list's.
  const auto names = NamesRetriever::GetTrack_TListNames();
  if (engine::Text* list = _levelListName.get()) list->text = engine::ui::toUpper(names[1]);
  if (engine::Text* track = _levelName.get()) track->text = names[0];
}

// Puts the best run first: the lowest time for a race, the highest score for drift, so 880 and
// 1000 become 1000, 880. Equal records keep their input order in a race, but the reversal flips
// them for drift, so a current run added last comes after its equal in one and before it in the
// other.
std::vector<TrackSaveRun> FinishScreen::SortedRows(std::vector<TrackSaveRun> runs, TrackType type) {
  std::stable_sort(runs.begin(), runs.end(), [](const TrackSaveRun& a, const TrackSaveRun& b) { return a.Record < b.Record; });
  if (type == TrackType::Drift) std::reverse(runs.begin(), runs.end());
  return runs;
}

// Chooses the runs by the source of the track, sorts them, notes the current run's place and makes
// one row for each. CurrentRun is always added last, which settles its position among equal
// records.
void FinishScreen::BuildRows() {
  const TrackData& bus = TrackDataBus::Instance().Data;
  std::vector<TrackSaveRun> runs;
  bool named = true;  // rows of other players show their names; the career and editor list shows none
  switch (bus.TrackLoaderCaller) {
    // Downloaded players come first as opponents; the medal runs stand in when there are none.
    case TrackLoaderCaller::Daily:
      if (SaveLoadSystem::LoadedPlayers)
        runs = *SaveLoadSystem::LoadedPlayers;
      else if (SaveLoadSystem::MedalsRequirments)
        runs.assign(SaveLoadSystem::MedalsRequirments->begin(), SaveLoadSystem::MedalsRequirments->end());
      runs.push_back(SaveLoadSystem::CurrentRun);
      break;
    case TrackLoaderCaller::CustomTracks:
      if (SaveLoadSystem::LoadedPlayers) runs = *SaveLoadSystem::LoadedPlayers;
      runs.push_back(SaveLoadSystem::CurrentRun);
      break;
    default:
      named = false;
      // Added in reverse; after sorting, this matters only between equal records.
      if (SaveLoadSystem::MedalsRequirments)
        runs.assign(SaveLoadSystem::MedalsRequirments->rbegin(), SaveLoadSystem::MedalsRequirments->rend());
      if (SaveLoadSystem::SavedRun) runs.push_back(*SaveLoadSystem::SavedRun);
      runs.push_back(SaveLoadSystem::CurrentRun);
      // A record of 0 stands for no result and would otherwise lead a race table. This can also
      // remove the current run, which then has no place.
      std::erase_if(runs, [](const TrackSaveRun& r) { return r.Record == 0; });
      break;
  }
  runs = SortedRows(std::move(runs), bus.CustomData.TrackType);
  // 0 means no place and makes PlaceText return an empty string.
  _currentRidePlace = 0;
  engine::GameObject* container = _itemsContainer.get();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const TrackSaveRun& run = runs[i];
    // The place is the current run's row: a name match could pick a downloaded run of the same nickname.
    if (run.EntryRole == EntryRole::Current) _currentRidePlace = static_cast<int>(i) + 1;
    engine::GameObject* row =
        _finishItemPrefab.empty() ? nullptr : engine::Templates::instantiate(_finishItemPrefab, container ? &container->transform() : nullptr);
    PlayerFinishItem* item = row ? row->getComponent<PlayerFinishItem>() : nullptr;
    // A missing template drops only the row; the place was already noted above.
    if (!item) continue;
    EntryRolesChanger::ApplyEntryRole(*item, run.EntryRole, static_cast<int>(i), named ? run.Name : std::string());
    // The front run is the best one and serves as reference, so its own row has no difference and
    // hides its badge.
    EntryRolesChanger::ApplyEntryData(*item, run, runs.front(), true);
  }
}

// Counts the medals that the stored best of a level is worth, and gives 0 if the file, the medal
// runs or the stored run is missing. NextTrack subtracts this from the cup's count: with 5 counted
// and 2 held on the next level the bus goes to 3, and that level's finish adds its medals again.
int FinishScreen::HeldMedals(const LocalLevel& level) {
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  const auto files = levels ? levels->GetTrackFiles(level.TrackID) : std::array<const TextRef*, 2>{};
  // Entry 0 is the track file, entry 1 the file of its medal runs.
  if (!files[1]) return 0;
  const std::string address = PlayerPath::SAPath() + "/" + files[1]->name() + ".json";
  engine::FileResult file = engine::FileRequest::get(address);
  if (!file.ok) {
    engine::Log::warning("FinishScreen: the medal runs of track " + std::to_string(level.TrackID) + " do not read: " + file.error);
    return 0;
  }
  auto medals = SaveLoadSystem::ReadMedalsText(file.text(), address);
  auto best = SaveLoadSystem::GetTrackSavedRunByLevelName(std::to_string(level.TrackID));
  if (!medals || !best) return 0;
  return MedalCalculator::GainedMedalAmount(*medals, best->Record, level.TrackType);
}

void FinishScreen::ShowMedals() {
  // An empty optional means that this run could win nothing, which differs from a list of zeros
  // only in how it arose; the reward button treats both as no win.
  _gainedMedals.reset();
  medalsInThisRun = 0;
  TrackData& bus = TrackDataBus::Instance().Data;
  // Only runs started from the career menu earn medals or cards.
  if (bus.TrackMenuCaller != MenuCaller::Carrier) return;
  const TrackType type = bus.CustomData.TrackType;
  switch (bus.TrackLoaderCaller) {
    case TrackLoaderCaller::Menu: {
      const auto medalRuns = SaveLoadSystem::MedalsRequirments.value_or(SaveLoadSystem::InitMedalsRequirments());
      // Held comes from the best before this run, now from this run alone. With held 1 and now 3
      // the first medal is simply lit, the other two are lit as new, and the flags become {0, 1,
      // 1}.
      const int held = SaveLoadSystem::SavedRun ? MedalCalculator::GainedMedalAmount(medalRuns, SaveLoadSystem::SavedRun->Record, type) : 0;
      const int now = MedalCalculator::GainedMedalAmount(medalRuns, _curResults, type);
      for (int i = 0; i < held && i < static_cast<int>(_medals.size()); ++i) setActive(_medals[static_cast<std::size_t>(i)], true);
      // Three flags, one per medal, so the amount returned by the calculator must not exceed 3.
      _gainedMedals = std::vector<int>(3, 0);
      for (int i = held; i < now; ++i) {
        if (i < static_cast<int>(_medals.size()))
          if (engine::GameObject* medal = _medals[static_cast<std::size_t>(i)].get()) {
            medal->setActive(true);
            // The first child marks a medal as newly won; Restart switches it off again.
            if (!medal->transform().children().empty()) medal->transform().children().front()->gameObject().setActive(true);
          }
        (*_gainedMedals)[static_cast<std::size_t>(i)] = 1;
      }
      SpawnRewards(*_gainedMedals);
      // The cup counts the better result, so a weaker repeat loses nothing: held 2 and now 1 still
      // adds 2. The amount is kept so that Restart can take back exactly what was added.
      medalsInThisRun = std::max(held, now);
      bus.MedalsGainedInThisList += medalsInThisRun;
      if (held == 0 && now == 0) setActive(_medalsParent, false);
      break;
    }
    case TrackLoaderCaller::Daily: {
      // A daily race rewards beaten opponents instead of medals, so the flags below hold one entry
      // for each opponent and their number is not fixed at 3.
      setActive(_medalsParent, false);
      std::vector<TrackSaveRun> opponents;
      if (SaveLoadSystem::LoadedPlayers)
        opponents = *SaveLoadSystem::LoadedPlayers;
      else if (SaveLoadSystem::MedalsRequirments)
        opponents.assign(SaveLoadSystem::MedalsRequirments->begin(), SaveLoadSystem::MedalsRequirments->end());
      _gainedMedals = std::vector<int>();
      for (const TrackSaveRun& opponent : opponents)
        _gainedMedals->push_back(MedalCalculator::IsNewRecord(opponent, _curResults, type) ? 1 : 0);
      SpawnRewards(*_gainedMedals);
      break;
    }
    case TrackLoaderCaller::CustomTracks:
      setActive(_medalsParent, false);
      break;
    default:
      break;
  }
}

int FinishScreen::Gained(Currency currency) const {
  switch (currency) {
    case Currency::Gold: return _gainedGold;
    case Currency::Bucks: return _gainedBucks;
    case Currency::Nuts: return _gainedNuts;
  }
  // Reached only by a value outside the three listed currencies.
  return 0;
}

// The currency's numeric value is the index, so the icon and text arrays must follow the order of
// the enum.
engine::Text* FinishScreen::Counter(Currency currency) const {
  const auto k = static_cast<std::size_t>(currency);
  return k < _currencyRewardTexts.size() ? _currencyRewardTexts[k].get() : nullptr;
}

// Deals the cards for the flags that are set and adds up their amounts. The totals and the card
// list are extended, not reset, so ClearRewards has to run between two rounds or the old cards
// would be counted again.
void FinishScreen::SpawnRewards(const std::vector<int>& gainedMedals) {
  _currencyRewardTexts = {};
  for (std::size_t k = 0; k < _currencyRewardIcons.size() && k < _currencyRewardTexts.size(); ++k)
    if (engine::GameObject* icon = _currencyRewardIcons[k].get())
      _currencyRewardTexts[k] = icon->getComponentInChildren<engine::Text>(true);

  const RewardsContainer* rewards = ConfigContainer::GetConfigFile<RewardsContainer>();
  engine::GameObject* parent = _rewardsParent.get();
  // Card callbacks run seconds later, so they hold a handle and do nothing once the screen is
  // gone.
  engine::Ptr<FinishScreen> self = this;
  auto onFlip = [self](Currency c, int amount) {
    if (FinishScreen* s = self.get()) s->AddCurrencyToIcon(c, amount);
  };
  // One counter runs through all cards, so they open one after another. It advances only when a
  // card was made, so a failed one leaves no gap in the sequence.
  int order = 0;
  auto newCard = [&]() -> FinishRewardItem* {
    engine::GameObject* card =
        _rewardPrefab.empty() ? nullptr : engine::Templates::instantiate(_rewardPrefab, parent ? &parent->transform() : nullptr);
    FinishRewardItem* item = card ? card->getComponent<FinishRewardItem>() : nullptr;
    if (!item) {
      engine::Log::error("FinishScreen: the reward card template \"" + _rewardPrefab + "\" makes no card");
      return nullptr;
    }
    _finishRewardItems.push_back(item);
    return item;
  };
  if (TrackDataBus::Instance().Data.TrackLoaderCaller == TrackLoaderCaller::Daily) {
    // Each beaten opponent brings two random cards: {1, 0, 1} deals four.
    for (int beaten : gainedMedals) {
      if (beaten == 0) continue;
      for (int n = 0; n < 2; ++n)
        if (FinishRewardItem* card = newCard()) card->InitRandom(order++, onFlip);
    }
  } else {
    for (std::size_t m = 0; m < gainedMedals.size() && m < 3; ++m) {
      if (gainedMedals[m] == 0) continue;
      const auto medal = static_cast<RecordMedal>(m);
      // Entry 0 is the Bucks amount and entry 1 the Nuts amount; the Nuts card is dealt first.
      // Without the rewards config both cards are still made, with 0.
      const std::array<int, 2> amounts = rewards ? rewards->GetCurrencies(medal) : std::array<int, 2>{};
      if (FinishRewardItem* card = newCard()) card->Init(order++, medal, Currency::Nuts, amounts[1], onFlip);
      if (FinishRewardItem* card = newCard()) card->Init(order++, medal, Currency::Bucks, amounts[0], onFlip);
    }
    // A second pass keeps the random cards behind all fixed ones. For flags {0, 1, 1} the fixed
    // cards take orders 0 to 3 and the random ones start at 4.
    for (std::size_t m = 0; m < gainedMedals.size() && m < 3; ++m) {
      if (gainedMedals[m] == 0) continue;
      const int randomCards = rewards ? rewards->GetRewardRandomCardAmount(static_cast<RecordMedal>(m)) : 0;
      for (int n = 0; n < randomCards; ++n)
        if (FinishRewardItem* card = newCard()) card->InitRandom(order++, onFlip);
    }
  }
  // Summed from the cards themselves, since a random card's amount is known only after it has been
  // drawn.
  for (const auto& ptr : _finishRewardItems) {
    const FinishRewardItem* card = ptr.get();
    if (!card) continue;
    switch (card->GetCurrency()) {
      case Currency::Gold: _gainedGold += card->GetAmount(); break;
      case Currency::Bucks: _gainedBucks += card->GetAmount(); break;
      case Currency::Nuts: _gainedNuts += card->GetAmount(); break;
    }
  }
  // Each card paid the wallet while it was set up, so the balance sent here already contains the
  // new gold.
  SendGold();
}

void FinishScreen::SendGold() const {
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  if (!wallet) return;
  // The whole balance is sent, not the gain. The reply handler keeps its own copy, so the log
  // shows the amount that was sent even if the wallet has changed since.
  const int gold = wallet->GetGold();
  ServerPrefs::SendProfile(
      ServerFields{{"money3", std::to_string(gold)}, {"reason", ServerPrefs::ToString(ServerPrefs::GoldSendingReason::finish)}},
      [gold](const std::string& reply) {
        engine::Log::info("Sent " + std::to_string(gold) + " gold to server. Response: " + reply);
      });
}

// Only moves the counter on the screen as a card opens; the money was credited when the card was
// dealt.
void FinishScreen::AddCurrencyToIcon(Currency currency, int amount) {
  const auto k = static_cast<std::size_t>(currency);
  if (k < _currencyRewardIcons.size()) setActive(_currencyRewardIcons[k], true);
  if (engine::Text* counter = Counter(currency)) counter->text = std::to_string(counterValue(counter) + amount);
}

// With something won, only the open button is armed and the way onward waits for OpenRewards.
// Otherwise the buttons that follow the rewards appear at once. Both paths end in
// SetupNextTrackButtons, now or after the press.
void FinishScreen::InitOpenRewardsButton() {
  const TrackData& bus = TrackDataBus::Instance().Data;
  const bool daily = bus.TrackLoaderCaller == TrackLoaderCaller::Daily;
  const bool won = _gainedMedals && std::find(_gainedMedals->begin(), _gainedMedals->end(), 1) != _gainedMedals->end();
  if (bus.TrackMenuCaller == MenuCaller::Carrier && won) {
    if (engine::Button* open = _openRewardsBtn.get()) {
      // The screen is used again after a restart, so an earlier handler is removed or one press
      // would open the rewards twice.
      open->onClick().clear();
      engine::Ptr<FinishScreen> self = this;
      open->onClick().subscribe(*this, [self] {
        if (FinishScreen* s = self.get()) s->OpenRewards();
      });
    }
    return;
  }
  setActive(_doubleRewardsBtn, false);
  setActive(_openRewardsBtn, false);
  setActive(_postRewardButtonsParent, true);
  // A daily run cannot be repeated from this screen; OpenRewards hides the button for the same
  // case.
  if (daily) setActive(_restartButton, false);
  SetupNextTrackButtons();
}

void FinishScreen::OpenRewards() {
  setActive(_openRewardsBtn, false);
  setActive(_postRewardButtonsParent, true);
  if (!_finishRewardItems.empty()) setActive(_doubleRewardsBtn, true);
  if (TrackDataBus::Instance().Data.TrackLoaderCaller == TrackLoaderCaller::Daily) setActive(_restartButton, false);
  // All flips start together; each card delays itself by its own order.
  for (const auto& card : _finishRewardItems)
    if (FinishRewardItem* c = card.get()) c->FlipCard();
  SetupNextTrackButtons();
}

// After the rewarded ad, pays the totals of this run a second time. The counters come out right
// even while cards are still opening: with 150 won and 50 shown, the text goes to 200, and the
// remaining cards bring it to 300.
void FinishScreen::GetDoubleRewardsAd() {
  engine::Ptr<FinishScreen> self = this;
  AdsCaller::Rewarded(&gameObject(), [self] {
    FinishScreen* s = self.get();
    if (!s) return;
    PlayerWallet* wallet = PlayerWallet::Instance.get();
    for (Currency c : kCurrencies) {
      const int total = s->Gained(c);
      if (engine::Text* counter = s->Counter(c)) {
        counter->text = std::to_string(counterValue(counter) + total);
        engine::Tweens::shakeScale(counter->transform(), kShakeSeconds, 1.0f, 1, 0.0f, true);
      }
      // Uses the stored total rather than the counter's text, which may still lag behind the
      // cards.
      if (wallet) wallet->GiveCurrency(c, total);
    }
    s->SendGold();
    // Hidden after paying, so the same rewards are not offered for doubling again.
    setActive(s->_doubleRewardsBtn, false);
  }, "finish");
}

// Empties the card display and the totals for the next run. The wallet is not touched: what was
// dealt stays paid. Destroying the cards also ends flips that are still waiting.
void FinishScreen::ClearRewards() {
  _finishRewardItems.clear();
  if (engine::GameObject* parent = _rewardsParent.get())
    for (engine::Transform* child : parent->transform().children()) engine::GameObject::destroy(child->gameObject());
  for (auto& icon : _currencyRewardIcons) setActive(icon, false);
  for (auto& counter : _currencyRewardTexts)
    if (engine::Text* t = counter.get()) t->text = "0";
  _gainedGold = _gainedBucks = _gainedNuts = 0;
}

void FinishScreen::SetupNextTrackButtons() {
  switch (TrackDataBus::Instance().Data.TrackLoaderCaller) {
    case TrackLoaderCaller::Daily:
      SetupNextDailyTrack();
      break;
    case TrackLoaderCaller::CustomTracks:
      // Shared tracks stay in the series the player came from, the best ones or those under test;
      // any other load cause offers no next track.
      switch (ServerTrackLoader::GetLoadCause()) {
        case ServerTrackLoader::LoadCause::BestSharedTrack: RequestNextSharedTrack(true); break;
        case ServerTrackLoader::LoadCause::TestSharedTrack: RequestNextSharedTrack(false); break;
        default: break;
      }
      break;
    default:
      SetupNextCareerTrack();
      break;
  }
}

void FinishScreen::SetupNextDailyTrack() {
  // Starting the next daily track costs one fuel, so without any the button is hidden and no track
  // is drawn.
  if (FuelWriter::StoredAmount() <= 0) {
    setActive(_nextTrackDailyButton, false);
    return;
  }
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (!levels) return;
  TrackDataBus& bus = TrackDataBus::Instance();
  const int id = levels->RandomTrackID(bus.Data.CustomData.TrackType, bus.Data.TrackClass, &bus.Data.PlayedTracks);
  // The fast-race pools name tracks that no cup holds: such a track keeps this run's mode and biome, where
  // the cup lookup would give the first cup's first level.
  bool inCup = false;
  for (const LevelsList& cup : levels->LevelsLists)
    for (const LocalLevel& level : cup.Levels) inCup = inCup || level.TrackID == id;
  // A track found in a cup brings its own type and biome; the else branch builds a bare level from
  // the current run.
  if (inCup) {
    _nextLevel = levels->GetLevelByTrackID(id);
  } else {
    _nextLevel = LocalLevel{};
    _nextLevel->TrackID = id;
    _nextLevel->TrackType = bus.Data.CustomData.TrackType;
    _nextLevel->BiomeType = bus.Data.CustomData.BiomeType;
  }
  // Noted as soon as it is offered, even if the player never presses the button.
  bus.AddPlayedTrack(id);
  setActive(_nextTrackDailyButton, true);
}

// Offers the level after the current one in its cup if the cup's medals suffice and a matching car
// is found. The button is hidden in every other case, including the last level.
void FinishScreen::SetupNextCareerTrack() {
  const TrackData& bus = TrackDataBus::Instance().Data;
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  bool offered = false;
  if (levels && bus.TrackMenuCaller == MenuCaller::Carrier && bus.TrackLoaderCaller != TrackLoaderCaller::Daily) {
    const LevelsList* cup = nullptr;
    for (const LevelsList& list : levels->LevelsLists)
      if (list.Name == bus.TrackListName) cup = &list;
    std::optional<std::size_t> at;
    if (cup) {
      for (std::size_t i = 0; i < cup->Levels.size(); ++i) {
        const auto files = levels->GetTrackFiles(cup->Levels[i].TrackID);
        // The position is found by the name of the track file, which is what the bus holds as
        // TrackName.
        if (files[0] && files[0]->name() == bus.TrackName) at = i;
      }
    }
    if (cup && at) {
      _currentLevelsList = *cup;
      // The medals of this run are already in the count, because ShowMedals ran earlier. With 5
      // counted and 6 needed the next level is not offered.
      if (*at + 1 < cup->Levels.size() && bus.MedalsGainedInThisList >= cup->Levels[*at + 1].NeededMedals) {
        _nextLevel = cup->Levels[*at + 1];
        if (_nextLevel->CarRating != CarRatingLetter::ALL) _nextCar = CarFinder::FindCar(_nextLevel->CarRating);
        // When a level limits both rating and category, this search replaces the result of the
        // first.
        if (_nextLevel->CarCategory != CarClass::ALL) _nextCar = CarFinder::FindCar(_nextLevel->CarCategory);
        offered = _nextCar != nullptr;
      }
    }
  }
  // NextTrack checks the level and the car again, so the button state is not its only guard.
  setActive(_nextTrackButton, offered);
}

void FinishScreen::RequestNextSharedTrack(bool top100) {
  ServerScript* client = ServerScript::Instance.get();
  if (!client) return;
  const TrackData& bus = TrackDataBus::Instance().Data;
  ServerFields fields{{"owner", std::to_string(ServerScript::PlayerID)},
                      {"slot", "0"},
                      {"tt", std::to_string(static_cast<int>(bus.CustomData.TrackType))},
                      {"cls", std::to_string(static_cast<int>(bus.TrackClass))}};
  if (top100) fields["m"] = "top100";
  engine::Ptr<FinishScreen> self = this;
  // The reply arrives later, so it goes through a handle that is empty if the player has left.
  client->Request(204, std::move(fields), [self, top100](const std::string& reply) {
    if (FinishScreen* s = self.get()) s->OnNextSharedTrack(reply, top100);
  });
}

void FinishScreen::OnNextSharedTrack(const std::string& reply, bool top100) {
  SharedTracksContainer::TrackReply track;
  // A reply that cannot be read is logged and leaves the button untouched.
  try {
    track = SharedTracksContainer::ReadTrackReply(reply);
  } catch (const std::exception& e) {
    engine::Log::error(engine::text::format("Failed to load next shared track. Resp: {0}, Excp: {1}", reply, std::string(e.what())));
    return;
  }
  engine::Button* button = _nextTrackButton.get();
  if (!button) return;
  button->gameObject().setActive(true);
  // Drops earlier handlers, so a press starts only the newest track.
  button->onClick().clear();
  const auto cause = top100 ? ServerTrackLoader::LoadCause::BestSharedTrack : ServerTrackLoader::LoadCause::TestSharedTrack;
  // The handler's own captures are const, so the track sits behind a shared pointer where the
  // handler can move it out and mark it as used.
  auto pending = std::make_shared<std::optional<SharedTracksContainer::TrackReply>>(std::move(track));
  engine::Log::info("Loading random shared track " + (*pending)->record.Owner + "/" + (*pending)->record.Slot);
  // One press loads it; a second press finds nothing left to load.
  button->onClick().subscribe(*this, [pending, cause] {
    if (!*pending) return;
    SharedTracksContainer::TrackReply next = std::move(**pending);
    // Emptied before loading, so a load that throws is not tried again by another press.
    pending->reset();
    LowpassController::Instance().SwitchMasterSound(true, 0);
    try {
      ServerTrackLoader::LoadTrackFromServer(std::move(next.record), std::nullopt, next.track, cause, true);
    } catch (const std::exception& e) {
      engine::Log::error(std::string("Failed to load next shared track: ") + e.what());
    }
  });
}

void FinishScreen::ShowResultAndPlace() {
  const TrackType type = runTrackType();
  if (engine::Text* score = _currentScoreText.get())
    score->text = type == TrackType::Race ? engine::text::timeText(_curResults) : engine::text::toString(_curResults);
  if (engine::Text* place = _place.get()) place->text = PlaceText(_currentRidePlace);
  bool beaten = false;
  if (const auto& best = SaveLoadSystem::SavedRun) {
    // A stored record of 0 counts as no earlier result, so the label shows. Otherwise a race needs
    // a lower time and drift a higher score, and a current result of 0 never wins: 60.0 beats
    // 61.25 in a race, 1000 beats 880 in drift. With no stored run the label stays hidden.
    beaten = best->Record == 0 || (type == TrackType::Race && _curResults != 0 && _curResults < best->Record) ||
             (type == TrackType::Drift && _curResults != 0 && _curResults > best->Record);
  }
  setActive(_newScoreLabel, beaten);
}

std::string FinishScreen::PlaceText(int place) {
  // A run without a row in the table has place 0 and shows no text.
  if (place <= 0) return {};
  const char* suffix = place == 1 ? "st" : place == 2 ? "nd" : place == 3 ? "rd" : "th";
  return std::to_string(place) + suffix;
}

// Puts the chosen level on the bus, and has to run before the loading screen opens. Missing track
// files leave an empty name and medal file rather than those of the finished run.
void FinishScreen::WriteNextLevelToBus() const {
  if (!_nextLevel) return;
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  const auto files = levels ? levels->GetTrackFiles(_nextLevel->TrackID) : std::array<const TextRef*, 2>{};
  TrackData& bus = TrackDataBus::Instance().Data;
  bus.MedalRequirmentsFile = files[1] ? *files[1] : TextRef{};
  bus.TrackName = files[0] ? files[0]->name() : std::string();
  bus.TrackID = _nextLevel->TrackID;
  // Empty unless SetupNextCareerTrack found the cup; the daily setup stores none.
  bus.TrackListName = _currentLevelsList ? _currentLevelsList->Name : std::string();
  bus.CustomData.BiomeType = _nextLevel->BiomeType;
  bus.CustomData.TrackType = _nextLevel->TrackType;
}

namespace {
// Only the biome is passed on; which track to drive must already be on the bus.
void loadBiome(BiomeType biome) {
  if (LoadingScreen* screen = LoadingScreen::Instance.get())
    screen->LoadTrackHere(ExampleGame_Editor::GetTrackName(biome));
  else
    engine::Log::error("FinishScreen: no loading screen to open the next track");
}
}  // namespace

// The work waits for the ad's callback, by which time the screen may be gone, so the handle and
// the level are checked once more there.
void FinishScreen::NextTrack() {
  if (!_nextLevel || !_nextCar) return;
  engine::Ptr<FinishScreen> self = this;
  AdsCaller::ShowFinishInter(&gameObject(), [self](bool) {
    FinishScreen* s = self.get();
    if (!s || !s->_nextLevel) return;
    // Sound returns without a fade, since the scene is about to change.
    LowpassController::Instance().SwitchMasterSound(true, 0);
    // The level's medals already held leave the cup's count, as its tile does, so its finish adds them once.
    TrackDataBus::Instance().Data.MedalsGainedInThisList -= HeldMedals(*s->_nextLevel);
    s->WriteNextLevelToBus();
    // Career levels can limit the car, so the one found during setup replaces the one just driven.
    if (s->_nextCar) CarRuntimeUploader::UploadCarToBus(*s->_nextCar, true);
    loadBiome(s->_nextLevel->BiomeType);
  }, "finish");
}

// Unlike NextTrack, this keeps the car on the bus. Fuel is spent inside the callback, so nothing
// is taken if the screen disappears during the ad.
void FinishScreen::NextTrackDaily() {
  if (!_nextLevel) return;
  engine::Ptr<FinishScreen> self = this;
  AdsCaller::ShowFinishInter(&gameObject(), [self](bool) {
    FinishScreen* s = self.get();
    if (!s || !s->_nextLevel) return;
    if (!FuelWriter::SpendOne()) return;  // none left: the button hides without fuel
    LowpassController::Instance().SwitchMasterSound(true, 0);
    s->WriteNextLevelToBus();
    loadBiome(s->_nextLevel->BiomeType);
  }, "finish");
}

// Takes the screen back to its state before the run ended and hands over to the caller's restart
// function last, when the car is free and the race interface is back. Credited rewards stay with
// the player.
void FinishScreen::Restart() {
  if (engine::GameObject* container = _itemsContainer.get())
    for (engine::Transform* row : container->transform().children()) engine::GameObject::destroy(row->gameObject());
  ClearRewards();
  setCarInput(true);
  setActive(_newScoreLabel, false);
  // Both the medal and its new mark go off, so the next finish lights only what it finds itself.
  for (auto& medal : _medals) {
    engine::GameObject* m = medal.get();
    if (!m) continue;
    m->setActive(false);
    if (!m->transform().children().empty()) m->transform().children().front()->gameObject().setActive(false);
  }
  setActive(_medalsParent, true);
  // Takes back what ShowMedals added, so repeating a level does not raise the cup's count each
  // time; the zero below keeps a second restart from subtracting again.
  TrackDataBus::Instance().Data.MedalsGainedInThisList -= medalsInThisRun;
  medalsInThisRun = 0;
  LowpassController::Instance().SwitchMasterSound(true, kMuffleSeconds);
  ShowingScreen = false;
  if (auto* blur = _blur.get()) blur->setEnabled(false);
  SwitchUI(true);
  setActive(_postRewardButtonsParent, false);
  // Made visible again without a handler; the next InitOpenRewardsButton either arms it or hides
  // it.
  if (engine::Button* open = _openRewardsBtn.get()) {
    open->onClick().clear();
    open->gameObject().setActive(true);
  }
  setActive(_doubleRewardsBtn, false);
  if (_restartFunc) _restartFunc();
}

void FinishScreen::Menu() {
  // The callback needs nothing from the screen, so it works even if the screen is gone by then.
  AdsCaller::ShowFinishInter(&gameObject(), [](bool) {
    LowpassController::Instance().SwitchMasterSound(true, 0);
    if (LoadingScreen* screen = LoadingScreen::Instance.get()) screen->LoadMenuHere();
  }, "finish");
}

void FinishScreen::Duel() {
  if (ShareDuel* share = _shareDuel.get())
    share->CreateDuel();
  else
    engine::Log::error("FinishScreen: no duel share on the finish screen");
}

// The way back without an ad, used when a run ends the tutorial. It also resets the track ID on
// the bus, which Menu leaves as it is.
void FinishScreen::MenuNoInter() {
  TrackDataBus::Instance().Data.TrackID = -1;
  LowpassController::Instance().SwitchMasterSound(true, 0);
  if (LoadingScreen* screen = LoadingScreen::Instance.get())
    screen->LoadMenuHere();
  else
    engine::Log::error("FinishScreen: no loading screen to go back to the menu");
}
