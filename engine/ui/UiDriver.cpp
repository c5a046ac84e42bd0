#include "engine/ui/UiDriver.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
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

}  // namespace engine::ui
