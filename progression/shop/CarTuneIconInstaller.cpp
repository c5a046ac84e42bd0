/*
 * Turns a reward kind and a text id into something to draw and hands it to the icon widget. Cars
 * are looked up here by position, with car 0 as the fallback; wheels, signs and paints go through
 * FindTuneReward, and a failed lookup leaves the widget untouched.
 */
#include "progression/shop/CarTuneIconInstaller.h"

#include <optional>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "garage/CarIcon.h"
#include "progression/seasonpass/SeasonPassRewardIcon.h"

void CarTuneIconInstaller::Init(const std::string& id, RewardType rewardType) {
  _id = id;
  _rewardType = rewardType;
  SeasonPassRewardIcon* icon = _icon.get();
  if (!icon) {
    engine::Log::error("CarTuneIconInstaller: no widget to draw into");
    return;
  }
  switch (rewardType) {
    case RewardType::Car: {
      const auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
      if (!cars || cars->Cars.empty()) {
        engine::Log::error("CarTuneIconInstaller: no cars to show");
        return;
      }
      int position = 0;
      if (!engine::text::tryParse(id, position) || !engine::checkedAt(cars->Cars, position)) {
        engine::Log::error("CarTuneIconInstaller: \"" + id + "\" names no car; car 0 is shown");
        // An id can parse and still lie outside the list: "13" with 13 cars leaves 13 in position,
        // so it must go back to 0 before it is used as an index.
        position = 0;
      }
      icon->ShowCar(cars->Cars[static_cast<std::size_t>(position)], position);
      return;
    }
    case RewardType::Wheels:
    case RewardType::Sign:
    case RewardType::Paint: {
      const std::optional<TuneReward> item = FindTuneReward(rewardType, id);
      if (!item) {
        engine::Log::error("CarTuneIconInstaller: \"" + id + "\" names no item; nothing is shown");
        return;
      }
      icon->ShowTune(*item);
      return;
    }
    default:
      return;
  }
}
