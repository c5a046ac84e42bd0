#pragma once
// The immediate-mode GUI (the debug console's window): components that implement GuiDrawer are asked
// to draw once per frame, after the frame's other work, and every control they draw is recorded. The
// record of the last pass is what a test reads; a test's click, typing or key press is delivered in
// the next pass, as a person's would be. Headless: nothing is drawn, automatic layout gives no sizes.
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
  HorizontalEnd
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
  bool enabled = true;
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
  void pressKey(GuiKey key);

  // One pass over the drawers (the frame loop calls it).
  void runPass();

 private:
  GuiItem& record(GuiControl control, Rect r, std::string_view text);
  struct Pending {
    std::optional<std::string> click;
    std::optional<std::pair<std::string, std::string>> typed;
    std::optional<std::pair<std::string, bool>> toggle;
    std::optional<std::pair<int, Vector2>> scroll;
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
};

}  // namespace engine
