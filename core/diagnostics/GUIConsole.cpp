#include "core/diagnostics/GUIConsole.h"

#include <exception>

#include "core/data/Zelm.h"
#include "core/diagnostics/ZUI.h"
#include "core/input/CommonNewInput.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

using engine::LogLevel;

const std::string GUIConsole::_separators = " ";

namespace {
GUIConsole::Words SplitWords(const std::string& line) {
  // Every blank splits: consecutive blanks give empty words.
  GUIConsole::Words words;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = line.find_first_of(GUIConsole::_separators, start);
    words.push_back(line.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return words;
}

const GUIConsole::Words& WordsOf(const engine::MessageArgs& args) {
  static const GUIConsole::Words none;
  if (args.empty()) return none;
  if (auto* w = std::any_cast<GUIConsole::Words>(&args[0])) return *w;
  return none;
}
}  // namespace

void GUIConsole::awake() {
  Zelm::console = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
  // Reachable by name like any command.
  handleMessage("CMD_hud_0", [this](const engine::MessageArgs& a) { CMD_hud_0(WordsOf(a)); });
  handleMessage("CMD_hud_1", [this](const engine::MessageArgs& a) { CMD_hud_1(WordsOf(a)); });
}

void GUIConsole::onEnable() {
  receiver_ = engine::Log::addReceiver(
      [this](const std::string& m, const std::string& s, LogLevel l) { HandleLog(m, s, l); });
}

void GUIConsole::onDisable() {
  engine::Log::removeReceiver(receiver_);
  receiver_ = 0;
}

void GUIConsole::onDestroy() {
  if (receiver_) onDisable();
  if (Zelm::console == this) Zelm::console = nullptr;
}

void GUIConsole::Append(ConsoleMessage m) {
  entries.push_back(std::move(m));
  while (entries.size() > maxEntries && !entries.empty()) entries.pop_front();
}

void GUIConsole::Execute(const std::string& args) {
  Words words = SplitWords(args);
  Append({"> " + args, "", LogLevel::Log});
  std::string method = "CMD_" + words[0];
  // The console's own commands first; any other goes to every scene object that takes it. A command
  // that throws only leaves its exception in the log.
  try {
    if (method == "CMD_hud_0")
      CMD_hud_0(words);
    else if (method == "CMD_hud_1")
      CMD_hud_1(words);
    else
      Zelm::SendMonoMessage(method, {std::any(words)});
  } catch (const std::exception& e) {
    engine::Log::exception(method + ": " + e.what());
  }
  ScrollToEnd();
}

void GUIConsole::ExecuteButton() {
  Execute(cmd);
  cmd.clear();
}

void GUIConsole::HandleLog(const std::string& message, const std::string& stackTrace, LogLevel type) {
  if (collapse && !entries.empty() && entries.back().message == message) return;
  if (type == LogLevel::Exception) {
    int& seen = _excpt[message];
    ++seen;
    if (seen > 10) return;
  }
  float now = engine::Time::time();
  if (now - _lastError > 5.0f) _nnErrors = 0;
  _lastError = now;
  ++_nnErrors;
  switch (type) {
    case LogLevel::Warning:
      return;  // counted, never shown
    case LogLevel::Log:
      _nnErrors = 0;
      break;
    case LogLevel::Error:
    case LogLevel::Assert:
    case LogLevel::Exception:
      if (_nnErrors >= 6) return;
      break;
  }
  Append({message, stackTrace, type});
  ScrollToEnd();
}

void GUIConsole::SetHudAlpha(float alpha) {
  if (auto* group = engine::findObjectOfType<engine::CanvasGroup>()) group->alpha = alpha;
}

void GUIConsole::CMD_hud_0(const Words&) { SetHudAlpha(0); }
void GUIConsole::CMD_hud_1(const Words&) { SetHudAlpha(1); }

engine::Routine GUIConsole::MobileInput() {
  _activeTouchKeyboard = engine::TouchScreenKeyboard::open("");
  co_await engine::nextFrame();
}

engine::Routine GUIConsole::ExecuteAtEndOfFrame() {
  co_await engine::endOfFrame();
  Execute(cmd);
  cmd.clear();
}

void GUIConsole::update() {
  if (_activeTouchKeyboard && _activeTouchKeyboard->visible()) return;
  // (Releasing a cursor lock while open: a phone has no cursor, and the desktop build locks none.)
  if (CommonNewInput* input = CommonNewInput::Instance.get()) {
    if (input->PlayerInput && input->PlayerInput->Player.OpenConsole->readFloat() == 1.0f) show = !show;
  }
  CommonNewInput* input = CommonNewInput::Instance.get();
  int touches = input ? input->TouchCount() : 0;
  float width = static_cast<float>(engine::Gui::screenWidth());
  float height = static_cast<float>(engine::Gui::screenHeight());
  if (touches == 1) {
    engine::TouchPhase phase = input->GetTouchPhase(0);
    engine::Vector2 pos = input->GetTouchPosition(0);
    float fromTop = height - pos.y;
    float fromRight = width - pos.x;
    if (fromRight > width * 0.4f && fromRight < width * 0.6f) {
      prevPos = fromTop;
      if (phase == engine::TouchPhase::Began) startPos = fromTop;
    } else {
      prevPos = fromTop;
    }
  } else {
    if (prevPos - startPos >= height * 0.7f) show = true;
    startPos = std::numeric_limits<float>::max();
    prevPos = 0;
  }
}

void GUIConsole::onGui(engine::Gui& gui) {
  if (engine::GameObject* block = _blockCanvas.get()) block->setActive(show);
  if (!show) return;
  float w = static_cast<float>(engine::Gui::screenWidth());
  float h = static_cast<float>(engine::Gui::screenHeight());
  gui.enabled = true;
  engine::GuiStyle buttonStyle;
  buttonStyle.textColor = engine::Color::white();
  buttonStyle.fontSize = 25;
  buttonStyle.bold = true;
  if (gui.button({w - 250, 45, 200, 70}, "Close", buttonStyle)) show = false;
  buttonStyle.fontSize = 35;
  if (gui.button({w - 450, h - 320, 400, 120}, "Execute", buttonStyle)) ExecuteButton();

  ZUI::DownScale();
  gui.depth = -6;
  const engine::GuiEvent& e = gui.event();
  if (e.type == engine::GuiEventType::KeyDown &&
      (e.key == engine::GuiKey::Return || e.key == engine::GuiKey::KeypadEnter)) {
    gui.useEvent();
    startRoutine(ExecuteAtEndOfFrame());
    return;
  }
  float aw = static_cast<float>(Pox2UI::activeWidth);
  float ah = static_cast<float>(Pox2UI::activeHeight);
  gui.box({0, 0, aw, ah});
  gui.beginArea({0, 0, aw, ah - 60});
  scrollPos = gui.beginScrollView(scrollPos);
  const ConsoleMessage* previous = nullptr;
  for (const ConsoleMessage& m : entries) {
    bool repeat = collapse && previous && previous->message == m.message;
    previous = &m;
    if (repeat) continue;
    if (m.type == LogLevel::Error || m.type == LogLevel::Exception) {
      gui.color = engine::Color{1, 0, 0, 1};
      gui.label(m.stackTrace);
      gui.label(m.message);
    } else {
      gui.color = engine::Color::white();
      gui.label(m.message);
    }
  }
  gui.color = engine::Color::white();
  gui.endScrollView();
  gui.beginHorizontal();
  cmd = gui.textField(cmd, "cmdinput");
  engine::GuiStyle toggleStyle;
  toggleStyle.expandWidth = false;
  collapse = gui.toggle(collapse, collapseLabel.text, toggleStyle);
  gui.endHorizontal();
  gui.endArea();
}
