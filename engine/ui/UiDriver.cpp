#include "engine/ui/UiDriver.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

GameObject* findObject(std::string_view path) {
  if (path.empty()) return nullptr;
  auto& objects = Engine::current().scenes().objects();
  std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    for (auto& o : objects)
      if (o && o->alive() && o->activeInHierarchy() && o->name() == path) return o.get();
    return nullptr;
  }
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = path.substr(slash + 1);
  for (auto& o : objects) {
    if (!o || !o->alive() || o->transform().parent() || o->name() != rootName) continue;
    Transform* t = rest.empty() ? &o->transform() : o->transform().find(rest);
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

namespace {
template <class T>
T* widget(std::string_view path, const char* kind) {
  GameObject* o = findObject(path);
  T* w = o ? o->getComponent<T>() : nullptr;
  if (!w) Log::warning("UI: no active " + std::string(kind) + " at \"" + std::string(path) + "\"");
  return w;
}
bool refused(std::string_view path) {
  Log::warning("UI: \"" + std::string(path) + "\" does not take the pointer now");
  return false;
}
}  // namespace

bool click(std::string_view path) {
  GameObject* o = findObject(path);
  if (o) {
    if (Button* b = o->getComponent<Button>()) return b->click() || refused(path);
    if (Toggle* t = o->getComponent<Toggle>()) return t->click() || refused(path);
  }
  Log::warning("UI: no active button or toggle at \"" + std::string(path) + "\"");
  return false;
}

bool typeText(std::string_view path, std::string_view text, bool endEdit) {
  InputField* f = widget<InputField>(path, "input field");
  if (!f) return false;
  if (!f->acceptsPointer() || (!f->isFocused() && !f->activate())) return refused(path);
  f->type(text);
  if (endEdit) f->deactivate();
  return true;
}

bool dragSlider(std::string_view path, float normalized) {
  Slider* s = widget<Slider>(path, "slider");
  if (!s) return false;
  return s->dragTo(normalized) || refused(path);
}

bool scrollTo(std::string_view path, Vector2 position) {
  ScrollRect* s = widget<ScrollRect>(path, "scroll view");
  if (!s) return false;
  if (!pointerCanReach(*s)) return refused(path);
  s->setNormalizedPosition(position);
  return true;
}

namespace {
bool centre(std::string_view path, Vector2& out) {
  GameObject* o = findObject(path);
  Rect r = o ? screenRect(*o) : Rect{};
  if (r.width <= 0 || r.height <= 0) {
    Log::warning("UI: \"" + std::string(path) + "\" has no screen rectangle to touch");
    return false;
  }
  out = r.center();
  return true;
}
}  // namespace

bool tap(std::string_view path, int pointerId) {
  Vector2 at;
  if (!centre(path, at)) return false;
  EventSystem& es = EventSystem::current();
  es.pointerDown(pointerId, at);
  es.pointerUp(pointerId, at);
  return true;
}

bool drag(std::string_view path, Vector2 to, int steps, int pointerId) {
  Vector2 from;
  if (!centre(path, from)) return false;
  EventSystem& es = EventSystem::current();
  es.pointerDown(pointerId, from);
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) es.pointerMove(pointerId, Vector2::lerp(from, to, static_cast<float>(i) / steps));
  es.pointerUp(pointerId, to);
  return true;
}

}  // namespace engine::ui
