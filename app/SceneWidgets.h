#pragma once
// The small steps every scene builder takes: a named child object, a label or an image on one, a button
// that a finger can hit, a car card.
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/shop/CarIconInstaller.h"

namespace Scenes::widgets {

inline engine::GameObject& child(engine::GameObject& parent, const char* name) {
  return engine::GameObject::createChild(parent, name);
}

inline engine::Text& label(engine::GameObject& parent, const char* name, const char* text = "") {
  return child(parent, name).addComponent<engine::Text>(text);
}

inline engine::Image& image(engine::GameObject& parent, const char* name) {
  return child(parent, name).addComponent<engine::Image>();
}

// A button with an image and a rect of its own (a touch finds it).
inline engine::Button& button(engine::GameObject& parent, const char* name) {
  auto& go = child(parent, name);
  go.addComponent<engine::RectTransform>().sizeDelta = {200, 80};
  go.addComponent<engine::Image>();
  return go.addComponent<engine::Button>();
}

// A car card: "Icon", "Name", "Class", "Rating" and the class colour "ClassColor".
inline CarIconInstaller& carCard(engine::GameObject& parent, const char* name) {
  auto& go = child(parent, name);
  auto& card = go.addComponent<CarIconInstaller>();
  card._carIcon = &child(go, "Icon").addComponent<engine::Image>();
  card._carName = &label(go, "Name");
  card._carClass = &label(go, "Class");
  card._carRating = &label(go, "Rating");
  card._carClassColors = {&child(go, "ClassColor").addComponent<engine::Image>()};
  return card;
}

}  // namespace Scenes::widgets
