#pragma once
// The on-screen debug console: captures the engine log (with the collapse, per-exception and streak
// rules), shows it in an immediate-mode window and runs command lines. A command runs CMD_<first word>
// on the console itself, else it is broadcast by name to every scene object (Zelm::SendMonoMessage)
// with the word list as its one argument.
#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Gui.h"
#include "engine/ui/TouchKeyboard.h"

struct ConsoleMessage {
  std::string message;
  std::string stackTrace;
  engine::LogLevel type = engine::LogLevel::Log;
};

struct GUIContent {
  std::string text;
  std::string tooltip;
};

class GUIConsole : public engine::Component, public engine::GuiDrawer {
 public:
  using Words = std::vector<std::string>;

  bool collapse = true;  // hide repeated messages
  bool show = false;     // open
  // Oldest entries are dropped beyond maxEntries, so a long session cannot grow the list without end.
  std::deque<ConsoleMessage> entries;
  std::size_t maxEntries = 1000;
  engine::Vector2 scrollPos;
  int _nnErrors = 0;      // messages counted in the current streak
  float _lastError = 0;   // game seconds of the last counted message
  std::unordered_map<std::string, int> _excpt;  // exception text -> times seen
  std::string cmd;
  GUIContent collapseLabel{"Collapse", "Hide repeated messages."};
  std::shared_ptr<engine::TouchScreenKeyboard> _activeTouchKeyboard;
  float startPos = std::numeric_limits<float>::max();  // swipe start, pixels from the top edge
  float prevPos = 0;                                    // swipe's latest distance from the top edge
  engine::Ptr<engine::GameObject> _blockCanvas;         // blocking overlay, active while open
  static const std::string _separators;

  void Execute(const std::string& args);
  void ExecuteButton();
  void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogLevel type);
  void CMD_hud_0(const Words& argv);
  void CMD_hud_1(const Words& argv);
  // Opens the on-screen keyboard with an empty text and keeps it; nothing starts it.
  engine::Routine MobileInput();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onDestroy() override;
  void onGui(engine::Gui& gui) override;

 private:
  void Append(ConsoleMessage m);
  void ScrollToEnd() { scrollPos.y = std::numeric_limits<float>::max(); }
  void SetHudAlpha(float alpha);
  engine::Routine ExecuteAtEndOfFrame();
  int receiver_ = 0;
};
