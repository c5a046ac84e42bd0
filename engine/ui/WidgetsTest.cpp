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
  {
    Object sprite("icon");
    image.setSprite(&sprite);
    EXPECT_EQ(image.sprite(), &sprite);
  }
  EXPECT_EQ(image.sprite(), nullptr);  // the sprite asset went away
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
