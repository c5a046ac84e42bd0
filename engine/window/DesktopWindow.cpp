/*
 * Ties one SDL window to an engine as its screen, input and sound output. open() makes the window
 * first, then the parts that need its GL context, then the audio device; attach() hooks them into
 * the current engine. During an engine frame a small module calls back into pumpEvents() and
 * beginGuiFrame(), and the caller then runs present() to draw and swap, and pace() to wait. Window
 * events set the minimised flag, which muting, pausing and the frame rate all follow.
 */
#include "engine/window/DesktopWindow.h"

#include <SDL.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/audio/AudioMixCore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/render/Quality.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Files.h"
#include "engine/ui/Gui.h"
#include "engine/window/AudioDevice.h"
#include "engine/window/GpuResources.h"
#include "engine/window/ImGuiLayer.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/WindowInput.h"

namespace engine {

namespace {
double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Feeds the window's events in right before the devices are read, and opens ImGui's frame before the
// GUI pass (which runs in the UI phase, after this one).
class WindowModule : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Platform; }
  void onInput() override {
    if (host) host->pumpEvents();
  }
  void onRender() override {
    if (host) host->beginGuiFrame();
  }
  // Null while no window is attached: the module stays in the engine after detach(), so both
  // callbacks test it.
  DesktopWindow* host = nullptr;
};
}  // namespace

// Member order matters: scene and ui hold on to gpu, and gui and ui are built from imgui, so those
// two come first and are destroyed after their users.
struct DesktopWindow::Parts {
  GpuResources gpu;
  SceneRenderer scene{gpu};
  ImGuiLayer imgui;
  ImGuiGui gui{imgui};
  UiRenderer ui{gpu, imgui.regular(), imgui.bold()};
  WindowInput input;
  Parts(Window& w, const std::string& fonts, const std::string& locales) : imgui(w, fonts, locales), input(w, imgui, gui) {}
};

std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowOptions& options, std::string* error) {
  std::unique_ptr<DesktopWindow> d(new DesktopWindow());
  d->window_ = Window::open(options, error);
  if (!d->window_) return nullptr;
  // Parts makes GL objects in its constructor, so the window and its context must exist by now. An
  // exception from it becomes the error text, and the half-built window is closed as `d` goes out
  // of scope.
  try {
    const std::string root = TextResources::root();
    d->parts_ = std::make_unique<Parts>(*d->window_, root + "/fonts", root + "/locale");
  } catch (const std::exception& e) {
    if (error) *error = std::string("no OpenGL 3.3: ") + e.what();
    return nullptr;
  }
  d->audio_ = AudioDevice::open();  // none: a warning, and the game is silent
  return d;
}

// Detaching comes first because it still reads the audio core and the GUI backend. window_ is
// released last, as a member, which keeps the context alive for parts_.
DesktopWindow::~DesktopWindow() {
  detach();
  audio_.reset();
  parts_.reset();  // GL objects go while the context still exists
}

SceneRenderer& DesktopWindow::sceneRenderer() { return parts_->scene; }

int DesktopWindow::width() const { return window_->drawableWidth(); }
int DesktopWindow::height() const { return window_->drawableHeight(); }

void DesktopWindow::applyDrawableSize() {
  DeviceInfo info = Device::info();
  info.screenWidth = width();
  info.screenHeight = height();
  // Device info is set only on a real change, so the several size events SDL can send for one
  // resize do not each set it again.
  if (info.screenWidth != Device::info().screenWidth || info.screenHeight != Device::info().screenHeight)
    Device::setInfo(info);
}

// The engine has to be current because calls such as Gui::current() find it without being told
// which one. Detaching first lets the window move from one engine to another, and the mute state
// is set afresh since the window may already be minimised.
void DesktopWindow::attach(Engine& engine) {
  if (Engine::tryCurrent() != &engine) throw std::logic_error("DesktopWindow::attach: the engine must be the current one");
  detach();
  engine_ = &engine;
  applyDrawableSize();
  engine.module<WindowModule>().host = this;
  Gui::current().setBackend(&parts_->gui);
  parts_->input.attach(engine);
  if (audio_) {
    audio_->setMuted(minimised_);
    // Heard now: the mixer's levels and cut-off drive its groups.
    AudioMixer::main()->bindGameLayout();
    AudioModule::setOutput(audio_->core());
  }
}

// Does nothing when not attached, so it can be called repeatedly. The engine must still be alive
// here. The GUI backend and the audio output are cleared only if they are still this window's own,
// so another window that has taken over keeps its place.
void DesktopWindow::detach() {
  if (!engine_) return;
  if (auto* m = engine_->findModule<WindowModule>()) m->host = nullptr;
  Engine* outer = Engine::tryCurrent();
  if (outer == engine_ && Gui::current().backend() == &parts_->gui) Gui::current().setBackend(nullptr);
  parts_->input.detach();
  if (audio_ && AudioModule::output() == audio_->core()) AudioModule::setOutput(nullptr);
  engine_ = nullptr;
}

