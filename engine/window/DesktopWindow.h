#pragma once
// The game in a desktop window: the engine's frames drawn (scene, UI widgets, the console's GUI) and
// played with keyboard, mouse, gamepad and a tilt of the arrow keys. Attach it to an engine, then after
// each engine frame call present() and pace(). SDL2, OpenGL and Dear ImGui stay inside engine/window.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/Window.h"

namespace engine {

class AudioDevice;
class Engine;
class Texture2D;

class DesktopWindow {
 public:
  // Frames a second while minimised: enough to keep the network and the clocks going.
  static constexpr int kMinimisedFps = 10;

  // The window and everything drawn in it; nullptr with one line in `error` when there is no display or
  // no OpenGL 3.3. Fonts and locale tables come from the text resources (fonts/, locale/). The audio
  // device opens with it; without one the game is silent (a warning, no failure).
  static std::unique_ptr<DesktopWindow> open(const WindowOptions& options, std::string* error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Joins an engine: the device's screen size becomes the drawable size, the window's events reach the
  // devices right before each input update, the console's GUI is drawn with Dear ImGui. Detach before
  // the engine goes (the destructor does).
  void attach(Engine& engine);
  void detach();

  // After an engine frame: the scene, the widgets and the GUI drawn, then shown.
  void present();
  // Waits out the rest of the frame: the target frame rate when one is set, else the display's refresh;
  // 10 frames a second while minimised.
  void pace();

  // The frame present() drew last, rows from the bottom (as a Texture2D keeps them).
  std::shared_ptr<Texture2D> lastFrame() const;
  // That frame as a PNG file (written whole or not at all); false with a log line on failure.
  bool saveLastFrame(const std::string& path) const;
  // Keep each presented frame for lastFrame() (a read-back costs time, so it is off by default).
  void keepFrames(bool on) { keepFrames_ = on; }

  FrameCost lastFrameCost() const { return cost_; }
  SceneRenderer& sceneRenderer();
  Window& window() { return *window_; }
  // The sound card playing the attached engine's sound; null when there is none.
  AudioDevice* audio() { return audio_.get(); }
  bool minimised() const { return minimised_; }
  int width() const;
  int height() const;

  // Used by the engine module that feeds the window's events into each frame.
  void pumpEvents();
  void beginGuiFrame();

 private:
  DesktopWindow() = default;
  struct Parts;
  void handleWindowEvent(const SDL_Event& e);
  void applyDrawableSize();

  std::unique_ptr<Window> window_;
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<AudioDevice> audio_;
  Engine* engine_ = nullptr;
  bool minimised_ = false;
  bool focused_ = true;
  bool keepFrames_ = false;
  FrameCost cost_;
  std::shared_ptr<Texture2D> last_;
  double nextFrameAt_ = 0;  // seconds of the steady clock
};

}  // namespace engine
