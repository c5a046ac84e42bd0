#include "race/screens/RaceScoreController.h"

engine::Ptr<RaceScoreController> RaceScoreController::Instance;

void RaceScoreController::awake() { Instance = this; }

void RaceScoreController::ShowCurrentDriftScore(int score) {
  // The rows and their ordering come with the standings panel itself.
  (void)score;
}
