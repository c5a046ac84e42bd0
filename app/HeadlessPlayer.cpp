#include "app/HeadlessPlayer.h"

#include "app/Scenes.h"
#include "core/platform/PlatformGlobals.h"
#include "core/services/RateApp.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiDriver.h"
#include "progression/Tutorial.h"
#include "race/run/TrackDataBus.h"

namespace {
engine::Scene* activeScene() {
  engine::Engine* e = engine::Engine::tryCurrent();
  return e ? e->scenes().activeScene() : nullptr;
}
}  // namespace

HeadlessPlayer::HeadlessPlayer(std::string nickname) : nickname_(std::move(nickname)) {
  // What the screen would tell a person: the player's id and which profile the game took.
  logReceiver_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel) {
    static const std::string kId = "Your player id: ";
    if (m.rfind(kId, 0) == 0) note("logged in as player " + m.substr(kId.size()));
    if (m == "Need to send prefs to the server: True") note("the server had no profile yet: sent this device's");
    if (m == "Need to send prefs to the server: False") note("took the profile the server keeps");
  });
}

HeadlessPlayer::~HeadlessPlayer() { engine::Log::removeReceiver(logReceiver_); }

void HeadlessPlayer::note(std::string line) { story_.push_back(std::move(line)); }

void HeadlessPlayer::AfterFrame() {
  if (gaveUp_) return;
  engine::Scene* scene = activeScene();
  const std::string sceneName = scene ? scene->name() : std::string();
  if (sceneName == Scenes::kFirstScene && leftFirstScene_) {
    ++resets_;
    leftFirstScene_ = false;
    reachedMenu_ = startedTutorial_ = done_ = false;
    startedAt_ = engine::Time::unscaledTime();
    note("the session was reset: the game starts again");
  } else if (!sceneName.empty() && sceneName != Scenes::kFirstScene) {
    leftFirstScene_ = true;
  }

  if (engine::ui::findObject(Scenes::kTermsAccept) && engine::ui::click(Scenes::kTermsAccept)) note("accepted the terms");
  if (!notedLoginId_ && PlatformGlobals::SN && PlatformGlobals::SN->initialized()) {
    notedLoginId_ = true;
    note("the device has its login id");
  }
  answerDialog();
  if (gaveUp_ || done_) return;
  if (engine::Time::unscaledTime() - startedAt_ > kPatience) {
    note("gave up: the start-up did not end");
    gaveUp_ = done_ = true;
    return;
  }

  if (!startedTutorial_ && Tutorial::Instance && Tutorial::Instance->TutorialActive) {
    startedTutorial_ = true;
    const TrackData& run = TrackDataBus::Instance().Data;
    note("the tutorial begins: " + run.TrackName + " in the cup " + run.TrackListName);
    done_ = true;
    return;
  }
  LoadingScreen* screen = LoadingScreen::Instance.get();
  if (sceneName == Scenes::kMenuScene && screen && !screen->IsLoadingScreenActive()) {
    if (!reachedMenu_) {
      reachedMenu_ = true;
      note("reached the main menu");
    }
    if (RateApp::Instance && RateApp::Instance->IsShown() && engine::ui::click(Scenes::kRatePopupNo))
      note("declined to rate the game");
    done_ = answerNickname();
  }
}

void HeadlessPlayer::answerDialog() {
  MessagePanel* panel = MessagePanel::Instance.get();
  if (!panel || !panel->_canvas || !panel->_canvas->enabled()) return;
  const std::string message = panel->_messageText ? panel->_messageText->text : std::string();
  if (dialogPresses_ >= kMaxDialogPresses) {
    note("gave up at the dialog \"" + message + "\"");
    gaveUp_ = done_ = true;
    return;
  }
  const std::string caption = panel->_buttonText ? panel->_buttonText->text : std::string();
  if (engine::ui::click(Scenes::kInfoPanelButton)) {
    ++dialogPresses_;
    note("pressed \"" + caption + "\" on the dialog \"" + message + "\"");
  }
}

bool HeadlessPlayer::answerNickname() {
  if (!engine::ui::findObject(Scenes::kNicknamePopup)) return true;
  if (!typedNickname_) {
    typedNickname_ = engine::ui::typeText(Scenes::kNicknameField, nickname_);
    return false;
  }
  // The popup's button takes the pointer from the frame after the field holds a name.
  if (engine::ui::click(Scenes::kNicknameClose)) {
    note("typed the nickname \"" + nickname_ + "\"");
    return true;
  }
  return false;
}
