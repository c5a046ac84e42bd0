#pragma once
// Carries the game's version text; its fourth dot-separated part is the build number.
#include <string>

#include "engine/scene/Component.h"

class VersionHolder : public engine::Component {
 public:
  std::string Version_Number;
  void SetVersion_Number(const std::string& v, const std::string& n) { Version_Number = v + "." + n; }
};
