/*
 * Runs Dear ImGui on the window's SDL2 and OpenGL 3 context and draws the GUI back-end's controls
 * with it. Input is stored first, the mouse is given to one drawer, beginFrame opens the ImGui
 * frame, the GUI pass issues its controls drawer by drawer, and render draws the result; controls
 * issued outside a frame do nothing. A pass also records control rects, depths and sizes that
 * later passes read to route the mouse and to lay out rows and scroll views. Row and scroll
 * records are keyed by order of issue, so they fit only while a drawer issues its containers in a
 * steady order.
 */
#include "engine/window/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/window/Window.h"

namespace engine {

namespace {
// Reads the bytes unchanged, so UTF-8 text reaches the glyph builder as stored. A file that can't
// be opened gives an empty string.
std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

ImGuiLayer::ImGuiLayer(Window& window, const std::string& fontFolder, const std::string& localeFolder) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  // ImGui keeps one global current context, so the methods that go on to use it select this one
  // again first.
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the layout is kept between runs
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowBorderSize = 0;

  // Every character any locale table holds, so a text in any of the five languages draws whole.
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
  std::error_code ec;
  // With the error code, a missing folder gives an empty range instead of throwing; the atlas then
  // holds the default ranges and the symbols below.
  for (const auto& entry : std::filesystem::directory_iterator(localeFolder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") builder.AddText(readText(entry.path()).c_str());
  builder.AddText("…—–«»←→↑↓•©®™€₽");
  // The atlas keeps only a pointer to these ranges and reads them when it is built, after the
  // constructor has returned, so they live in a member and not in a local.
  builder.BuildRanges(&ranges_);
  ImFontConfig config;
  config.OversampleH = 2;
  const std::string regular = fontFolder + "/DejaVuSans.ttf", bold = fontFolder + "/DejaVuSans-Bold.ttf";
  // The file is checked first because ImGui asserts on a font file it can't open.
  if (std::filesystem::is_regular_file(regular, ec))
    regular_ = io.Fonts->AddFontFromFileTTF(regular.c_str(), kAtlasPixels, &config, ranges_.Data);
  if (std::filesystem::is_regular_file(bold, ec))
    bold_ = io.Fonts->AddFontFromFileTTF(bold.c_str(), kAtlasPixels, &config, ranges_.Data);
  if (!regular_) {
    Log::warning("Window: no font at " + regular + ", texts use the built-in font (Latin only)");
    ImFontConfig fallback;
    fallback.SizePixels = kAtlasPixels;
    regular_ = io.Fonts->AddFontDefault(&fallback);
  }
  // Bold text then draws in the regular face, and callers can push bold() without a null check.
  if (!bold_) bold_ = regular_;
  // Without this ImGui would default to the first font added, which is the bold one when only that
  // file exists.
  io.FontDefault = regular_;

  ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.sdlWindow()), window.glContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

// Closes a frame left open, then shuts the back-ends down before the context, since they keep
// their data in it. The OpenGL part frees its objects here, so the GL context must still exist.
ImGuiLayer::~ImGuiLayer() {
  ImGui::SetCurrentContext(context_);
  if (inFrame_) ImGui::EndFrame();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

void ImGuiLayer::feed(const SDL_Event& event) {
  ImGui::SetCurrentContext(context_);
  // The mouse comes from setMouse: SDL's polled state misses events that were queued by hand.
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return;
    default:
      ImGui_ImplSDL2_ProcessEvent(&event);
  }
}

// The context is compared first because GetIO reads whichever context is current.
bool ImGuiLayer::editingText() const { return ImGui::GetCurrentContext() == context_ && ImGui::GetIO().WantTextInput; }

// Only stores the state; beginFrame hands it to ImGui, so a later call before that frame replaces
// an earlier one.
void ImGuiLayer::setMouse(Vector2 p, bool down[3]) {
  mouse_ = ImVec2(p.x, p.y);
  for (int i = 0; i < 3; ++i) mouseDown_[i] = down[i];
}

// The back-ends fill in display size and input first, this method then corrects them, and
// ImGui::NewFrame reads the result. Moving the corrections after NewFrame would delay them by a
// frame.
void ImGuiLayer::beginFrame() {
  ImGui::SetCurrentContext(context_);
  if (inFrame_) ImGui::EndFrame();  // a frame that was never drawn
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Drawable pixels: the GUI's coordinates are the device's screen pixels.
  io.DisplaySize = ImVec2(io.DisplaySize.x * io.DisplayFramebufferScale.x, io.DisplaySize.y * io.DisplayFramebufferScale.y);
  // The factor is already in DisplaySize: an 800x600 window at scale 2 is now 1600x1200 at scale
  // 1. Leaving 2 here would apply it again when the draw data is rendered.
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // Written after the SDL back-end's NewFrame, which may set the mouse itself and would otherwise
  // win.
  io.MousePos = mouse_;
  for (int i = 0; i < 3; ++i) io.MouseDown[i] = mouseDown_[i];
  ImGui::NewFrame();
  inFrame_ = true;
}

// Without an open frame nothing happens, so a second call in the same frame draws nothing more.
void ImGuiLayer::render() {
  if (!inFrame_) return;
  ImGui::SetCurrentContext(context_);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  inFrame_ = false;
}

// ---- the GUI back-end ----

namespace {
constexpr float kSkinFontSize = 14.0f;  // GUI units of a control whose style gives no size
// A drawer's window covers the whole display, so it must not paint a background, take focus or
// come forward on a click; endPass alone decides the stacking.
constexpr ImGuiWindowFlags kDrawerFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                          ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                                          ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse;
ImU32 toImColor(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Font size in pixels inside the current window: ImGui multiplies a child's scale by its parent's.
void useFontPixels(float pixels) {
  // At an atlas size of 32, 14 pixels need a scale of 14 / 32 = 0.4375. In a child whose parent
  // already has 0.4375 the same 14 pixels need a scale of 1. The lower bound keeps a zero parent
  // scale from dividing by zero.
  ImGuiWindow* w = ImGui::GetCurrentWindow();
  const float parent = w->ParentWindow ? w->ParentWindow->FontWindowScale : 1.0f;
  ImGui::SetWindowFontScale(pixels / (ImGuiLayer::kAtlasPixels * std::max(parent, 1e-3f)));
}
}  // namespace

// Works on the controls, depths and windows of the last pass, so it must run before beginPass
// clears them. With controls of drawers at depth 0 and 5 under the mouse, the one at depth 0 gets
// it.
void ImGuiGui::routeMouse(ImVec2 m) {
  // Drawers stack like windows, but a place without a control lets the mouse through to the one behind.
  mouseDrawer_ = -1;
  int best = 0;
  for (const Control& c : controls_) {
    if (!c.rect.Contains(m)) continue;
    // A drawer whose endDrawer did not record a depth counts as depth 0.
    const int depth = depths_.count(c.drawer) ? depths_[c.drawer] : 0;
    if (mouseDrawer_ < 0 || depth < best) {
      mouseDrawer_ = c.drawer;
      best = depth;
    }
  }
  for (const auto& [depth, name] : windows_)
    if (ImGuiWindow* w = ImGui::FindWindowByName(name.c_str())) {
      const bool mine = name == "##gui" + std::to_string(mouseDrawer_);
      // Set on the live window because ImGui::NewFrame looks for the hovered window by these
      // flags, before beginDrawer can pass new ones to Begin.
      w->Flags = mine ? (w->Flags & ~ImGuiWindowFlags_NoMouseInputs) : (w->Flags | ImGuiWindowFlags_NoMouseInputs);
    }
}

// Drops the last pass's records and hands out the pending key once. Only one key is held, so of
// several queued between two passes the last one counts.
GuiEvent ImGuiGui::beginPass() {
  controls_.clear();
  depths_.clear();
  windows_.clear();
  drawer_ = 0;
  GuiEvent e;
  if (pendingKey_ != GuiKey::None) {
    e.type = GuiEventType::KeyDown;
    e.key = pendingKey_;
    pendingKey_ = GuiKey::None;
  }
  return e;
}

// Windows are brought to the front one after another: depths 0, 10 and 5 are raised as 10, 5, 0,
// which leaves 0 on top. The stable sort keeps equal depths in the order they were drawn.
void ImGuiGui::endPass() {
  if (!layer_.inFrame()) return;
  // Deeper drawers first; the one with the lowest depth ends in front.
  std::stable_sort(windows_.begin(), windows_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [depth, name] : windows_)
    if (ImGuiWindow* w = ImGui::FindWindowByName(name.c_str())) ImGui::BringWindowToDisplayFront(w);
}

// Disabled controls and whole scroll views count too; boxes and labels are not recorded.
bool ImGuiGui::controlAt(Vector2 p) const {
  for (const Control& c : controls_)
    if (c.rect.Contains(ImVec2(p.x, p.y))) return true;
  return false;
}

// Restarting the counters lets the nth control, row or scroll view meet its own ImGui id and
// stored sizes again in the next pass. Outside a frame inDrawer_ stays false, which turns the
// drawer's control calls into no-ops.
void ImGuiGui::beginDrawer(int index) {
  drawer_ = index;
  controlIndex_ = rowIndex_ = scrollIndex_ = 0;
  open_.clear();
  areaEnds_.clear();
  rows_.clear();
  scrollTails_.clear();
  inDrawer_ = layer_.inFrame();
  if (!inDrawer_) return;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  const std::string name = "##gui" + std::to_string(index);
  // No padding: the GUI's rects are the screen's, from its very edge.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  // Begin replaces the window's flags, so routeMouse's choice has to be repeated here or it would
  // be lost.
  ImGui::Begin(name.c_str(), nullptr, kDrawerFlags | (index == mouseDrawer_ ? 0 : ImGuiWindowFlags_NoMouseInputs));
  ImGui::PopStyleVar();
  // The 0 holds the place until endDrawer learns the depth.
  windows_.emplace_back(0, name);
}

// ImGui measures to the edge of the window and knows nothing of areas. With the cursor at x 120 in
// an area ending at 500, a 1600 wide window offers 1480 but the area only 380. Directly inside a
// scroll view the child window's own region counts. The result can be negative past an area's end,
// so callers apply a minimum.
ImVec2 ImGuiGui::room() const {
  const ImVec2 avail = ImGui::GetContentRegionAvail();
  if (areaEnds_.empty() || (!open_.empty() && open_.back() == Open::Scroll)) return avail;
  const ImVec2 cursor = ImGui::GetCursorScreenPos();
  return ImVec2(std::min(avail.x, areaEnds_.back().x - cursor.x), std::min(avail.y, areaEnds_.back().y - cursor.y));
}

// Unwinds from the innermost container out, as ImGui needs its begin and end calls nested, and
// pops the matching side stack with each. Measurements of unfinished rows and areas are not
// stored, so the last complete ones stay in use.
void ImGuiGui::closeOpen() {
  // A drawer that threw half-way leaves its containers open.
  while (!open_.empty()) {
    switch (open_.back()) {
      case Open::Area:
        ImGui::EndGroup();
        ImGui::PopClipRect();
        areaEnds_.pop_back();
        break;
      case Open::Scroll:
        ImGui::EndChild();
        break;
      case Open::Horizontal:
        ImGui::EndGroup();
        rows_.pop_back();
        break;
    }
    open_.pop_back();
  }
}

// The depth arrives only now, so it is filled into the entry beginDrawer added last; drawers
// therefore can't be nested. endPass sorts by it and the next routeMouse compares it.
void ImGuiGui::endDrawer(int index, int depth) {
  if (!inDrawer_) return;
  closeOpen();
  ImGui::End();
  windows_.back().first = depth;
  depths_[index] = depth;
  inDrawer_ = false;
}

// Maps two opposite corners and sorts them, so a negative scale still gives a valid rect. At scale
// 2 the rect at (10, 20) sized 100x30 spans (20, 40) to (220, 100).
ImRect ImGuiGui::screenRect(const GuiItem& item) const {
  const Vector3 a = item.matrix.multiplyPoint3x4({item.rect.x, item.rect.y, 0});
  const Vector3 b = item.matrix.multiplyPoint3x4({item.rect.x + item.rect.width, item.rect.y + item.rect.height, 0});
  return ImRect(ImVec2(std::min(a.x, b.x), std::min(a.y, b.y)), ImVec2(std::max(a.x, b.x), std::max(a.y, b.y)));
}

// The way back from screenRect: at scale 2, (20, 40) to (220, 100) becomes (10, 20) sized 100x30.
// It needs a matrix that can be inverted.
Rect ImGuiGui::toGui(const GuiItem& item, ImVec2 min, ImVec2 max) const {
  const Matrix4x4 inv = item.matrix.inverse();
  const Vector3 a = inv.multiplyPoint3x4({min.x, min.y, 0}), b = inv.multiplyPoint3x4({max.x, max.y, 0});
  return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// A style without a size under a matrix factor of 2 gives 14 * 2 = 28 pixels.
float ImGuiGui::fontPixels(const GuiItem& item) const {
  const float size = item.style.fontSize > 0 ? static_cast<float>(item.style.fontSize) : kSkinFontSize;
  return size * std::abs(item.matrix.get(1, 1));
}

// Opens the id, colour and disabled scopes that finish closes, so the two must be called in pairs.
// The id is the control's number in the drawer, which keeps equal texts apart but also means a
// control loses its ImGui state when the number of controls before it changes.
void ImGuiGui::prepare(const GuiItem& item, bool layout) {
  ImGui::PushID(controlIndex_++);
  useFontPixels(fontPixels(item));
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(item.color.r * item.style.textColor.r, item.color.g * item.style.textColor.g,
                                              item.color.b * item.style.textColor.b, item.color.a * item.style.textColor.a));
  if (!item.enabled) ImGui::BeginDisabled();
  if (layout) {
    if (!rows_.empty()) {
      // ImGui starts a new line after each item; all but the first control of a row are pulled
      // back up beside the previous one.
      if (!rows_.back()->first) ImGui::SameLine();
      rows_.back()->first = false;
    }
  } else {
    ImGui::SetCursorScreenPos(screenRect(item).Min);
  }
}

// Reads the rect of the last ImGui item, so it must follow the control with no other item in
// between.
void ImGuiGui::finish(GuiItem& item, bool layout, bool pushedBold) {
  if (!item.enabled) ImGui::EndDisabled();
  if (pushedBold) ImGui::PopFont();
  ImGui::PopStyleColor();
  ImGui::PopID();
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  if (layout) item.rect = toGui(item, min, max);
  // Sums what the row's fixed controls need: widths of 60 and 80 with a spacing of 8 give 156.
  // Expanding controls are left out because they are sized from this sum.
  if (!rows_.empty() && !item.style.expandWidth) rows_.back()->measuring += max.x - min.x + ImGui::GetStyle().ItemSpacing.x;
}

// Painted straight into the draw list without an ImGui item, so it takes no layout space, id or
// mouse input, and needs neither prepare nor finish.
void ImGuiGui::box(GuiItem& item) {
  if (!active()) return;
  const ImRect r = screenRect(item);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(r.Min, r.Max, toImColor(Color{0.1f, 0.1f, 0.1f, 0.75f} * Color{1, 1, 1, item.color.a}), 4.0f);
  if (!item.text.empty()) {
    const float px = kSkinFontSize * std::abs(item.matrix.get(1, 1));
    const ImVec2 size = layer_.regular()->CalcTextSizeA(px, FLT_MAX, 0, item.text.c_str());
    // Centres the title: between x 100 and 300, a text 60 wide starts at (400 - 60) / 2 = 170.
    dl->AddText(layer_.regular(), px, ImVec2((r.Min.x + r.Max.x - size.x) * 0.5f, r.Min.y + 2), toImColor(item.color),
                item.text.c_str());
  }
}

void ImGuiGui::label(GuiItem& item) {
  if (!active()) return;
  // A rect with neither width nor height asks for automatic layout, here and in the other
  // controls; finish then writes the place ImGui chose back into the item.
  const bool layout = item.rect.width <= 0 && item.rect.height <= 0;
  prepare(item, layout);
  const bool bold = item.style.bold;
  // Both fonts are requested at the same atlas size, so the scale set in prepare fits the bold one
  // as well.
  if (bold) ImGui::PushFont(layer_.bold());
  if (layout) {
    // Passed as an argument and not as the format, so a percent sign in the text is drawn as it
    // is.
    ImGui::TextWrapped("%s", item.text.c_str());
  } else {
    const ImRect r = screenRect(item);
    // The wrap position is relative to the window; a drawer's window starts at the screen's
    // corner, so there the screen x can be used directly.
    ImGui::PushTextWrapPos(r.Max.x);
    ImGui::TextUnformatted(item.text.c_str());
    ImGui::PopTextWrapPos();
  }
  finish(item, layout, bold);
}

bool ImGuiGui::button(GuiItem& item) {
  if (!active()) return false;
  const bool layout = item.rect.width <= 0 && item.rect.height <= 0;
  prepare(item, layout);
  const bool bold = item.style.bold;
  if (bold) ImGui::PushFont(layer_.bold());
  ImVec2 size(0, 0);
  // An automatic button keeps the size (0, 0), which makes ImGui fit it to its text.
  if (!layout) size = screenRect(item).GetSize();
  const bool pressed = ImGui::Button(item.text.c_str(), size);
  controls_.push_back({ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), drawer_});
  finish(item, layout, bold);
  return pressed;
}

bool ImGuiGui::textField(GuiItem& item, std::string& text) {
  if (!active()) return false;
  const bool layout = item.rect.width <= 0 && item.rect.height <= 0;
  prepare(item, layout);
  if (layout) {
    // An expanding field takes the row's width but what its fixed controls needed last pass.
    float room = this->room().x;
    // With 400 left and 156 measured for the fixed controls, the field gets 244. In a row's first
    // pass fixedWidth is 0, so the right width appears one pass later.
    if (!rows_.empty() && item.style.expandWidth) room -= rows_.back()->fixedWidth;
    ImGui::SetNextItemWidth(std::max(room, 40.0f));
  } else {
    ImGui::SetNextItemWidth(screenRect(item).GetWidth());
  }
  // The leading ## hides the label and leaves it as the id only, so a changed name makes a new
  // field for ImGui.
  const std::string label = "##" + (item.name.empty() ? std::string("field") : item.name);
  const bool changed = ImGui::InputText(label.c_str(), &text);
  controls_.push_back({ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), drawer_});
  finish(item, layout, false);
  return changed;
}

bool ImGuiGui::toggle(GuiItem& item) {
  if (!active()) return false;
  const bool layout = item.rect.width <= 0 && item.rect.height <= 0;
  prepare(item, layout);
  const bool bold = item.style.bold;
  if (bold) ImGui::PushFont(layer_.bold());
  // The checkbox works on a copy: the return value reports the flip and item.on stays as it was.
  bool value = item.on;
  const bool flipped = ImGui::Checkbox(item.text.c_str(), &value);
  controls_.push_back({ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), drawer_});
  finish(item, layout, bold);
  return flipped;
}

bool ImGuiGui::horizontalSlider(GuiItem& item) {
  if (!active()) return false;
  const bool layout = item.rect.width <= 0 && item.rect.height <= 0;
  prepare(item, layout);
  // Without a rect the slider fills the room left, but keeps at least 40 pixels in a crowded area.
  ImGui::SetNextItemWidth(layout ? std::max(room().x, 40.0f) : screenRect(item).GetWidth());
  float value = item.value;
  const bool moved = ImGui::SliderFloat("##slider", &value, item.range.x, item.range.y, "");
  controls_.push_back({ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), drawer_});
  finish(item, layout, false);
  if (moved) item.value = value;
  return moved;
}

