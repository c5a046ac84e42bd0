/*
 * Runs the widget against a real player with made-up clips and compares its labels, fill and
 * buttons with what the player reports. One test follows a playing radio through stepping, pausing
 * and resuming; the other starts with nothing to play and ends by destroying the widget while the
 * player lives on. Tests make the player first, so the widget finds it when it subscribes.
 */
#include "progression/audio/MusicPlayerWidget.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/audio/MusicTestSupport.h"

namespace {

using engine::GameObject;
using musictest::MusicTest;

class MusicPlayerWidgetTest : public MusicTest {
 protected:
  // Builds the widget with all its parts as children and fills in the pointers before a frame
  // runs, since start connects only the buttons it finds.
  MusicPlayerWidget& MakeWidget() {
    auto& go = GameObject::create("MusicPlayerWidget");
    auto& w = go.addComponent<MusicPlayerWidget>();
    auto text = [&](const char* name) { return &GameObject::createChild(go, name).addComponent<engine::Text>(); };
    auto button = [&](const char* name) { return &GameObject::createChild(go, name).addComponent<engine::Button>(); };
    w._musicNameText = text("Name");
    w._artistNameText = text("Artist");
    w._currTimeText = text("CurrentTime");
    w._playTimeText = text("PlayTime");
    auto& fill = GameObject::createChild(go, "Fill").addComponent<engine::Image>();
    fill.type = engine::ImageType::Filled;
    fill.setFillAmount(0);
    w._timeFill = &fill;
    w._nextButton = button("Next");
    w._previousButton = button("Previous");
    w._pauseButton = button("Pause");
    w._unpauseButton = button("Unpause");
    // The state that goes with playing music: pause is shown and resume is hidden until the first
    // pause swaps them.
    w._unpauseButton->gameObject().setActive(false);
    return w;
  }
};

TEST(MusicPlayerWidgetTimes, MinutesAndSeconds) {
  struct Case {
    float seconds;
    // Fractions of a second are dropped, so 9.4 shows as 9; negative and NaN times show as zero.
    const char* text;
  } cases[] = {{0, "00:00"}, {9.4f, "00:09"}, {75, "01:15"}, {3599, "59:59"}, {-1, "00:00"}, {NAN, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(MusicPlayerWidget::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(MusicPlayerWidgetTest, ShowsWhatPlaysEasesItsFillAndStepsPausesAndResumes) {
  AddRadio("Night Drive", "House Band", 75);
  AddRadio("Burnout", "Garage Trio", 80);
  PlayRandomClip& player = MakePlayer();
  MusicPlayerWidget& w = MakeWidget();
  engine.runFrames(2);
  // Either clip may come first, so the expected texts follow the one that was picked.
  const bool night = player.GetMusicClipName() == "Night Drive";
  EXPECT_EQ(w._musicNameText->text, night ? "Night Drive" : "Burnout");
  EXPECT_EQ(w._artistNameText->text, night ? "House Band" : "Garage Trio");
  EXPECT_EQ(w._playTimeText->text, night ? "01:15" : "01:20");

  // Each frame a tenth of the way toward position / length.
  engine.runFrames(500);  // 10 s
  const float length = player.GetPlayTime();
  const float before = w._timeFill->fillAmount();
  engine.runFrames(1);
  const float target = player.GetCurrentPlayTime() / length;
  EXPECT_NEAR(w._timeFill->fillAmount(), before + (target - before) * 0.1f, 1e-5f);
  // The target moves on by at most 0.02 / 75 a frame, and easing by a tenth trails it by about
  // nine such steps, roughly 0.0024, well inside the tolerance.
  EXPECT_NEAR(w._timeFill->fillAmount(), target, 0.01f);
  EXPECT_EQ(w._currTimeText->text, "00:10");

  w._nextButton->click();
  // No frame runs between the click and this check, so the text can only come from the new-clip
  // event.
  EXPECT_EQ(w._musicNameText->text, night ? "Burnout" : "Night Drive") << "a new clip redraws at once";
  w._previousButton->click();
  EXPECT_EQ(w._musicNameText->text, night ? "Night Drive" : "Burnout");

  w._pauseButton->click();
  EXPECT_FALSE(w._pauseButton->gameObject().activeSelf());
  EXPECT_TRUE(w._unpauseButton->gameObject().activeSelf());
  const float at = player.GetCurrentPlayTime();
  // One second, long enough for a player still running to show a moved position.
  engine.runFrames(50);
  EXPECT_FLOAT_EQ(player.GetCurrentPlayTime(), at) << "paused";
  w._unpauseButton->click();
  EXPECT_TRUE(w._pauseButton->gameObject().activeSelf());
  EXPECT_FALSE(w._unpauseButton->gameObject().activeSelf());
  engine.runFrames(5);
  EXPECT_GT(player.GetCurrentPlayTime(), at);
}

TEST_F(MusicPlayerWidgetTest, AWidgetMadeBeforeAnyClipWaitsAndDropsItsSubscriptionWhenItGoes) {
  engine::KeyValueStore::global().setInt("setRadio", 1);
  PlayRandomClip& player = MakePlayer();
  MusicPlayerWidget& w = MakeWidget();
  engine.runFrames(3);
  EXPECT_EQ(w._musicNameText->text, "") << "own music without files shows nothing";
  // Compared as a difference later, so other listeners on the same event do not matter.
  const int subscribed = player.OnNewClipPlayed.count();

  Own(player).PlayerClips.push_back(musictest::Clip("first", 20));
  // Gives the waiting routine time to see the new clip and draw it.
  engine.runFrames(2);
  EXPECT_EQ(w._musicNameText->text, "first");
  EXPECT_EQ(w._artistNameText->text, "Your Music");

  GameObject::destroy(w.gameObject());  // leaving the menu
  engine.runFrames(1);
  EXPECT_EQ(player.OnNewClipPlayed.count(), subscribed - 1);
  // With the subscription gone, the event of this change must not reach the destroyed widget.
  player.ChangeClip(1);  // no widget to redraw
}

}  // namespace
