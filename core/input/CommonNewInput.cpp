#include "core/input/CommonNewInput.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::Touchscreen;
using engine::TouchPhase;

engine::Ptr<CommonNewInput> CommonNewInput::Instance;

namespace {
Touchscreen* currentTouchscreen() {
  auto* sys = engine::Engine::current().findModule<engine::InputSystem>();
  return sys ? sys->device<Touchscreen>() : nullptr;
}
}  // namespace

void CommonNewInput::onEnable() {
  if (Instance && Instance.get() != this) {
    engine::GameObject::destroy(gameObject());
    return;
  }
  Instance = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
  if (!PlayerInput) PlayerInput = std::make_unique<NewPlayerInput>();
  PlayerInput->Enable();
}

void CommonNewInput::update() {
  if (TouchCount() > 0) {
    engine::Vector2 p = GetTouchPosition(0);
    _lastTouchPosition = {p.x, p.y, 0};
  }
}

void CommonNewInput::onDestroy() {
  if (Instance.get() == this || (Instance.raw() == this)) {
    if (PlayerInput) PlayerInput->Disable();
    Instance.reset();
  }
}

int CommonNewInput::TouchCount() const {
  Touchscreen* ts = currentTouchscreen();
  if (!ts) return 0;
  int n = 0;
  for (int i = 0; i < ts->touchSlotCount(); ++i) n += ts->touch(i).isInProgress() ? 1 : 0;
  return n;
}

TouchPhase CommonNewInput::GetTouchPhase(int touchIndex) const {
  Touchscreen* ts = currentTouchscreen();
  return ts ? ts->touch(touchIndex).phase() : TouchPhase::None;
}

engine::Vector2 CommonNewInput::GetTouchPosition(int touchIndex) const {
  Touchscreen* ts = currentTouchscreen();
  if (!ts) return {};
  engine::TouchControl& t = ts->touch(touchIndex);
  return t.isInProgress() ? t.position() : engine::Vector2{};
}

engine::TouchControl* CommonNewInput::GetTouch(int touchIndex) const {
  Touchscreen* ts = currentTouchscreen();
  return ts ? &ts->touch(touchIndex) : nullptr;
}

bool CommonNewInput::IsPressing() const { return PlayerInput && PlayerInput->UI.Click->readFloat() == 1.0f; }

engine::Vector2 CommonNewInput::Pointer() const {
  return PlayerInput ? PlayerInput->UI.Point->readVector2() : engine::Vector2{};
}
