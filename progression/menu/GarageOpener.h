#pragma once
// A button that opens the garage section.
#include "engine/scene/Component.h"

class GarageOpener : public engine::Component {
 public:
  void start() override;
  void OpenGarage();
};
