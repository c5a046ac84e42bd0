/*
 * Plays the sharing part of the menu through its own controls: it presses a button or types into a
 * field, then runs frames until the screen shows the effect or a frame limit runs out. Publish and
 * Likes both enter through openSettings, which itself goes through openSection; FindDriveAndLike
 * needs openSection alone and hands the driving to HeadlessRun. Steps and failures go into story_
 * in order, and the first failure ends the call. Waiting runs frame_, so scene objects can change
 * during any wait.
 */
#include "app/HeadlessSharingPlayer.h"

#include "app/GameApp.h"
#include "app/HeadlessRun.h"
#include "app/Scenes.h"
#include "core/services/RateApp.h"
#include "core/ui/MessagePanel.h"
#include "core/ui/MessageYesNoPanel.h"
#include "editor/levels/LE_LevelFileNode.h"
#include "editor/sharing/EditSettingsPopup.h"
#include "editor/sharing/EditorTrackSharingPopup.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "editor/sharing/TagsManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"
#include "race/run/TrackDataBus.h"

namespace {
constexpr const char* kEditorTab = "MenuCanvas/MenuSwitcher/EditorTab";
constexpr const char* kEditorSection = "MenuCanvas/Sections/Editor";
constexpr const char* kFindButton = "MenuCanvas/Sections/Editor/EditorLevels/FindTrack";
constexpr const char* kFindField = "MenuCanvas/FindSharedTrackPopup/Window/Code";
constexpr const char* kFind = "MenuCanvas/FindSharedTrackPopup/Window/Find";
// The tags of a publication: a difficulty and the two further ones the picker asks for.
constexpr const char* kTags[] = {"tag_easy", "tag_loops", "tag_speed"};

// Null counts as not clickable, so callers can pass the result of a lookup unchecked and press
// only when this holds.
bool clickable(engine::Button* b) { return b && b->gameObject().activeInHierarchy() && b->interactable(); }

// Empty means that no message is up. A shown panel without a text object yields "(a message)", so
// callers can still tell that one is there.
std::string panelText() {
  MessagePanel* panel = MessagePanel::Instance.get();
  if (!panel || !panel->_canvas || !panel->_canvas->enabled()) return {};
  return panel->_messageText ? panel->_messageText->text : std::string("(a message)");
}
}  // namespace

// Returns false so that a bool step can fail in one statement. Publish and Likes, which return
// other types, drop that value with a comma and give their own.
bool HeadlessSharingPlayer::fail(const std::string& what) {
  story_.push_back("sharing: " + what);
  engine::Log::error("HeadlessSharingPlayer: " + what);
  return false;
}

bool HeadlessSharingPlayer::until(const std::function<bool()>& done, int maxFrames) {
  return HeadlessRun::FramesUntil(frame_, done, maxFrames);
}

// Looks at the requests of the whole game, not just those this class set off.
bool HeadlessSharingPlayer::idle() { return !GameApp::RequestsPending(); }

bool HeadlessSharingPlayer::openSection() {
  // The rate-the-game prompt may stand over the menu: declined, as the headless player always does.
  if (RateApp::Instance && RateApp::Instance->IsShown() && engine::ui::click(Scenes::kRatePopupNo))
    story_.push_back("sharing: declined to rate the game");
  // With the section already found the tab is not pressed, so a second call in the same menu goes
  // straight on.
  engine::GameObject* section = engine::ui::findObject(kEditorSection);
  if (!section && !engine::ui::click(kEditorTab)) return fail("the menu has no own-track section to open");
  if (!until([] { return engine::ui::findObject(kEditorSection) != nullptr; }, 50))
    return fail("the own-track section did not open");
  return true;
}

bool HeadlessSharingPlayer::openSettings(const std::string& track) {
  if (!openSection()) return false;
  // The scan does not stop at a match: if two entries carry the same name, the last one found is
  // taken.
  LE_LevelFileNode* entry = nullptr;
  until([&] {
    for (LE_LevelFileNode* node : engine::findObjectsOfType<LE_LevelFileNode>())
      if (node->m_text && node->m_text->text == track) entry = node;
    return entry != nullptr;
  }, 200);
  if (!entry) return fail("the own-track list does not show " + track);
  if (!clickable(entry->_loadEditor.get()) || !entry->_loadEditor->click())
    return fail("the entry of " + track + " has no settings button to press");
  // The pointer is read once, before the wait. If there is no popup at that moment, the wait runs
  // out and the step fails.
  EditSettingsPopup* popup = EditSettingsPopup::Instance.get();
  if (!until([popup] { return popup && popup->IsOpen(); }, 50)) return fail("the settings of " + track + " did not open");
  return true;
}

