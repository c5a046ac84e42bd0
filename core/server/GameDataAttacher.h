#pragma once
// A label (engine::Text on the same object) made once with the game's version and the player's server
// id: "v1.0.0.12     ID: FF". Before the login reply the id is 0.
#include <string>

#include "engine/scene/Component.h"

class GameDataAttacher : public engine::Component {
 public:
  void awake() override;
  static std::string LabelText(const std::string& version, int playerID);
};