void ImGuiGui::beginScrollView(GuiItem& item, Vector2& position) {
  if (!active()) return;
  const int index = scrollIndex_++;
  const bool layout = item.rect.width <= 0 && item.rect.height <= 0;
  ImVec2 size;
  if (layout) {
    if (!rows_.empty() && !rows_.back()->first) ImGui::SameLine();
    const ImVec2 avail = room();
    const float tail = tailMemory_[{drawer_, index}];
    // Leaves space for what followed the view last time: 600 of room and a tail of 50 give 550.
    // The first pass knows no tail and takes the full height, with 20 as the least.
    size = ImVec2(avail.x, std::max(avail.y - tail, 20.0f));
  } else {
    ImGui::SetCursorScreenPos(screenRect(item).Min);
    size = screenRect(item).GetSize();
  }
  const std::string name = "##scroll" + std::to_string(index);
  ImGui::BeginChild(name.c_str(), size, false, ImGuiWindowFlags_NoBackground);
  // A position the game set (not the one reported back) moves the view; the person's wheel moves it too.
  Vector2& reported = scrollReported_[{drawer_, index}];
  if (position != reported) {
    ImGui::SetScrollX(position.x);
    // The cap turns a huge y, used to ask for the bottom, into a finite one that ImGui limits to
    // the real scroll range. The new scroll takes effect at the child's next Begin.
    ImGui::SetScrollY(std::min(position.y, 1e7f));
  } else {
    position = Vector2{ImGui::GetScrollX(), ImGui::GetScrollY()};
  }
  // Remembering the value just given lets the next pass tell an unchanged position, which it
  // replaces with ImGui's actual scroll, from one newly set.
  reported = position;
  open_.push_back(Open::Scroll);
  // The whole view counts as a control, so the wheel also reaches it over empty places.
  controls_.push_back({ImRect(ImGui::GetWindowPos(), ImVec2(ImGui::GetWindowPos().x + size.x, ImGui::GetWindowPos().y + size.y)), drawer_});
  if (layout) item.rect = toGui(item, ImGui::GetWindowPos(), ImVec2(ImGui::GetWindowPos().x + size.x, ImGui::GetWindowPos().y + size.y));
  // A bottom of 0 marks a view not yet closed; endArea skips it.
  scrollTails_.emplace_back(index, 0.0f);
}

