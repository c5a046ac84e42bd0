#pragma once
// A featured season-pass reward: a car (its card and a preview button) or a wheel, sign or paint (its
// picture, name and rarity colours), drawn into a `SeasonPassRewardIcon` widget.
#include <string>

#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class SeasonPassRewardIcon;

class CarTuneIconInstaller : public engine::Component {
 public:
  engine::Ptr<SeasonPassRewardIcon> _icon;
  RewardType _rewardType = RewardType::Car;
  // Car: the car's position in CarsContainer.Cars; wheels and signs: their position; paint: "car_paint".
  std::string _id;

  // A car id that names no car shows (and previews) car 0; an item id that names nothing shows nothing.
  // Other kinds show nothing.
  void Init(const std::string& id, RewardType rewardType);
};
