#pragma once
// A hidden window on its own engine, small scenes in it, and the drawn pixels read back. A test that
// cannot open its display fails (scripts/with-display gives it one).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/device/Device.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/DesktopWindow.h"

namespace engine::testing {

class WindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640, kHeight = 360;

  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    QualitySettings::resetToDefaults();
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    window_ = DesktopWindow::open(o, &error);
    ASSERT_TRUE(window_) << "the window tests need a display: " << error;
    window_->keepFrames(true);
    window_->attach(*engine_);
  }

  void TearDown() override {
    window_.reset();
    engine_.reset();
    QualitySettings::resetToDefaults();
    Device::reset();
  }

  // One engine frame, drawn.
  void frame() {
    engine_->runFrame();
    window_->present();
  }
  Color32 pixel(int x, int y) const { return window_->lastFrame()->getPixel32(x, y); }
  Color32 pixel(Vector3 screen) const {
    return pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  static int brightness(Color32 c) { return c.r + c.g + c.b; }

  // An unlit look: black background, no ambient light unless a test wants it.
  Camera& camera(Vector3 position, Vector3 lookAt, Color background = Color::black()) {
    GameObject& o = GameObject::create("Camera");
    o.transform().setPosition(position);
    o.transform().lookAt(lookAt);
    Camera& c = o.addComponent<Camera>();
    c.backgroundColor = background;
    return c;
  }

  static std::shared_ptr<Material> colour(Color c) {
    auto m = Material::create("Standard", "Test");
    m->setColor(c);
    return m;
  }

  GameObject& solid(std::shared_ptr<Mesh> mesh, Vector3 position, std::shared_ptr<Material> material,
                    const std::string& name = "Solid") {
    GameObject& o = GameObject::create(name);
    o.transform().setPosition(position);
    o.addComponent<MeshFilter>().setSharedMesh(std::move(mesh));
    o.addComponent<MeshRenderer>().setSharedMaterial(std::move(material));
    return o;
  }

  Light& light(LightType type, Vector3 position, Vector3 lookAt, Color c = Color::white(), float intensity = 1) {
    GameObject& o = GameObject::create("Light");
    o.transform().setPosition(position);
    o.transform().lookAt(lookAt);
    Light& l = o.addComponent<Light>();
    l.type = type;
    l.color = c;
    l.intensity = intensity;
    return l;
  }

  // A UI child of `size` whose lower left corner stands at `at` (canvas units from the lower left).
  static GameObject& placed(GameObject& parent, const char* name, Vector2 at, Vector2 size) {
    GameObject& o = GameObject::createChild(parent, name);
    RectTransform& r = o.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.sizeDelta = size;
    r.anchoredPosition = at;
    return o;
  }

  // Events as SDL would deliver them to this window.
  void push(SDL_Event e) { SDL_PushEvent(&e); }
  SDL_Event keyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window_->window().id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return e;
  }
  // At a point of drawable pixels from the lower left (the window's points are its pixels here).
  SDL_Event mouseEvent(Uint32 type, Vector2 at) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(at.x), y = window_->height() - 1 - static_cast<int>(at.y);
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = window_->window().id();
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = window_->window().id();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_->window().id();
    e.window.event = id;
    return e;
  }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<DesktopWindow> window_;
};

}  // namespace engine::testing
