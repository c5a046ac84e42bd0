#pragma once
// The tutorial run: a new player starts on the first level of the cup "TUTORIAL" with the second car
// of the list. Lives with the app-wide objects, since the start-up begins it and the run's screens
// end it.
#include "engine/scene/Component.h"

class Tutorial : public engine::Component {
 public:
  static constexpr const char* kFinishedKey = "tutorial_finished";
  static constexpr const char* kTutorialCup = "TUTORIAL";
  static constexpr int kTutorialCar = 1;  // position in the car list

  static engine::Ptr<Tutorial> Instance;

  bool TutorialActive = false;

  // The stored "tutorial_finished" is 1.
  static bool IsTutorialFinished();

  void BeginTutorial();
  // Ends the tutorial once per run: success when its finish line was crossed, failure when it was left.
  void FinishTutorial(bool success);

  void awake() override;
  void onDestroy() override;
};
