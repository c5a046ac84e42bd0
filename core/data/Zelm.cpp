#include "core/data/Zelm.h"

#include "engine/scene/Scene.h"

GUIConsole* Zelm::console = nullptr;
ObjectsHolderScript* Zelm::OH = nullptr;

void Zelm::SendMonoMessage(std::string_view methodString, const engine::MessageArgs& parameters) {
  engine::MessageArgs argument;
  if (parameters.size() == 1) argument.push_back(parameters[0]);
  else argument.push_back(std::any(parameters));
  engine::broadcastMessage(methodString, argument);
}
