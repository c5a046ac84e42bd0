#include "race/run/SpawnpointInjecter.h"

engine::Ptr<SpawnpointInjecter> SpawnpointInjecter::Instance;
