#pragma once
// The finish screen of a run. The finish trigger and the drift countdown start its entry routine with the
// run's result; two seconds later it ends the tutorial and goes back to the menu, or shows the results:
// the rows of the run against the other runs of the mode, the medals of a career run, the reward cards,
// the place and a new-record label, and the buttons that follow a run (restart, menu, next track, duel).
// While the run is flagged finished, split labels and the arena clock stand still and a second finish is
// ignored.
//
// Reward cards: career medals won in this run, or fast-race opponents beaten, deal cards whose amounts
// are credited at the deal; the open-rewards button flips them and the counters count up; a rewarded ad
// doubles this finish's totals once. After the deal and after the doubling the Gold balance is reported
// with the reason "finish".
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/config/LocalLevelsContainer.h"
#include "core/profile/Currency.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "race/records/TrackSaveRun.h"

class FinishRewardItem;
class ShareDuel;
struct Car;

namespace engine {
class BackgroundBlur;
class Button;
class GameObject;
class Text;
}  // namespace engine

class FinishScreen : public engine::Component {
 public:
  static constexpr float kWaitBeforeResults = 2.0f;  // seconds of scaled time
  static constexpr float kMuffleSeconds = 1.5f;      // the mix muffles and opens again over this, unscaled
  static constexpr float kShakeSeconds = 0.35f;      // a doubled counter's shake

  static bool TrackFinished;
  static bool ShowingScreen;  // the results are shown
  static engine::Ptr<FinishScreen> Instance;

  // Scene objects.
  engine::Ptr<engine::BackgroundBlur> _blur;  // the blurred background behind the results
  std::vector<engine::Ptr<engine::GameObject>> _finishScreenParts;  // shown with the results
  std::string _finishItemPrefab;  // the template of one result row (a PlayerFinishItem)
  engine::Ptr<engine::GameObject> _itemsContainer;
  engine::Ptr<engine::Button> _nextTrackButton;       // the next career level or shared track
  engine::Ptr<engine::Button> _nextTrackDailyButton;  // the next fast race
  engine::Ptr<engine::GameObject> _restartButton;
  engine::Ptr<engine::GameObject> _shareDuelBtn;  // the duel share; hidden after editor-side runs
  engine::Ptr<ShareDuel> _shareDuel;
  engine::Ptr<engine::GameObject> _medalsParent;
  std::vector<engine::Ptr<engine::GameObject>> _medals;  // bronze, silver, gold; child 0 is the highlight
  engine::Ptr<engine::Text> _currentScoreText, _place;
  engine::Ptr<engine::GameObject> _newScoreLabel;
  engine::Ptr<engine::Text> _levelListName, _levelName;
  // The reward cards.
  std::string _rewardPrefab;  // the template of one card (a FinishRewardItem)
  engine::Ptr<engine::GameObject> _rewardsParent;
  std::vector<engine::Ptr<engine::GameObject>> _currencyRewardIcons;  // by Currency, each with a counter text
  engine::Ptr<engine::GameObject> _postRewardButtonsParent;
  engine::Ptr<engine::Button> _openRewardsBtn, _doubleRewardsBtn;

  // The entry routine; the caller starts it on its own component, so a full reset can stop it.
  engine::Routine ShowScreen(std::function<void()> restartFunc, float curResults);
  float CurResults() const { return _curResults; }

  // Button actions.
  void Restart();
  void Menu();
  void NextTrack();
  void NextTrackDaily();
  // Shares a duel link on this run's track.
  void Duel();
  // Back to the menu without an interstitial (the tutorial's end).
  void MenuNoInter();
  // The double-rewards button: a rewarded ad, then every total of this finish once more.
  void GetDoubleRewardsAd();

  // The steps of the results, in the order the entry routine takes them.
  void SwitchUI(bool show);  // the run HUD on (the finish screen's own parts off), or the other way
  void ShowLevelNames();
  void BuildRows();
  void ShowMedals();
  void SpawnRewards(const std::vector<int>& gainedMedals);
  void InitOpenRewardsButton();
  void SetupNextTrackButtons();
  void ShowResultAndPlace();
  void ClearRewards();

  // The run's place after the rows: 1-based, 0 when no row is the current run's.
  int CurrentRidePlace() const { return _currentRidePlace; }
  const std::optional<std::vector<int>>& GainedMedals() const { return _gainedMedals; }
  int MedalsInThisRun() const { return medalsInThisRun; }
  const std::vector<engine::Ptr<FinishRewardItem>>& RewardItems() const { return _finishRewardItems; }
  // This finish's totals, by Currency.
  int Gained(Currency currency) const;
  const std::optional<LocalLevel>& NextLevel() const { return _nextLevel; }
  const Car* NextCar() const { return _nextCar; }

  // The rows of a table of runs in the order shown: by Record ascending (ties keep their order), reversed
  // on drift tracks.
  static std::vector<TrackSaveRun> SortedRows(std::vector<TrackSaveRun> runs, TrackType type);
  // "1st", "2nd", "3rd", then "th"; the empty text for place 0 (no row of the current run).
  static std::string PlaceText(int place);
  // The medals already held on a built-in level: its best run against its medal runs.
  static int HeldMedals(const LocalLevel& level);
  // A request-204 reply for the next shared track: on a readable one the button takes the one-shot load;
  // an unreadable one is logged and changes nothing.
  void OnNextSharedTrack(const std::string& reply, bool top100);

  void awake() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  static engine::Routine Entry(engine::Ptr<FinishScreen> self, std::function<void()> restartFunc, float curResults);
  void OpenRewards();
  void AddCurrencyToIcon(Currency currency, int amount);
  void SendGold() const;
  void WriteNextLevelToBus() const;
  void RequestNextSharedTrack(bool top100);
  void SetupNextCareerTrack();
  void SetupNextDailyTrack();
  engine::Text* Counter(Currency currency) const;

  std::function<void()> _restartFunc;
  float _curResults = 0;  // race seconds or the drift score
  std::optional<LocalLevel> _nextLevel;
  std::optional<LevelsList> _currentLevelsList;
  int _currentRidePlace = 0;
  std::optional<std::vector<int>> _gainedMedals;
  Car* _nextCar = nullptr;
  int medalsInThisRun = 0;
  std::vector<engine::Ptr<FinishRewardItem>> _finishRewardItems;
  std::array<engine::Ptr<engine::Text>, 3> _currencyRewardTexts;
  int _gainedNuts = 0, _gainedBucks = 0, _gainedGold = 0;
};
