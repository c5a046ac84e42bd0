/*
 * Checks two shared dialogs against a small text table: what an opening shows and which callback a
 * click runs. Both panels are built in code for each case, and the tests read their widgets and
 * click their buttons directly. Callbacks made by note() append their name to ran, so comparing
 * that list shows which actions ran, in what order and how often.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization/Localize.h"
#include "core/localization/LocalizeUtils.h"
#include "core/ui/MessagePanel.h"
#include "core/ui/MessageYesNoPanel.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace {

// The text table and the log echo are process-wide, so TearDown puts them back for the tests that
// follow.
class MessageDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    Localize::Reset();
    // The first row names the columns, the others pair a key with its English text. The text for
    // message_no_car has an underscore on purpose, to show how the body is cut.
    LocalizeUtils::load(std::string_view("key;English\n"
                                         "message;Notice\n"
                                         "message_no_fuel;Not enough fuel\n"
                                         "message_no_car;two_words here\n"
                                         "message_cant_play_save;Track {0} cannot be saved\n"
                                         "continue;Continue\n"
                                         "yes;Yes\nno;No\nlike;Like\ndislike;Dislike\n"
                                         "rate_track;Rate it?\n"),
                        false);
    info = &MessagePanel::Create(engine::GameObject::create("Info"));
    yesNo = &MessageYesNoPanel::Create(engine::GameObject::create("YesNo"));
  }
  void TearDown() override {
    Localize::Reset();
    engine::Log::setEcho(true);
  }
  engine::Engine engine;
  MessagePanel* info = nullptr;
  MessageYesNoPanel* yesNo = nullptr;
  std::vector<std::string> ran;
  // The callback holds its own copy of the name but points back to the fixture, so it must not
  // outlive the test case.
  std::function<void()> note(std::string what) {
    return [this, what] { ran.push_back(what); };
  }
};

}  // namespace

TEST_F(MessageDialogsTest, InformationPanelShowsHeadingBodyAndCaption) {
  ASSERT_EQ(MessagePanel::Instance.get(), info);
  info->Open(MessagePanel::MessageType::NotEnoughFuel, "continue");
  EXPECT_TRUE(info->_canvas->enabled());
  EXPECT_EQ(info->_labelText->text, "Notice");
  EXPECT_EQ(info->_messageText->text, "Not enough fuel");
  EXPECT_EQ(info->_buttonText->text, "Continue");

  info->Open(MessagePanel::MessageType::NoCarOfThisClass, "continue");
  // The joined text is "Notice_two_words here": the heading ends at the first underscore and the
  // body at the second, which leaves "two".
  EXPECT_EQ(info->_messageText->text, "two") << "a \"_\" in the kind's text cuts the body";

  info->Open(MessagePanel::MessageType::CantPlayOrSave, "continue", "Hill");
  // The third argument replaces {0} in the text of this kind.
  EXPECT_EQ(info->_messageText->text, "Track Hill cannot be saved");

  info->Close();
  EXPECT_FALSE(info->_canvas->enabled());
  EXPECT_EQ(info->_labelText->text, "");
  EXPECT_TRUE(info->_gr->enabled()) << "the raycaster stays on";
}

// Two sorts of listener share the button: the one added for an opening, which the next opening
// drops, and those bound from outside, which the panel must leave alone.
TEST_F(MessageDialogsTest, InformationButtonRunsOnlyTheLatestOpeningsAction) {
  int sceneListener = 0;
  info->_button->onClick().subscribe([&] { ++sceneListener; });
  info->Open(MessagePanel::MessageType::NoInternetConnectionForLogin, "continue");
  info->AddListenerToButton(note("first"));
  // Opened again without closing in between, so Open itself has to drop "first".
  info->Open(MessagePanel::MessageType::NoInternetConnectionForLogin, "continue");
  info->AddListenerToButton(note("second"));
  info->_button->click();
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));

  ran.clear();
  info->Open(MessagePanel::MessageType::NotEnoughFuel, "continue");  // an opening without an action
  info->_button->click();
  EXPECT_TRUE(ran.empty());

  info->Close();
  info->Open(MessagePanel::MessageType::NotEnoughFuel, "continue");
  info->_button->click();
  // One for each of the three clicks in this case, including the two on openings without an
  // action.
  EXPECT_EQ(sceneListener, 3) << "listeners bound in the scene stay";
}

TEST_F(MessageDialogsTest, YesNoRunsTheActionThenClosesAndSecondOpeningReplacesTheFirst) {
  yesNo->Open(MessageYesNoPanel::MessageYesNoType::RateSharedTrack, note("yes1"), note("no1"), note("close1"));
  EXPECT_EQ(yesNo->_labelText->text, "Notice");
  EXPECT_EQ(yesNo->_messageText->text, "Rate it?");
  // Replaces all three actions of the opening that is still showing. The click then runs yes2
  // alone: closing after an answer does not also run close2.
  yesNo->Open(MessageYesNoPanel::MessageYesNoType::RateSharedTrack, note("yes2"), note("no2"), note("close2"));
  yesNo->_yesBtn->click();
  EXPECT_EQ(ran, (std::vector<std::string>{"yes2"}));
  EXPECT_FALSE(yesNo->_canvas->enabled());

  ran.clear();
  yesNo->Open(MessageYesNoPanel::MessageYesNoType::DeleteTrack, note("yes3"), note("no3"), note("close3"));
  // Closing from code runs none of the actions, so close3 is missing from the list below; the
  // close button does run its action.
  yesNo->Close();
  yesNo->Open(MessageYesNoPanel::MessageYesNoType::DeleteTrack, note("yes4"), note("no4"), note("close4"));
  yesNo->_closeButton->click();
  EXPECT_EQ(ran, (std::vector<std::string>{"close4"}));
}

TEST_F(MessageDialogsTest, CloseButtonWithoutCloseActionRunsNoAndCaptionsReset) {
  yesNo->LocalizeButtons("like", "dislike");
  EXPECT_EQ(yesNo->_yesBtnText->text, "Like");
  EXPECT_EQ(yesNo->_noBtnText->text, "Dislike");
  // Without a close action, the close button counts as a No.
  yesNo->Open(MessageYesNoPanel::MessageYesNoType::RateSharedTrack, note("yes"), note("no"));
  yesNo->_closeButton->click();
  EXPECT_EQ(ran, (std::vector<std::string>{"no"}));
  // Custom captions last until the dialog closes, so the next user of the shared panel finds Yes
  // and No again.
  EXPECT_EQ(yesNo->_yesBtnText->text, "Yes");
  EXPECT_EQ(yesNo->_noBtnText->text, "No");
  ran.clear();
  yesNo->_yesBtn->click();
  EXPECT_TRUE(ran.empty()) << "closing removed every action";
}

// A paused game has a time scale of 0. A tween on scaled time would then stay at height 0 and the
// dialog would never become visible.
TEST_F(MessageDialogsTest, YesNoOpensWithAVerticalScaleTweenOnUnscaledTime) {
  engine::Time::setTimeScale(0);
  yesNo->Open(MessageYesNoPanel::MessageYesNoType::LikeGame, note("y"), note("n"));
  EXPECT_FLOAT_EQ(yesNo->_dialog->transform().localScale().y, 0);
  // The tween must be under way after 0.06 s and finished after 13 frames, or 0.26 s.
  engine.runFrames(3);  // 0.06 s
  float mid = yesNo->_dialog->transform().localScale().y;
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1);
  engine.runFrames(10);
  EXPECT_FLOAT_EQ(yesNo->_dialog->transform().localScale().y, 1);
  EXPECT_FLOAT_EQ(yesNo->_dialog->transform().localScale().x, 1);
  // The scale is process-wide. The checks above are EXPECTs, which do not end the test on failure,
  // so this line is still reached.
  engine::Time::setTimeScale(1);
}

TEST_F(MessageDialogsTest, ClosingFromTheButtonStillRunsTheOpeningsAction) {
  // Bound before the opening's own listener. The click closes the panel first, which unsubscribes
  // that listener, so "retry" can run only through CloseByButton.
  info->_button->onClick().subscribe([this] { info->CloseByButton(); });  // the scene's close binding
  info->Open(MessagePanel::MessageType::NoInternetConnectionForLogin, "continue");
  info->AddListenerToButton(note("retry"));
  info->_button->click();
  EXPECT_EQ(ran, (std::vector<std::string>{"retry"}));
  EXPECT_FALSE(info->_canvas->enabled());
  // Closing dropped the kept action, so this click finds nothing to run and the count stays at
  // one.
  info->_button->click();
  EXPECT_EQ(ran.size(), 1u) << "the action belonged to that opening only";
}
