#include "race/screens/FinishScreen.h"

bool FinishScreen::TrackFinished = false;
