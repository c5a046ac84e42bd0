#pragma once
// What a test (or the autoplay driver) does with the UI: find a widget by its object's name or by a
// path of names from a root object ("Canvas/Dialog/Yes"), then click, type or drag as a person would.
// Each action reports false, with a warning, when the widget is missing or does not take the pointer.
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"

namespace engine::ui {

// Active objects only: a hidden widget cannot be touched. A path starts at a root object of any
// loaded scene (persistent objects included); a plain name matches any object, the first created.
GameObject* findObject(std::string_view nameOrPath);

template <class T>
T* findWidget(std::string_view nameOrPath) {
  GameObject* o = findObject(nameOrPath);
  return o ? o->getComponent<T>() : nullptr;
}

bool click(std::string_view nameOrPath);  // a button, or a toggle (flips it)
// Focuses an input field and types the text; with endEdit the edit ends afterwards (onEndEdit).
bool typeText(std::string_view nameOrPath, std::string_view text, bool endEdit = true);
bool dragSlider(std::string_view nameOrPath, float normalized);
bool scrollTo(std::string_view nameOrPath, Vector2 normalizedPosition);

// Through the pointer, at the widget's screen rectangle: a press and release at its centre, or a press
// at its centre dragged in `steps` moves to a screen position. False when the object is missing or has
// no screen rectangle; what happens then is up to the elements under the pointer.
bool tap(std::string_view nameOrPath, int pointerId = 0);
bool drag(std::string_view nameOrPath, Vector2 toScreen, int steps = 5, int pointerId = 0);

}  // namespace engine::ui
