#include "engine/ui/Gui.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Component.h"

namespace engine {

namespace {
class GuiModule : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Ui; }
  void onRender() override { gui.runPass(); }
  Gui gui;
};
}  // namespace

GuiDrawer::GuiDrawer() {
  if (Engine* e = Engine::tryCurrent()) e->module<GuiModule>();
}

Gui& Gui::current() { return Engine::current().module<GuiModule>().gui; }

int Gui::screenWidth() { return Device::info().screenWidth; }
int Gui::screenHeight() { return Device::info().screenHeight; }

GuiItem& Gui::record(GuiControl control, Rect r, std::string_view text) {
  GuiItem item;
  item.control = control;
  item.rect = r;
  item.text = std::string(text);
  item.color = color * contentColor;
  item.depth = depth;
  item.matrix = matrix;
  item.enabled = enabled;
  items_.push_back(std::move(item));
  return items_.back();
}

void Gui::box(Rect r, std::string_view text) {
  GuiItem& item = record(GuiControl::Box, r, text);
  if (backend_) backend_->box(item);
}

void Gui::label(Rect r, std::string_view text, const GuiStyle& style) {
  GuiItem& item = record(GuiControl::Label, r, text);
  item.style = style;
  if (backend_) backend_->label(item);
}

bool Gui::button(Rect r, std::string_view text, const GuiStyle& style) {
  GuiItem& item = record(GuiControl::Button, r, text);
  item.style = style;
  const bool pressed = backend_ && backend_->button(item);
  if (enabled && delivering_.click && *delivering_.click == text) {
    delivering_.click.reset();  // one click, one button
    return true;
  }
  return enabled && pressed;
}

std::string Gui::textField(Rect r, std::string_view text, std::string_view controlName) {
  std::string value(text);
  if (enabled && delivering_.typed && delivering_.typed->first == controlName) {
    value = delivering_.typed->second;
    delivering_.typed.reset();
  }
  GuiItem& item = record(GuiControl::TextField, r, value);
  item.name = std::string(controlName);
  if (backend_) {
    std::string edited = value;
    if (backend_->textField(item, edited) && enabled) value = std::move(edited);
    item.text = value;
  }
  return value;
}

bool Gui::toggle(Rect r, bool value, std::string_view text, const GuiStyle& style) {
  if (enabled && delivering_.toggle && delivering_.toggle->first == text) {
    value = delivering_.toggle->second;
    delivering_.toggle.reset();
  }
  GuiItem& item = record(GuiControl::Toggle, r, text);
  item.on = value;
  item.style = style;
  if (backend_ && backend_->toggle(item) && enabled) value = item.on = !value;
  return value;
}

Vector2 Gui::beginScrollView(Rect r, Vector2 position) {
  int index = scrollIndex_++;
  if (delivering_.scroll && delivering_.scroll->first == index) {
    position = delivering_.scroll->second;
    delivering_.scroll.reset();
  }
  GuiItem& item = record(GuiControl::ScrollViewBegin, r, {});
  if (backend_) backend_->beginScrollView(item, position);
  item.scroll = position;
  return position;
}

void Gui::endScrollView() {
  GuiItem& item = record(GuiControl::ScrollViewEnd, {}, {});
  if (backend_) backend_->endScrollView(item);
}

float Gui::horizontalSlider(Rect r, float value, float leftValue, float rightValue) {
  const int index = sliderIndex_++;
  const float lo = std::min(leftValue, rightValue), hi = std::max(leftValue, rightValue);
  if (enabled && delivering_.slider && delivering_.slider->first == index) {
    value = delivering_.slider->second;
    delivering_.slider.reset();
  }
  // A value from outside the range (or not a number) shows and returns the nearest end.
  value = std::isnan(value) ? lo : std::clamp(value, lo, hi);
  GuiItem& item = record(GuiControl::HorizontalSlider, r, {});
  item.value = value;
  item.range = {leftValue, rightValue};
  if (backend_ && backend_->horizontalSlider(item) && enabled)
    value = std::isnan(item.value) ? lo : std::clamp(item.value, lo, hi);
  item.value = value;
  return value;
}

void Gui::beginArea(Rect r) {
  GuiItem& item = record(GuiControl::AreaBegin, r, {});
  if (backend_) backend_->beginArea(item);
}

