#pragma once
// The immediate-mode GUI (the debug console's window): components that implement GuiDrawer are asked
// to draw once per frame, after the frame's other work, and every control they draw is recorded. The
// record of the last pass is what a test reads; a test's click, typing or key press is delivered in
// the next pass, as a person's would be. Headless: nothing is drawn, automatic layout gives no sizes.
// A back-end (the desktop window's) draws each control as it is called, lays out the automatic ones and
// tells what the person did; the record is written all the same, with the rects it laid out.
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Gui;

enum class GuiControl {
  Box, Label, Button, TextField, Toggle, ScrollViewBegin, ScrollViewEnd, AreaBegin, AreaEnd, HorizontalBegin,
  HorizontalEnd, HorizontalSlider
};
enum class GuiKey { None, Return, KeypadEnter, Escape, Tab, Backspace };
enum class GuiEventType { Repaint, KeyDown };

struct GuiEvent {
  GuiEventType type = GuiEventType::Repaint;
  GuiKey key = GuiKey::None;
};

struct GuiStyle {
  int fontSize = 0;  // 0: the skin's size
  bool bold = false;
  Color textColor = Color::white();
  bool expandWidth = true;  // layout controls: take the row's free width
};

struct GuiItem {
  GuiControl control = GuiControl::Box;
  Rect rect;             // as given, before the matrix (empty for layout controls)
  std::string text;
  std::string name;      // control name of a text field
  Color color;           // colour times content colour when drawn
  int depth = 0;
  Matrix4x4 matrix;
  GuiStyle style;
  bool on = false;       // toggles: the value drawn
  Vector2 scroll;        // scroll views: the position drawn
  float value = 0;       // sliders: the value drawn, between `range.x` (left end) and `range.y` (right end)
  Vector2 range;
  bool enabled = true;
};

// Draws the controls of a pass as they are called. Each gets the item as recorded so far; automatic
// layout controls come with an empty rect, which the back-end sets to where it placed them (GUI units,
// before the matrix). The results are the person's: a click, an edited text, a flipped toggle, a
// scrolled view. Without a back-end a pass only records.
class GuiBackend {
 public:
  virtual ~GuiBackend() = default;
  // The person's key event for this pass (a type of Repaint when there is none).
  virtual GuiEvent beginPass() { return {}; }
  virtual void endPass() {}
  // Around each drawer's onGui; `depth` is the drawer's depth when it finished (lower is in front).
  virtual void beginDrawer(int index) {}
  virtual void endDrawer(int index, int depth) {}

  virtual void box(GuiItem& item) {}
  virtual void label(GuiItem& item) {}
  virtual bool button(GuiItem& item) { return false; }
  // True when the person changed the text, which is then in `text`.
  virtual bool textField(GuiItem& item, std::string& text) { return false; }
  // True when the person flipped it.
  virtual bool toggle(GuiItem& item) { return false; }
  // True when the person moved it, to the value then in `value`.
  virtual bool horizontalSlider(GuiItem& item) { return false; }
  // May change the position (the person scrolled).
  virtual void beginScrollView(GuiItem& item, Vector2& position) {}
  virtual void endScrollView(GuiItem& item) {}
  virtual void beginArea(GuiItem& item) {}
  virtual void endArea(GuiItem& item) {}
  virtual void beginHorizontal(GuiItem& item) {}
  virtual void endHorizontal(GuiItem& item) {}
};

// A component that draws in the GUI pass implements this too.
class GuiDrawer {
 public:
  virtual ~GuiDrawer() = default;
  virtual void onGui(Gui& gui) = 0;

 protected:
  GuiDrawer();  // makes sure the current engine runs GUI passes
};

class Gui {
 public:
  // The current engine's GUI.
  static Gui& current();

  // State of the pass; reset to these before each drawer.
  int depth = 0;  // lower is in front
  Matrix4x4 matrix;
  Color color = Color::white();
  Color contentColor = Color::white();
  bool enabled = true;

  const GuiEvent& event() const { return event_; }
  void useEvent() { event_ = GuiEvent{}; }
  static int screenWidth();   // pixels, from the device facts
  static int screenHeight();

  void box(Rect r, std::string_view text = {});
  void label(Rect r, std::string_view text, const GuiStyle& style = {});
  bool button(Rect r, std::string_view text, const GuiStyle& style = {});
  std::string textField(Rect r, std::string_view text, std::string_view controlName = {});
  bool toggle(Rect r, bool value, std::string_view text, const GuiStyle& style = {});
  Vector2 beginScrollView(Rect r, Vector2 position);
  void endScrollView();
  // A slider from leftValue to rightValue; returns the value, moved when the person dragged it.
  float horizontalSlider(Rect r, float value, float leftValue, float rightValue);

  // Automatic layout.
  void beginArea(Rect r);
  void endArea();
  void beginHorizontal();
  void endHorizontal();
  void label(std::string_view text, const GuiStyle& style = {});
  bool button(std::string_view text, const GuiStyle& style = {});
  std::string textField(std::string_view text, std::string_view controlName = {});
  bool toggle(bool value, std::string_view text, const GuiStyle& style = {});
  Vector2 beginScrollView(Vector2 position);

  // ---- the test's side ----
  const std::vector<GuiItem>& drawn() const { return drawn_; }
  // The first control of that kind drawn last pass whose text (or, for text fields, control name) matches.
  const GuiItem* find(GuiControl control, std::string_view textOrName) const;
  // Each is delivered in the next pass; false when no such control was drawn in the last one.
  bool click(std::string_view buttonText);
  bool typeInto(std::string_view controlName, std::string text);
  bool setToggle(std::string_view text, bool on);
  bool scrollTo(int scrollViewIndex, Vector2 position);
  // Sliders are told apart by their order in the pass, as they carry no text.
  bool setSlider(int sliderIndex, float value);
  void pressKey(GuiKey key);

  // One pass over the drawers (the frame loop calls it).
  void runPass();

  // The back-end that draws the passes (not owned; nullptr: record only).
  void setBackend(GuiBackend* backend) { backend_ = backend; }
  GuiBackend* backend() const { return backend_; }

 private:
  GuiItem& record(GuiControl control, Rect r, std::string_view text);
  struct Pending {
    std::optional<std::string> click;
    std::optional<std::pair<std::string, std::string>> typed;
    std::optional<std::pair<std::string, bool>> toggle;
    std::optional<std::pair<int, Vector2>> scroll;
    std::optional<std::pair<int, float>> slider;
    GuiEvent event;
  };
  std::vector<GuiItem> items_;
  std::vector<GuiItem> drawn_;
  Pending pending_;
  Pending delivering_;
  // Whether a component type draws: asking each component every pass (a cross-cast) cost more than
  // the drawing in scenes of a few thousand components.
  std::unordered_map<const std::type_info*, bool> drawerTypes_;
  GuiEvent event_;
  int scrollIndex_ = 0;
  int sliderIndex_ = 0;
  GuiBackend* backend_ = nullptr;
};

}  // namespace engine
