#pragma once
// The quest window's widgets: the list of quest rows (`QuestsHolder`), one row (`QuestItem`), the
// main-reward card with the day's timer (`MainRewardItem`) and the menu button with its counter and
// notification mark (`QuestButton`). Each reads the live `QuestManager::Instance`.
#include <cstdint>
#include <string>
#include <vector>

#include "core/config/QuestConfig.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class MainRewardItem;

class QuestsHolder : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> questContainer;  // the rows' parent
  std::string questPrefab;  // the row template's path; its root carries a `QuestItem`
  engine::Ptr<MainRewardItem> _mainRewardItem;

  // One row per active quest (configuration order), named "Quest_" + its id; done rows first, claimed
  // ones last.
  void RefreshQuests();
  void SetMainReward(std::int64_t lastResetTime);
};

class QuestItem : public engine::Component {
 public:
  engine::Ptr<engine::Text> descriptionText;
  engine::Ptr<engine::Button> btn;  // claim
  engine::Ptr<engine::Text> progressText;
  engine::Ptr<engine::Image> fill;
  std::vector<engine::Ptr<engine::GameObject>> descObjects, completedObjects, claimedObjects;
  // One object per reward kind, each with a text child for the amount.
  engine::Ptr<engine::GameObject> Bucks, Gold, Nuts, Nitro, Rewind;
  QuestData questData;

  void awake() override;
  void Initialize(const QuestData& data);
  void OnClaimReward();
  void UpdateProgress();
  void UpdateCompletionState();
  int GetState() const { return _state; }

 private:
  int _state = 0;
};

class MainRewardItem : public engine::Component {
 public:
  static constexpr std::int64_t TwentyFourHours = 86400;

  engine::Ptr<engine::Text> _timer, _complText;
  engine::Ptr<engine::Image> _fill;
  engine::Ptr<engine::Button> _claimButton;
  // The card shows Gold and Nuts; the other three are on it but never shown.
  engine::Ptr<engine::GameObject> Gold, Nuts, Bucks, Nitro, Rewind;
  MainRewardsDailyQuests reward;
  std::vector<engine::Ptr<engine::GameObject>> nonCompletedObjects, completedStateGOs, nonGatheredGOs, gatheredStateGOs;

  void awake() override;
  void update() override;
  void Init(const MainRewardsDailyQuests& data, std::int64_t lastResetTime);
  void OnClaimMainReward();
  // The day counted from t; from the current server time when t is 0.
  void SetResetTime(std::int64_t t);
  void UpdateState();
  std::int64_t LastResetTime() const { return _lastResetTime; }

  // "hh" h ":" "mm" m left of the 86400 s day that started at lastResetTime (hours shown as at most 24).
  static std::string TimerText(std::int64_t now, std::int64_t lastResetTime);

 private:
  std::int64_t _lastResetTime = 0;
};

class QuestButton : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> _notification;  // shown while something can be claimed
  engine::Ptr<engine::Text> _complText;

  void awake() override;
  void start() override;
  void Redraw();
};
