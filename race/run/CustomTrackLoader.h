#pragma once
// The run scene's track loader, carried by every biome scene. The loading screen removes it from the
// biome scene it adds under the editor, so that no run starts there. Building the level comes with
// the run.
#include "engine/scene/Component.h"

class CustomTrackLoader : public engine::Component {};
