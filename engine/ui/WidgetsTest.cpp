#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"

using namespace engine;

namespace {
struct WidgetsTest : ::testing::Test {
  void SetUp() override {
    Log::setEcho(false);
    canvasObject.addComponent<GraphicRaycaster>();
    panel.transform().setParent(&canvasObject.transform());
    okObject.transform().setParent(&panel.transform());
  }
  void TearDown() override { Log::setEcho(true); }
  Engine engine;
  GameObject& canvasObject = GameObject::create("Canvas");
  Canvas& canvas = canvasObject.addComponent<Canvas>();
  GameObject& panel = GameObject::create("Panel");
  CanvasGroup& group = panel.addComponent<CanvasGroup>();
  GameObject& okObject = GameObject::create("OK");
  Button& ok = okObject.addComponent<Button>();
};
}  // namespace

TEST_F(WidgetsTest, ButtonListenersAddRemoveAndClear) {
  std::vector<std::string> calls;
  int kept = ok.onClick().subscribe([&] { calls.push_back("continue"); });
  ok.onClick().subscribe([&] { calls.push_back("other"); });
  EXPECT_TRUE(ui::click("Canvas/Panel/OK"));
  ok.onClick().unsubscribe(kept);  // removing the kept listener leaves the others
  EXPECT_TRUE(ui::click("OK"));
  ok.onClick().clear();
  EXPECT_TRUE(ui::click("OK"));
  EXPECT_EQ(calls, (std::vector<std::string>{"continue", "other", "other"}));
}

