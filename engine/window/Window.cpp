/*
 * Opens an SDL window with an OpenGL 3.3 core context and wraps its size, mode, events and back
 * buffer. open() acquires the SDL subsystems, the window and the context in that order, and the
 * destructor gives them up in reverse. Once a handle is stored in the Window object, an early
 * return from open() cleans it up through that destructor. The other methods hand window_ straight
 * to SDL, so they rely on open() having succeeded.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace engine {

namespace {
// SDL counts subsystem users, so init and quit must use the same mask to stay balanced.
constexpr std::uint32_t kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
// With 50 ms between tries, ten attempts wait at most 9 * 50 = 450 ms, besides the time SDL itself
// takes.
constexpr int kDisplayAttempts = 10;

#if defined(__SANITIZE_ADDRESS__)
// Mesa unloads its driver when the last context goes; what it leaked would then have no module name for
// the leak checker's suppressions. Keeping the driver loaded keeps the names.
void keepGraphicsDriverLoaded() {
  static bool done = false;
  if (done) return;
  done = true;
  // Stops at the first path that loads. The handle need not be kept, as RTLD_NODELETE holds the
  // library in memory.
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
    if (dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) return;
}
#endif
}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<Window> {
    if (error) *error = std::move(why);
    return nullptr;
  };
#if defined(__SANITIZE_ADDRESS__)
  keepGraphicsDriverLoaded();
#endif
  // SDL falls back to drawing nowhere when it finds no display; a window nobody sees is no window. A
  // display server that is busy accepting refuses a connection now and then: a few tries before giving up.
  bool shown = false;
  std::string why;
  for (int attempt = 0; attempt < kDisplayAttempts && !shown; ++attempt) {
    if (attempt > 0) SDL_Delay(50);
    if (SDL_InitSubSystem(kSubsystems) != 0) {
      why = SDL_GetError();
      continue;
    }
    // A null driver name must not reach the std::string constructor, so it becomes an empty
    // string, which counts as no display.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    shown = !(driver.empty() || driver == "offscreen" || driver == "dummy" || driver == "evdev");
    if (!shown) {
      why = "SDL found none it can show a window on (DISPLAY or WAYLAND_DISPLAY unset or unreachable)";
      // This init succeeded, so it must be undone; otherwise the next attempt would only raise the
      // count and keep the same driver.
      SDL_QuitSubSystem(kSubsystems);
    }
  }
  if (!shown) return fail("no display: " + why);
  std::unique_ptr<Window> w(new Window());
  // SDL reads these attributes while creating the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Requests below the minimum are raised per axis: 320x900 becomes 640x900.
  const int width = std::max(options.width, WindowOptions::kMinWidth);
  const int height = std::max(options.height, WindowOptions::kMinHeight);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, flags);
  if (!window) {
    std::string why = SDL_GetError();
    // window_ is still null here, so the destructor will not quit the subsystems and this branch
    // must. Later failures leave it to the destructor.
    SDL_QuitSubSystem(kSubsystems);
    return fail("no window: " + why);
  }
  w->window_ = window;
  SDL_SetWindowMinimumSize(window, WindowOptions::kMinWidth, WindowOptions::kMinHeight);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  w->context_ = context;
  SDL_GL_MakeCurrent(window, context);
  // epoxy encodes the version as 10 * major + minor, so 3.3 is 33. It asks the driver, which needs
  // the context to be current already.
  if (epoxy_gl_version() < 33) return fail("no OpenGL 3.3: the driver offers " + std::to_string(epoxy_gl_version()));
  w->setVsync(options.vsync);
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(kSubsystems);
  }
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  // Never below 1, so callers can divide by the size or allocate from it.
  return std::max(1, w);
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return std::max(1, h);
}

void Window::setSize(int width, int height) {
  SDL_SetWindowSize(static_cast<SDL_Window*>(window_), std::max(width, WindowOptions::kMinWidth),
                    std::max(height, WindowOptions::kMinHeight));
}

void Window::setFullscreen(bool on) {
  // The flag changes only when SDL accepts the switch, so fullscreen() keeps the old answer after
  // a failure. The desktop variant keeps the display's own resolution.
  if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
}

bool Window::minimised() const {
  return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::setVsync(bool on) {
  vsync_ = on;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

bool Window::pollEvent(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

void Window::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

// Must run before swap(), since the back buffer's contents are undefined afterwards. It leaves
// framebuffer 0 bound for reading and the pack alignment at 1, which later GL code inherits.
std::vector<Color32> Window::readPixels() const {
  const int w = drawableWidth(), h = drawableHeight();
  std::vector<Color32> pixels(static_cast<std::size_t>(w) * h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

std::uint32_t Window::id() const { return SDL_GetWindowID(static_cast<SDL_Window*>(window_)); }

}  // namespace engine
