/*
 * Builds small UI scenes in a test window, runs a frame and checks the pixels, along with the hit
 * tests, font glyphs and click counts that go with them. Scene coordinates and pixel() count from
 * the lower left, while the immediate-mode GUI counts from the top left, so the last test flips y
 * before it points the mouse. Nothing can be asserted until frame() has run, since drawing, layout
 * and the GUI's record of controls come from it. The black camera background is the reference for
 * "nothing drawn here".
 */
#include "engine/window/UiRenderer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/storage/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/WindowTestSupport.h"

using namespace engine;
using engine::testing::WindowTest;

namespace {

class UiRendererTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so this one has to stop
    // by itself before it builds on a half-made fixture.
    if (HasFatalFailure()) return;
    camera({0, 0, -5}, {0, 0, 0});  // a black background under the UI
  }
  GameObject& canvas(const char* name, int sortingOrder) {
    GameObject& o = GameObject::create(name);
    Canvas& c = o.addComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    o.addComponent<GraphicRaycaster>();
    o.addComponent<RectTransform>();
    return o;
  }
  // An element of `size` whose lower left corner stands at `at` (canvas units from the lower left).
  template <class G>
  G& element(GameObject& parent, const char* name, Vector2 at, Vector2 size) {
    return placed(parent, name, at, size).addComponent<G>();
  }
};

// button() returns true in the pass that registers the click, so `clicks` counts activations, not
// frames held.
class Drawer : public Component, public GuiDrawer {
 public:
  void onGui(Gui& gui) override {
    if (gui.button({100, 50, 200, 60}, "Close")) ++clicks;
    gui.beginArea({0, 200, 400, 150});
    gui.label("a line laid out by ImGui");
    gui.endArea();
  }
  int clicks = 0;
};

}  // namespace

