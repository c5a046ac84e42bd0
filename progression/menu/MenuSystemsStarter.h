#pragma once
// The menu scene's start-up: sets up every menu system in a fixed order when the scene is created,
// then offers what the player should see first: a waiting share link, else (once the loading overlay
// is gone) the prompt to rate the shared track last played.
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class CareerCompletitionCalculator;
class CareerLevelsContainer;
class CarsGarageLoader;
class DeepLinkOpener;
class Nickname;
class RewardedIconsResetter;
class RewardsGiver;

class MenuSystemsStarter : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> _careerMenu;  // the career levels menu
  engine::Ptr<CareerLevelsContainer> _careerLevelsContainer;  // its cup and level lists
  engine::Ptr<CarsGarageLoader> _cgl;
  engine::Ptr<Nickname> _nickname;
  engine::Ptr<CareerCompletitionCalculator> _ccc;  // counts the career's medals on the starter
  // Objects under which the IMenuInitializie systems sit, set up in this order.
  std::vector<engine::Ptr<engine::GameObject>> _initializiesGOs;
  std::unique_ptr<RewardsGiver> _rg;
  std::unique_ptr<DeepLinkOpener> _dlo;
  std::unique_ptr<RewardedIconsResetter> _rir;

  MenuSystemsStarter();
  ~MenuSystemsStarter() override;

  void awake() override;
  void start() override;
  void DeepLinkOpen();
  void OpenCareerLevelsMenu();
  void CloseCareerLevelsMenu();

 private:
  engine::Routine StartRoutine();
};
