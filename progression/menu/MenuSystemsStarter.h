#pragma once
// The menu scene's start-up: sets up every menu system in a fixed order when the scene is created,
// then offers what the player should see first.
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class CarsGarageLoader;
class DeepLinkOpener;
class Nickname;
class RewardsGiver;

class MenuSystemsStarter : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> _careerMenu;  // the career levels menu
  // Objects under which the IMenuInitializie systems sit, set up in this order.
  std::vector<engine::Ptr<engine::GameObject>> _initializiesGOs;
  engine::Ptr<Nickname> _nickname;
  engine::Ptr<CarsGarageLoader> _garage;
  std::unique_ptr<RewardsGiver> _rg;
  std::unique_ptr<DeepLinkOpener> _dlo;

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
