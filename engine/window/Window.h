#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context. Only engine/window includes SDL2,
// OpenGL or Dear ImGui; this header includes none of them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

union SDL_Event;

namespace engine {

struct WindowOptions {
  std::string title = "Car Game";
  int width = 1280, height = 720;  // drawable pixels asked for
  static constexpr int kMinWidth = 640, kMinHeight = 360;
  bool hidden = false;  // tests and screenshots need no window on screen
  bool vsync = true;
};

class Window {
 public:
  // A window with a current OpenGL 3.3 core context, or nullptr with the reason in `error` (no display,
  // no OpenGL 3.3).
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The size drawn into, in pixels (the device's screen size).
  int drawableWidth() const;
  int drawableHeight() const;
  void setSize(int width, int height);
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool on);
  bool minimised() const;
  // Swap interval: true waits for the display's refresh.
  void setVsync(bool on);
  bool vsync() const { return vsync_; }

  // The next pending event (false when there is none).
  bool pollEvent(SDL_Event& event);
  void swap();
  // The default framebuffer's pixels, rows from the bottom (as Texture2D keeps them).
  std::vector<Color32> readPixels() const;

  std::uint32_t id() const;  // SDL's window id
  void* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  Window() = default;
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  bool fullscreen_ = false;
  bool vsync_ = true;
};

}  // namespace engine