TEST_F(WidgetsTest, ClicksNeedAnInteractableReachableButton) {
  int clicks = 0;
  ok.onClick().subscribe([&] { ++clicks; });
  auto tryWith = [&](auto change, auto undo) {
    change();
    bool took = ui::click("Canvas/Panel/OK");
    undo();
    return took;
  };
  EXPECT_FALSE(tryWith([&] { ok.setInteractable(false); }, [&] { ok.setInteractable(true); }));
  EXPECT_FALSE(tryWith([&] { group.interactable = false; }, [&] { group.interactable = true; }));
  EXPECT_FALSE(tryWith([&] { group.blocksRaycasts = false; }, [&] { group.blocksRaycasts = true; }));
  EXPECT_FALSE(tryWith([&] { canvas.setEnabled(false); }, [&] { canvas.setEnabled(true); }));
  EXPECT_FALSE(tryWith([&] { canvasObject.getComponent<GraphicRaycaster>()->setEnabled(false); },
                       [&] { canvasObject.getComponent<GraphicRaycaster>()->setEnabled(true); }));
  EXPECT_FALSE(tryWith([&] { panel.setActive(false); }, [&] { panel.setActive(true); }));
  EXPECT_FALSE(ui::click("Canvas/Nope/OK"));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(ui::click("Canvas/Panel/OK"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, TogglesSlidersAndScrollViewsReportChanges) {
  Toggle& toggle = GameObject::create("Sound").addComponent<Toggle>();
  std::vector<bool> toggled;
  toggle.onValueChanged().subscribe([&](bool on) { toggled.push_back(on); });
  toggle.setIsOn(false);  // no change, no event
  EXPECT_TRUE(ui::click("Sound"));
  toggle.setIsOnWithoutNotify(false);
  EXPECT_EQ(toggled, (std::vector<bool>{true}));

  Slider& slider = GameObject::create("Volume").addComponent<Slider>();
  slider.setRange(0, 10);
  slider.setWholeNumbers(true);
  std::vector<float> values;
  slider.onValueChanged().subscribe([&](float v) { values.push_back(v); });
  slider.setValue(2.5f);  // whole numbers: halves to even
  slider.setValue(2.4f);  // still 2: no event
  slider.setValue(99);
  EXPECT_TRUE(ui::dragSlider("Volume", 0.35f));
  EXPECT_EQ(values, (std::vector<float>{2, 10, 4}));
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.4f);

  ScrollRect& scroll = GameObject::create("List").addComponent<ScrollRect>();
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
  EXPECT_TRUE(ui::scrollTo("List", {0, -3}));
  EXPECT_EQ(scroll.normalizedPosition(), Vector2(0, 0));
}

TEST_F(WidgetsTest, GraphicsGroupsAndLayoutRecords) {
  Image& image = okObject.addComponent<Image>();
  image.setFillAmount(1.7f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1);
  auto sprite = Sprite::create(std::make_shared<Texture2D>(4, 4));
  image.setSprite(sprite);
  EXPECT_EQ(image.sprite(), sprite);
  group.alpha = 0.5f;
  canvasObject.addComponent<CanvasGroup>().alpha = 0.5f;
  EXPECT_FLOAT_EQ(ui::groupAlpha(image), 0.25f);
  group.ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(ui::groupAlpha(image), 0.5f);

  RectTransform& root = canvasObject.addComponent<RectTransform>();
  root.sizeDelta = {1067, 600};
  RectTransform& child = panel.addComponent<RectTransform>();
  child.anchorMin = {0, 0};
  child.anchorMax = {1, 1};
  child.sizeDelta = {-30, -60};
  EXPECT_EQ(child.size(), Vector2(1037, 540));
  child.pivot = {0, 1};
  EXPECT_EQ(child.rect(), (Rect{0, -540, 1037, 540}));
  child.setSizeWithCurrentAnchors({100, 100});
  EXPECT_EQ(child.size(), Vector2(100, 100));
}

TEST(ShareSheetTest, RecordsWhatWasSharedAndTheClipboardKeepsText) {
  Log::setEcho(false);
  ShareSheet::clear();
  ShareSheet::share({"Duel me", "Beat my time\nhttps://cargame.example/share/duel?c=x"});
  ASSERT_EQ(ShareSheet::shared().size(), 1u);
  EXPECT_EQ(ShareSheet::shared()[0].mimeType, "text/plain");
  Clipboard::setText("4D2");
  EXPECT_EQ(Clipboard::text(), "4D2");
  ShareSheet::clear();
  EXPECT_TRUE(ShareSheet::shared().empty());
  Log::setEcho(true);
}

#include "engine/runtime/Time.h"
#include "engine/ui/UiTweens.h"

TEST_F(WidgetsTest, WidgetTweensFadeAndFillOnTheFrameLoop) {
  Image& blackout = okObject.addComponent<Image>();
  blackout.color = Color(0, 0, 0, 0);
  blackout.setFillAmount(0);
  ui::fadeTo(blackout, 1, 0.25f).setUnscaled();
  ui::fillTo(blackout, 0.5f, 0.1f).setEase(Ease::InOutSine).setUnscaled();
  Time::setTimeScale(0);
  engine.runFrames(13);
  EXPECT_EQ(blackout.color, Color(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(blackout.fillAmount(), 0.5f);
  Time::setTimeScale(1);
}

TEST_F(WidgetsTest, HitTestsFindTheTopmostElementsAtAScreenPosition) {
  // 1920 x 1080 screen; a scale factor of 1.8 gives a canvas of about 1067 x 600 units.
  canvas.scaleFactor = 1.8f;
  canvasObject.addComponent<RectTransform>();
  RectTransform& panelRect = panel.addComponent<RectTransform>();
  panelRect.anchorMin = {0, 0};
  panelRect.anchorMax = {1, 1};
  panelRect.sizeDelta = {0, 0};
  Image& background = panel.addComponent<Image>();
  RectTransform& okRect = okObject.addComponent<RectTransform>();
  okRect.sizeDelta = {200, 100};
  okRect.anchoredPosition = {0, -50};
  Image& okImage = okObject.addComponent<Image>();
  okObject.setLayer(5);
  Rect r = ui::screenRect(okObject);
  EXPECT_NEAR(r.x, 780, 1e-2f);
  EXPECT_NEAR(r.y, 360, 1e-2f);
  EXPECT_NEAR(r.width, 360, 1e-2f);

  auto hits = ui::raycastAll({960, 400});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].graphic, &okImage);  // drawn after its parent: on top
  EXPECT_EQ(hits[0].layer, 5);
  EXPECT_EQ(hits[1].graphic, &background);
  EXPECT_EQ(ui::raycastAll({10, 10}).size(), 1u);

  GameObject& overlayObject = GameObject::create("Overlay");
  overlayObject.addComponent<Canvas>().sortingOrder = 5;
  GraphicRaycaster& overlayCaster = overlayObject.addComponent<GraphicRaycaster>();
  overlayObject.addComponent<RectTransform>();
  Image& blocker = overlayObject.addComponent<Image>();
  EXPECT_EQ(ui::raycastAll({960, 400})[0].graphic, &blocker);  // the higher canvas first
  EXPECT_EQ(overlayCaster.raycast({960, 400}).size(), 1u);
  EXPECT_EQ(canvasObject.getComponent<GraphicRaycaster>()->raycast({960, 400}).size(), 2u);

  blocker.raycastTarget = false;
  okImage.setEnabled(false);
  group.blocksRaycasts = false;
  EXPECT_TRUE(ui::raycastAll({960, 400}).empty());
}

#include "engine/ui/TouchKeyboard.h"

TEST(TouchKeyboardTest, StaysVisibleUntilClosed) {
  auto k = TouchScreenKeyboard::open("");
  EXPECT_EQ(TouchScreenKeyboard::current(), k);
  TouchScreenKeyboard::current()->text = "hud_1";
  EXPECT_TRUE(k->visible());
  k->done();
  EXPECT_FALSE(k->visible());
  EXPECT_EQ(k->text, "hud_1");
  k.reset();
  EXPECT_EQ(TouchScreenKeyboard::current(), nullptr);  // nobody holds it any more
}