TEST_F(UiRendererTest, AnImageShowsItsColourAtItsScreenRectAndAHigherSortOrderIsOnTop) {
  GameObject& low = canvas("Low", 0);
  GameObject& high = canvas("High", 5);
  Image& red = element<Image>(high, "Red", {100, 100}, {100, 100});
  red.color = Color::red();
  // Red covers 100 to 200 on both axes and green 150 to 250, so (175, 175) lies in both. Creation
  // order and sort order disagree here, which shows that the latter decides.
  Image& green = element<Image>(low, "Green", {150, 150}, {100, 100});  // made later, sorted under
  green.color = Color::green();
  frame();
  const Rect r = ui::screenRect(red.gameObject()), g = ui::screenRect(green.gameObject());
  // Samples sit 5 pixels inside an edge, and in the corner of each image that the other does not
  // reach.
  EXPECT_EQ(pixel(static_cast<int>(r.x + 5), static_cast<int>(r.y + 5)), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(pixel(static_cast<int>(g.x + g.width - 5), static_cast<int>(g.y + g.height - 5)), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(pixel(175, 175), (Color32{255, 0, 0, 255})) << "the overlap shows the higher sort order";
  // What shows on top is what a tap reaches.
  auto hits = ui::raycastAll({175, 175});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().graphic, &red);
  EXPECT_EQ(pixel(r.x - 5, r.y - 5), (Color32{0, 0, 0, 255}));
}

TEST_F(UiRendererTest, GroupAlphaFillAndRawImageTexturesAreDrawnAsTheModelsSay) {
  GameObject& c = canvas("Canvas", 0);
  Image& bar = element<Image>(c, "Bar", {0, 0}, {200, 20});
  bar.type = ImageType::Filled;
  // A quarter of 200 units is 50, so x = 20 is inside the filled part and x = 100 is outside it.
  bar.setFillAmount(0.25f);
  auto tex = Texture2D::create(2, 2);
  // Point filtering keeps the four texels unblended when 2x2 is stretched to 100x100. Each covers
  // 50x50, so exact colours can be compared.
  tex->filterMode = FilterMode::Point;
  tex->fill(Color::blue());
  tex->setPixel(0, 0, Color::green());
  RawImage& raw = element<RawImage>(c, "Raw", {300, 100}, {100, 100});
  raw.setTexture(tex);
  Image& faded = element<Image>(c, "Faded", {500, 100}, {50, 50});
  faded.gameObject().addComponent<CanvasGroup>().alpha = 0;
  frame();
  EXPECT_EQ(pixel(20, 10), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(pixel(100, 10), (Color32{0, 0, 0, 255})) << "filled to a quarter";
  EXPECT_EQ(pixel(310, 110), (Color32{0, 255, 0, 255})) << "the texture's lower left pixel at the lower left";
  EXPECT_EQ(pixel(390, 190), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(pixel(525, 125), (Color32{0, 0, 0, 255})) << "a group at alpha 0 hides it";
}

TEST_F(UiRendererTest, TextIsDrawnInItsColourInsideItsRect) {
  GameObject& c = canvas("Canvas", 0);
  Text& t = element<Text>(c, "Label", {50, 50}, {300, 80});
  t.text = "Привет WWW";
  t.fontSize = 40;
  t.bold = true;
  t.color = Color::yellow();
  frame();
  const Rect r = ui::screenRect(t.gameObject());
  int lit = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      const Color32 p = pixel(x, y);
      // Counts only nearly pure yellow, which leaves out the dark blended edges of glyphs. The
      // test asks for a minimum count because exact glyph shapes depend on the font.
      if (p.r > 200 && p.g > 200 && p.b < 60) ++lit;
    }
  EXPECT_GT(lit, 200);
  EXPECT_EQ(pixel(static_cast<int>(r.x + r.width + 20), static_cast<int>(r.y + 10)), (Color32{0, 0, 0, 255}));
}

TEST_F(UiRendererTest, TheFontAtlasHoldsEveryCharacterOfTheLocaleTables) {
  frame();
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  // The loop below indexes fonts 0 and 1, so fewer than two must end the test here.
  ASSERT_GE(atlas->Fonts.Size, 2);
  int checked = 0;
  std::error_code ec;
  // With the error code overload a missing directory gives an empty loop instead of an exception;
  // the final count check then fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(TextResources::root() + "/locale", ec)) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    for (char32_t c : ui::decodeUtf8(s.str())) {
      // Line breaks, other control characters and the byte order mark need no glyph.
      if (c < 0x20 || c == 0xFEFF) continue;
      for (ImFont* f : {atlas->Fonts[0], atlas->Fonts[1]})
        ASSERT_NE(f->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
            << "U+" << std::hex << static_cast<unsigned>(c) << " of " << entry.path().filename();
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

TEST_F(UiRendererTest, TheGuiIsDrawnWithImGuiAndAClickOnAButtonPressesItOnce) {
  Drawer& d = GameObject::create("Console").addComponent<Drawer>();
  frame();
  const GuiItem* close = Gui::current().find(GuiControl::Button, "Close");
  ASSERT_NE(close, nullptr);
  const GuiItem* line = Gui::current().find(GuiControl::Label, "a line laid out by ImGui");
  ASSERT_NE(line, nullptr);
  EXPECT_GT(line->rect.width, 0) << "the record holds the laid-out rect";
  EXPECT_GE(line->rect.y, 200);
  // The GUI counts from the top left: the button's middle is at (200, 80) from the top.
  const Vector2 at{200, static_cast<float>(kHeight) - 80};
  EXPECT_NE(brightness(pixel(200, kHeight - 55)), 0) << "the button is drawn";
  // Move, press and release each get their own frame, because ImGui reports a button's click on
  // the release over it. The extra frame at the end would expose a second count.
  push(mouseEvent(SDL_MOUSEMOTION, at));
  frame();
  push(mouseEvent(SDL_MOUSEBUTTONDOWN, at));
  frame();
  push(mouseEvent(SDL_MOUSEBUTTONUP, at));
  frame();
  frame();
  EXPECT_EQ(d.clicks, 1);
}