// A call that doesn't match the innermost open container is ignored. After EndChild the child is
// the last item, so its lower edge can be read for endArea.
void ImGuiGui::endScrollView(GuiItem& item) {
  if (!active() || open_.empty() || open_.back() != Open::Scroll) return;
  ImGui::EndChild();
  open_.pop_back();
  if (!scrollTails_.empty()) scrollTails_.back().second = ImGui::GetItemRectMax().y;
}

void ImGuiGui::beginArea(GuiItem& item) {
  if (!active()) return;
  const ImRect r = screenRect(item);
  ImGui::PushClipRect(r.Min, r.Max, true);
  ImGui::SetCursorScreenPos(r.Min);
  // The group makes later lines start at the area's left edge instead of the window's.
  ImGui::BeginGroup();
  open_.push_back(Open::Area);
  areaEnds_.push_back(r.Max);
}

void ImGuiGui::endArea(GuiItem& item) {
  if (!active() || open_.empty() || open_.back() != Open::Area) return;
  // What came below each scroll view sizes it next pass.
  const float end = ImGui::GetCursorScreenPos().y;
  // A view ending at y 550 with the cursor at 600 stores a tail of 50.
  for (auto& [index, bottom] : scrollTails_)
    if (bottom > 0) tailMemory_[{drawer_, index}] = std::max(0.0f, end - bottom);
  scrollTails_.clear();
  ImGui::EndGroup();
  ImGui::PopClipRect();
  open_.pop_back();
  areaEnds_.pop_back();
}

// Inside another row, the new row takes a place there like a single control.
void ImGuiGui::beginHorizontal(GuiItem& item) {
  if (!active()) return;
  if (!rows_.empty() && !rows_.back()->first) ImGui::SameLine();
  if (!rows_.empty()) rows_.back()->first = false;
  // rows_ keeps pointers into this map, which stay valid because std::map doesn't move its
  // elements when others are added.
  Row& row = rowMemory_[{drawer_, rowIndex_++}];
  row.first = true;
  row.measuring = 0;
  rows_.push_back(&row);
  ImGui::BeginGroup();
  open_.push_back(Open::Horizontal);
}

void ImGuiGui::endHorizontal(GuiItem& item) {
  if (!active() || open_.empty() || open_.back() != Open::Horizontal) return;
  ImGui::EndGroup();
  // Published only when the row is complete, so during a pass fields read the sum from the pass
  // before.
  rows_.back()->fixedWidth = rows_.back()->measuring;
  rows_.pop_back();
  open_.pop_back();
}

}  // namespace engine
