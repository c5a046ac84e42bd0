#pragma once
// Dear ImGui inside the window: its context on SDL2 and OpenGL 3, a font atlas of DejaVu Sans and Sans
// Bold holding every character of the locale tables, and the console's immediate-mode GUI drawn with it
// (ImGuiGui, the Gui back-end). Internal to engine/window.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/ui/Gui.h"

union SDL_Event;

namespace engine {

class Window;

class ImGuiLayer {
 public:
  static constexpr float kAtlasPixels = 32.0f;  // glyphs are rasterised at this size and scaled

  // Needs the window's context current. Fonts come from `fontFolder` (DejaVuSans.ttf, DejaVuSans-Bold.ttf);
  // the characters from every text under `localeFolder`.
  ImGuiLayer(Window& window, const std::string& fontFolder, const std::string& localeFolder);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // SDL's event for ImGui (keys, text, wheel; the mouse is set with setMouse).
  void feed(const SDL_Event& event);
  // ImGui holds the keyboard: a text field of the GUI is being edited.
  bool editingText() const;
  // Where the mouse is (pixels from the top left) and its buttons, for the next frame. A press that
  // also ended since the last frame counts as held for one frame, so no click is lost.
  void setMouse(Vector2 topLeftPosition, bool down[3]);
  // Starts ImGui's frame (before the GUI pass); draws what it collected (after the scene).
  void beginFrame();
  void render();
  bool inFrame() const { return inFrame_; }
  ImVec2 mouse() const { return mouse_; }

  ImFont* regular() const { return regular_; }
  ImFont* bold() const { return bold_; }

 private:
  ImGuiContext* context_ = nullptr;
  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  ImVector<ImWchar> ranges_;  // must outlive the atlas
  bool inFrame_ = false;
  ImVec2 mouse_{-FLT_MAX, -FLT_MAX};
  bool mouseDown_[3] = {false, false, false};
};

// The console's GUI on ImGui: every Gui call issues that control at once, at its rect through the GUI
// matrix (or laid out by ImGui), and reports what the person did. One ImGui window per drawer, stacked
// by the drawer's depth.
class ImGuiGui : public GuiBackend {
 public:
  explicit ImGuiGui(ImGuiLayer& layer) : layer_(layer) {}

  // A key the person pressed since the last pass (Return, Enter...): the next pass's event.
  void queueKey(GuiKey key) { pendingKey_ = key; }
  // True when the last pass drew a control under that screen position (pixels from the top left).
  bool controlAt(Vector2 topLeftPosition) const;
  // Before ImGui's frame starts (it finds the window under the mouse then): the mouse belongs to the
  // drawer in front that has a control under it, and passes through the others.
  void routeMouse(ImVec2 mouse);

  GuiEvent beginPass() override;
  void endPass() override;
  void beginDrawer(int index) override;
  void endDrawer(int index, int depth) override;
  void box(GuiItem& item) override;
  void label(GuiItem& item) override;
  bool button(GuiItem& item) override;
  bool textField(GuiItem& item, std::string& text) override;
  bool toggle(GuiItem& item) override;
  bool horizontalSlider(GuiItem& item) override;
  void beginScrollView(GuiItem& item, Vector2& position) override;
  void endScrollView(GuiItem& item) override;
  void beginArea(GuiItem& item) override;
  void endArea(GuiItem& item) override;
  void beginHorizontal(GuiItem& item) override;
  void endHorizontal(GuiItem& item) override;

 private:
  enum class Open { Area, Scroll, Horizontal };
  struct Row {
    bool first = true;
    float fixedWidth = 0;  // of the row's controls that keep their own width, as measured last pass
    float measuring = 0;
  };
  bool active() const { return inDrawer_ && layer_.inFrame(); }
  ImRect screenRect(const GuiItem& item) const;
  Rect toGui(const GuiItem& item, ImVec2 min, ImVec2 max) const;
  float fontPixels(const GuiItem& item) const;
  // Font, colour and place for the next control; `layout` tells an automatic one.
  void prepare(const GuiItem& item, bool layout);
  void finish(GuiItem& item, bool layout, bool pushedBold);
  void closeOpen();
  // Room left from the cursor to the end of the innermost area (or window).
  ImVec2 room() const;

  ImGuiLayer& layer_;
  GuiKey pendingKey_ = GuiKey::None;
  bool inDrawer_ = false;
  int controlIndex_ = 0;
  int rowIndex_ = 0;
  int scrollIndex_ = 0;
  std::vector<Open> open_;
  std::vector<ImVec2> areaEnds_;  // bottom right of each open area, screen pixels
  std::vector<Row*> rows_;
  std::map<std::pair<int, int>, Row> rowMemory_;           // (drawer, row) -> widths
  std::map<std::pair<int, int>, float> tailMemory_;         // (drawer, scroll view) -> height below it
  std::map<std::pair<int, int>, Vector2> scrollReported_;   // (drawer, scroll view) -> position given
  std::vector<std::pair<int, float>> scrollTails_;          // open scroll views: index, bottom
  int drawer_ = 0;
  std::vector<std::pair<int, std::string>> windows_;  // this pass: depth, window name
  struct Control {
    ImRect rect;
    int drawer;
  };
  std::vector<Control> controls_;             // of the last pass
  std::map<int, int> depths_;                  // drawer -> its depth, last pass
  int mouseDrawer_ = -1;  // the drawer in front with a control under the mouse: the mouse is its alone
};

}  // namespace engine