HeadlessSharingPlayer::Published HeadlessSharingPlayer::Publish(const std::string& track) {
  Published out;
  if (!openSettings(track)) return out;
  // Needs no null check: openSettings has just succeeded on this same instance, and no frame has
  // run since.
  EditSettingsPopup* popup = EditSettingsPopup::Instance.get();
  engine::Button* share = popup->_shareObj ? popup->_shareObj->getComponent<engine::Button>() : nullptr;
  // On each early return out still has ok false and empty texts, so the caller sees a failed
  // publication and the story holds the reason.
  if (!clickable(share) || !share->click()) return fail(track + " shows no share button"), out;
  // The share button saves the settings first; the tag picker opens once the file is written.
  TagsManager* tags = popup->_tagsManager.get();
  if (!until([tags] { return tags && tags->IsOpen(); }, 200))
    return fail("sharing " + track + " opened no tag picker" + (panelText().empty() ? "" : ": " + panelText())), out;
  // A tag without a holder or button is passed over silently here; a choice the picker does not
  // accept shows up at the continue button below.
  for (const char* tag : kTags)
    for (TrackTagHolder* holder : engine::findObjectsOfType<TrackTagHolder>())
      if (holder->TAG == tag && holder->_button) holder->_button->click();
  frame_();  // the continue button follows the choice each frame
  if (!clickable(tags->_contBtn.get()) || !tags->_contBtn->click()) return fail("the tag picker refused to continue"), out;
  story_.push_back(std::string("sharing: published ") + track + " with the tags " + kTags[0] + ", " + kTags[1] + ", " + kTags[2]);
  EditorTrackSharingPopup* sharing = popup->_etsp.get();
  // Waits up to the default 1500 frames, as the server has to answer. A message on screen by then
  // is added to the failure as its likely cause.
  if (!until([sharing] { return sharing && sharing->Unlocked(); }))
    return fail("the server did not take " + track + (panelText().empty() ? "" : ": " + panelText())), out;
  out.code = sharing->_trackID ? sharing->_trackID->text : std::string();
  out.link = sharing->_link;
  // Both texts must be there: a code without a link is returned as read, but with ok false.
  out.ok = !out.code.empty() && !out.link.empty();
  story_.push_back("sharing: the sharing popup of " + track + " shows the code " + out.code + " and the link " + out.link);
  if (sharing->_closeBtn) sharing->_closeBtn->click();
  // Lets requests still under way finish before the next step. The outcome is not checked, so out
  // stands as read above.
  until([this] { return idle(); }, 500);
  return out;
}

bool HeadlessSharingPlayer::FindDriveAndLike(const std::string& code) {
  if (!openSection()) return false;
  if (!engine::ui::click(kFindButton)) return fail("the own-track section has no find button");
  if (!until([] { return engine::ui::findObject(kFindField) != nullptr; }, 50)) return fail("the find popup did not open");
  if (!engine::ui::typeText(kFindField, code)) return fail("the find popup's field took no code");
  // One frame between typing and pressing lets the game's per-frame work see the typed code before
  // the button is tried.
  frame_();
  if (!engine::ui::click(kFind)) return fail("the find popup's button refused the code " + code);
  story_.push_back("sharing: typed the code " + code + " into the find popup and pressed find");
  // The run scene of the track the code names, once the server sent it.
  const HeadlessRun::Outcome run = HeadlessRun::DriveToResults(frame_, 300);
  // The run had 300 seconds of game time. The reason comes from the driver, with the text of an
  // open message panel after it in brackets.
  if (!run.finished)
    return fail("the found track's run did not reach its results: " + run.failure +
                (panelText().empty() ? "" : " (" + panelText() + ")"));
  const TrackData& data = TrackDataBus::Instance().Data;
  story_.push_back("sharing: drove " + data.TrackName + " of " + data.TrackListName + " (player " +
                   ServerTrackLoader::GetLastSTD().Owner + ") to the finish in " + engine::text::timeText(run.result));
  if (!HeadlessRun::BackToMenu(frame_)) return fail("the results' menu button led nowhere");
  // Back in the menu the game asks for a vote on the track just driven.
  MessageYesNoPanel* dialog = MessageYesNoPanel::Instance.get();
  if (!until([dialog] { return dialog && dialog->_canvas && dialog->_canvas->enabled(); }, 200))
    return fail("the menu did not ask to rate the shared track");
  // Copied before the press, since the story line below quotes it only after the vote is answered.
  const std::string caption = dialog->_yesBtnText ? dialog->_yesBtnText->text : std::string();
  if (!clickable(dialog->_yesBtn.get()) || !dialog->_yesBtn->click()) return fail("the rating prompt took no like");
  if (!until([this] { return idle(); }, 500)) return fail("the vote got no answer");
  story_.push_back("sharing: pressed \"" + caption + "\" on the rating prompt: the vote went to the server");
  return true;
}

// Failures return -1 explicitly: the false from fail would convert to 0, which is a valid like
// count.
int HeadlessSharingPlayer::Likes(const std::string& track) {
  if (!openSettings(track)) return -1;
  EditSettingsPopup* popup = EditSettingsPopup::Instance.get();
  engine::Button* shared = popup->_sharedSettObj ? popup->_sharedSettObj->getComponent<engine::Button>() : nullptr;
  if (!clickable(shared) || !shared->click()) return fail(track + " does not show as published"), -1;
  EditorTrackSharingPopup* sharing = popup->_etsp.get();
  // The popup unlocks with the version the server holds; the like count comes with its own reply.
  if (!until([this, sharing] { return sharing && sharing->Unlocked() && idle(); }))
    return fail("the sharing popup of " + track + " did not load"), -1;
  // The count is read from the label's text: "1" gives 1 and the story says "1 like", while "0"
  // gives "0 likes". Text that does not parse as a number ends in -1.
  const std::string text = sharing->_trackAcccess ? sharing->_trackAcccess->text : std::string();
  int likes = -1;
  if (!engine::text::tryParse(text, likes)) return fail("the sharing popup of " + track + " shows no like count"), -1;
  story_.push_back("sharing: the sharing popup of " + track + " (code " + (sharing->_trackID ? sharing->_trackID->text : "") +
                   ") shows " + std::to_string(likes) + (likes == 1 ? " like" : " likes"));
  if (sharing->_closeBtn) sharing->_closeBtn->click();
  return likes;
}
