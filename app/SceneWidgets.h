#pragma once
// The small steps every scene builder takes: a named child object, a label on one.
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Scenes::widgets {

inline engine::GameObject& child(engine::GameObject& parent, const char* name) {
  return engine::GameObject::createChild(parent, name);
}

inline engine::Text& label(engine::GameObject& parent, const char* name, const char* text = "") {
  return child(parent, name).addComponent<engine::Text>(text);
}

}  // namespace Scenes::widgets
