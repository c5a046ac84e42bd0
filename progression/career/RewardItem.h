#pragma once
// The milestone reward cells of a career cup: each shows the medals its milestone needs, fills toward
// it from the milestone before, and once reached lets the player gather it (currency, a car, or a
// wheel, sign or paint). Gathered milestones are kept in the inventory's opened-reward set.
#include <optional>
#include <string>
#include <vector>

#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

struct Car;

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The visual parts of a cell. The gather button works only while `CanGatherGO` shows.
class RewardLinks : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> CanGatherGO;
  engine::Ptr<engine::Button> GatherButton;
  engine::Ptr<engine::GameObject> GatheredMark;
  engine::Ptr<engine::Text> Amount;

  void ShowCanGather(bool on);
};

class RewardItem : public engine::Component {
 public:
  engine::Ptr<engine::Text> _neededMedalsText;
  engine::Ptr<engine::Image> _fill;
  engine::Ptr<RewardLinks> _rewardLinks;
  RewardMedalsPair _reward;

  // One milestone of the shown cup: `gainedMedals` held in the cup, `prevNeededMedals` the milestone
  // before's (0 for the first), `listID` the cup's ListID.
  void Init(int index, const RewardMedalsPair& reward, int gainedMedals, int prevNeededMedals, int listID);
  void UnlockOrLock(int index, int listID, int gainedMedals, int neededMedals);
  void SetFill(int neededMedals, int gainedMedals, int prevNeededMedals);

  virtual void ChangeIcon() {}
  // The cell shows as gathered already.
  virtual void RewardUnlocked() {}
  // Marks the milestone gathered; each cell grants its reward after this.
  virtual void GatherReward(int index, int listID);

 protected:
  // `Info` as a decimal int; logged and nothing when it is none.
  std::optional<int> InfoNumber() const;
};

class RewardCurrency : public RewardItem {
 public:
  int _amount = 0;

  void ChangeIcon() override;
  void GatherReward(int index, int listID) override;
};

class RewardCar : public RewardItem {
 public:
  engine::Ptr<engine::Image> _icon;
  engine::Ptr<engine::Text> _name, _class, _rating;
  std::vector<engine::Ptr<engine::Image>> _classColors, _rarityMainColors, _raritySecondaryColors;
  engine::Ptr<engine::Button> _previewButton;
  const Car* _car = nullptr;
  int _carIndex = -1;

  void ChangeIcon() override;
  void GatherReward(int index, int listID) override;
};

class RewardTune : public RewardItem {
 public:
  engine::Ptr<engine::Image> _icon;
  engine::Ptr<engine::Text> _name;
  std::vector<engine::Ptr<engine::Image>> _rarityMainColors, _raritySecondaryColors;
  std::string _tuneName;  // "{type}_{index}" of the rewarded item; empty when it names none

  void ChangeIcon() override;
  void GatherReward(int index, int listID) override;
};