void Gui::endArea() {
  GuiItem& item = record(GuiControl::AreaEnd, {}, {});
  if (backend_) backend_->endArea(item);
}

void Gui::beginHorizontal() {
  GuiItem& item = record(GuiControl::HorizontalBegin, {}, {});
  if (backend_) backend_->beginHorizontal(item);
}

void Gui::endHorizontal() {
  GuiItem& item = record(GuiControl::HorizontalEnd, {}, {});
  if (backend_) backend_->endHorizontal(item);
}
void Gui::label(std::string_view text, const GuiStyle& style) { label(Rect{}, text, style); }
bool Gui::button(std::string_view text, const GuiStyle& style) { return button(Rect{}, text, style); }
std::string Gui::textField(std::string_view text, std::string_view controlName) {
  return textField(Rect{}, text, controlName);
}
bool Gui::toggle(bool value, std::string_view text, const GuiStyle& style) {
  return toggle(Rect{}, value, text, style);
}
Vector2 Gui::beginScrollView(Vector2 position) { return beginScrollView(Rect{}, position); }

const GuiItem* Gui::find(GuiControl control, std::string_view textOrName) const {
  for (const GuiItem& i : drawn_) {
    if (i.control != control) continue;
    if ((control == GuiControl::TextField ? i.name : i.text) == textOrName) return &i;
  }
  return nullptr;
}

bool Gui::click(std::string_view buttonText) {
  if (!find(GuiControl::Button, buttonText)) return false;
  pending_.click = std::string(buttonText);
  return true;
}

bool Gui::typeInto(std::string_view controlName, std::string text) {
  if (!find(GuiControl::TextField, controlName)) return false;
  pending_.typed = std::make_pair(std::string(controlName), std::move(text));
  return true;
}

bool Gui::setToggle(std::string_view text, bool on) {
  if (!find(GuiControl::Toggle, text)) return false;
  pending_.toggle = std::make_pair(std::string(text), on);
  return true;
}

bool Gui::scrollTo(int scrollViewIndex, Vector2 position) {
  int n = 0;
  for (const GuiItem& i : drawn_) n += i.control == GuiControl::ScrollViewBegin ? 1 : 0;
  if (scrollViewIndex < 0 || scrollViewIndex >= n) return false;
  pending_.scroll = std::make_pair(scrollViewIndex, position);
  return true;
}

bool Gui::setSlider(int sliderIndex, float value) {
  int n = 0;
  for (const GuiItem& i : drawn_) n += i.control == GuiControl::HorizontalSlider ? 1 : 0;
  if (sliderIndex < 0 || sliderIndex >= n) return false;
  pending_.slider = std::make_pair(sliderIndex, value);
  return true;
}

void Gui::pressKey(GuiKey key) { pending_.event = GuiEvent{GuiEventType::KeyDown, key}; }

void Gui::runPass() {
  delivering_ = std::move(pending_);
  pending_ = Pending{};
  items_.clear();
  scrollIndex_ = 0;
  sliderIndex_ = 0;
  Engine* engine = Engine::tryCurrent();
  if (engine) {
    std::vector<Ptr<Component>> drawers;
    for (Component* c : engine->components()) {
      if (!c || !c->isActiveAndEnabled()) continue;
      auto [type, added] = drawerTypes_.try_emplace(&typeid(*c), false);
      if (added) type->second = dynamic_cast<GuiDrawer*>(c) != nullptr;
      if (type->second) drawers.emplace_back(c);
    }
    // A test's key comes first, then the person's. A drawer that uses the event takes it from the ones
    // after it.
    const GuiEvent person = backend_ ? backend_->beginPass() : GuiEvent{};
    event_ = delivering_.event.type != GuiEventType::Repaint ? delivering_.event : person;
    int index = 0;
    for (auto& p : drawers) {
      Component* c = p.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      depth = 0;
      matrix = Matrix4x4::identity();
      color = contentColor = Color::white();
      enabled = true;
      if (backend_) backend_->beginDrawer(index);
      try {
        dynamic_cast<GuiDrawer*>(c)->onGui(*this);
      } catch (const std::exception& e) {
        Log::exception(std::string("onGui: ") + e.what());
      }
      if (backend_) backend_->endDrawer(index, depth);
      ++index;
    }
    if (backend_) backend_->endPass();
  }
  event_ = GuiEvent{};
  drawn_ = std::move(items_);
  items_.clear();
}

}  // namespace engine