void DesktopWindow::pumpEvents() {
  SDL_Event e;
  while (window_->pollEvent(e)) {
    if (e.type == SDL_QUIT) {
      if (engine_) engine_->quit();
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.windowID == window_->id()) handleWindowEvent(e);
      continue;
    }
    // Key repeats are left out, so holding F11 or Alt+Enter toggles full screen once instead of
    // flickering. The press that toggles is not passed on to the input.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      const bool altEnter = (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                            (e.key.keysym.mod & KMOD_ALT);
      if (altEnter || e.key.keysym.sym == SDLK_F11) {
        window_->setFullscreen(!window_->fullscreen());
        continue;
      }
    }
    parts_->input.handle(e);
  }
  // Runs once per pump after the queue is empty, even when no event came.
  parts_->input.afterEvents();
}

void DesktopWindow::handleWindowEvent(const SDL_Event& e) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!focused_ && engine_) {
        focused_ = true;
        engine_->setApplicationFocus(true);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (focused_) {
        focused_ = false;
        // The key-up events will go to the other window, so without this a held key would stay
        // down in the game.
        parts_->input.releaseAll();  // nothing stays held while another window has the keys
        if (engine_) engine_->setApplicationFocus(false);
      }
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // The flag lets only the change through: a repeated event does not pause the engine twice.
      if (!minimised_) {
        minimised_ = true;
        if (audio_) audio_->setMuted(true);
        if (engine_) engine_->setApplicationPause(true);
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      // SDL may report the return from minimised as any of these three; the first one to arrive
      // unmutes and resumes, and the others only check the size.
      if (minimised_) {
        minimised_ = false;
        if (audio_) audio_->setMuted(false);
        if (engine_) engine_->setApplicationPause(false);
      }
      applyDrawableSize();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: applyDrawableSize(); break;
    case SDL_WINDOWEVENT_CLOSE:
      if (engine_) engine_->quit();
      break;
    default: break;
  }
}

void DesktopWindow::beginGuiFrame() {
  parts_->gui.routeMouse(parts_->imgui.mouse());
  parts_->imgui.beginFrame();
}

void DesktopWindow::present() {
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_->sdlWindow()), window_->glContext());
  parts_->gpu.beginFrame();
  // The GUI frame is normally open already, started by the module's onRender(). It is opened here
  // when no attached engine did so, because the draw list and render() below need one.
  if (!parts_->imgui.inFrame()) beginGuiFrame();
  const int w = width(), h = height();
  parts_->scene.draw(w, h);
  // ImGui's background list lies behind its windows, so the widgets appear over the scene and
  // under the console's GUI.
  parts_->ui.draw(*ImGui::GetBackgroundDrawList(), h);
  parts_->imgui.render();
  // Read before the swap, since the back buffer's content is undefined afterwards.
  if (keepFrames_) {
    auto frame = Texture2D::create(w, h, "Frame");
    frame->setPixels32(window_->readPixels());
    last_ = std::move(frame);
  }
  window_->swap();
  parts_->gpu.endFrame();
  cost_ = parts_->gpu.stats();
}

// With no target rate, vsync does the waiting inside swap() and the schedule is cleared. With one,
// vsync is off and the thread sleeps until the next due time. At 60 fps the period is 16.7 ms: a
// frame 5 ms late sleeps 11.7 ms, which keeps the average rate, while one 20 ms late starts a new
// schedule from now and sleeps the full 16.7 ms.
void DesktopWindow::pace() {
  const int fps = minimised_ ? kMinimisedFps : QualitySettings::targetFrameRate();
  const bool vsync = fps <= 0;
  if (window_->vsync() != vsync) window_->setVsync(vsync);
  if (fps <= 0) {
    nextFrameAt_ = 0;
    return;
  }
  const double period = 1.0 / fps, now = steadySeconds();
  if (nextFrameAt_ <= 0 || now - nextFrameAt_ > period) nextFrameAt_ = now;  // fell behind: no burst to catch up
  nextFrameAt_ += period;
  const double wait = nextFrameAt_ - now;
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

std::shared_ptr<Texture2D> DesktopWindow::lastFrame() const { return last_; }

bool DesktopWindow::saveLastFrame(const std::string& path) const {
  // Nothing is kept until present() has run with keepFrames(true).
  if (!last_) {
    Log::error("Window: no frame to save to " + path);
    return false;
  }
  const auto png = last_->encodeToPNG();
  if (png.empty() || !writeFileAtomic(path, png)) {
    Log::error("Window: the frame could not be written to " + path);
    return false;
  }
  return true;
}

}  // namespace engine
