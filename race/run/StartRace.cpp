#include "race/run/StartRace.h"

engine::Ptr<StartRace> StartRace::Instance;
