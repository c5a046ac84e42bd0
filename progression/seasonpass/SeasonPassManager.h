#pragma once
// The season pass window: one row per level of `SeasonPassConfig`, the player's level (the leading
// levels whose medals the career total meets), the progress toward the next level and three featured
// rewards. Set up once per menu start; the rows wait for the career's medal totals.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"

class RewardsContainer;
class SeasonPassConfig;
class SeasonPassRewardPair;
class TotalCareerCompletitionCounter;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class SeasonPassManager : public engine::Component, public IMenuInitializie {
 public:
  static engine::Ptr<SeasonPassManager> Instance;

  engine::Ptr<TotalCareerCompletitionCounter> _medalsCounter;
  engine::Ptr<engine::GameObject> _window;  // what Open and Close show and hide
  engine::Ptr<engine::GameObject> _rewardsContent;
  engine::Ptr<engine::Text> _gainedMedalsText, _levelText;
  engine::Ptr<engine::Image> _fill;
  std::vector<engine::Ptr<engine::GameObject>> _progressItems;
  std::string _carIcon, _tuneIcon;  // templates of the featured rewards (a CarTuneIconInstaller each)
  engine::Ptr<engine::GameObject> _previewRewardsContainer;
  const SeasonPassConfig* _passConfig = nullptr;
  const RewardsContainer* _rewardsConfig = nullptr;
  std::vector<engine::Ptr<SeasonPassRewardPair>> _rewardItems;
  int _currentLevel = 0;
  // Handed to every cell when the rows are built; raised after each gathering reply.
  std::function<void()> OnGather;
  bool Initialized = false;

  void Init(engine::Component& sender) override;
  void Open();
  void Close();
  // Sets OnGather (replacing an earlier one) to a callback that runs only while `owner` lives.
  void SetOnGather(const engine::Object& owner, std::function<void()> callback);

  bool HasNonGatheredRewards() const;
  // The medals of the first level not yet reached; the last level's once every level is reached.
  int GetNextLvlMedals() const;
  int GetCurrentMedals() const;
  int GetCurrentPassLvl() const { return _currentLevel; }
  // The level over the number of levels, in percent, half to even.
  int GetPercentage() const;

 private:
  static engine::Routine SetUpRoutine(engine::Ptr<SeasonPassManager> self);
  void SetUpPreviewRewardsIcons();
  void SetRewards();
  void CalculateCurrentLvl();
  void ShowProgress();
  int LevelsCount() const;
};
