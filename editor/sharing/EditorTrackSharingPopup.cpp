/*
 * Runs the sharing window through a locked and an unlocked state. Open stores the track's data,
 * shows its name and code, and asks for the likes unless the share is new; UnlockCopyLink later
 * supplies the link and version and turns the buttons on; Close wipes the data and locks the
 * window for the next Open. Server replies and tag picker callbacks hold an engine::Ptr to the
 * popup and look it up when they run, so they leave it alone once it is gone.
 */
#include "editor/sharing/EditorTrackSharingPopup.h"

#include "core/server/ServerScript.h"
#include "core/services/Sharing.h"
#include "editor/sharing/EditSettingsPopup.h"
#include "editor/sharing/TagsManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {
void setText(const engine::Ptr<engine::Text>& t, const std::string& text) {
  if (auto* p = t.get()) p->text = text;
}
void setInteractable(std::initializer_list<engine::Button*> buttons, bool on) {
  for (engine::Button* b : buttons)
    if (b) b->setInteractable(on);
}
}  // namespace

void EditorTrackSharingPopup::start() {
  auto bind = [this](const engine::Ptr<engine::Button>& b, void (EditorTrackSharingPopup::*f)()) {
    if (auto* button = b.get()) button->onClick().subscribe(*this, [this, f] { (this->*f)(); });
  };
  bind(_copyBtn, &EditorTrackSharingPopup::CopyLink);
  bind(_copyIdBtn, &EditorTrackSharingPopup::CopyTrackID);
  bind(_breakLinkBtn, &EditorTrackSharingPopup::BreakLink);
  bind(_shareLinkBtn, &EditorTrackSharingPopup::ShareLink);
  bind(_tagsBtn, &EditorTrackSharingPopup::SelectNewTags);
  bind(_closeBtn, &EditorTrackSharingPopup::Close);
  // Re-upload is done by the settings popup, which is looked up at the click; without one the
  // click does nothing.
  if (auto* b = _reuploadBtn.get())
    b->onClick().subscribe(*this, [this] {
      if (EditSettingsPopup* settings = _settings.get()) settings->Reupload();
    });
}

bool EditorTrackSharingPopup::IsOpen() const {
  const auto* w = _window.get();
  return w && w->activeSelf();
}

bool EditorTrackSharingPopup::Unlocked() const {
  // Without a waiting indicator the popup counts as locked, whatever the buttons show.
  const auto* loading = _loadingGO.get();
  return loading && !loading->activeSelf();
}

// The buttons and the waiting indicator are not reset here; Open relies on the state Close left.
void EditorTrackSharingPopup::Open(TrackSharingData data, bool firstTime) {
  if (EditSettingsPopup* settings = _settings.get()) settings->ClosePopup();
  if (auto* w = _window.get()) w->setActive(true);
  NewTagsStr.reset();
  _tsd = std::move(data);
  setText(_trackName, _tsd.TrackName);
  setText(_trackID, _tsd.TrackID);
  if (!firstTime) LoadLikes();
}

void EditorTrackSharingPopup::LoadLikes() {
  ServerScript* client = ServerScript::Instance.get();
  if (!client) return;
  engine::Ptr<EditorTrackSharingPopup> self(this);
  client->Request(206, ServerFields{{"slot", _tsd.Slot}}, [self](const std::string& reply) {
    EditorTrackSharingPopup* popup = self.get();
    if (!popup) return;
    std::string likes = "0";
    auto j = engine::parseJson(reply, "likes reply");
    std::optional<engine::Json> res;
    // res may hold the object itself or the same object as JSON text; a vote of 7 shows as 7
    // either way. A reply without a readable vote is logged and shown as 0.
    if (j && j->is_object() && j->contains("res")) {
      const engine::Json& r = (*j)["res"];
      res = r.is_string() ? engine::parseJson(r.get<std::string>(), "likes") : std::optional<engine::Json>(r);
    }
    if (res && res->is_object() && res->contains("vote"))
      likes = engine::jsonAsText((*res)["vote"]);
    else
      engine::Log::error("Couldnt load track likes");
    // _trackAcccess is the text that shows the like count.
    setText(popup->_trackAcccess, likes);
  });
}

void EditorTrackSharingPopup::UnlockCopyLink(const std::string& link, const std::string& trackVersion,
                                             bool hasDifference) {
  // _closeBtn is missing from this list and from the one in Close, so the window can be left while
  // it still waits.
  setInteractable({_copyBtn.get(), _copyIdBtn.get(), _breakLinkBtn.get(), _shareLinkBtn.get(), _tagsBtn.get()}, true);
  if (auto* loading = _loadingGO.get()) loading->setActive(false);
  _link = link;
  setText(_trackVersion, trackVersion);
  if (auto* b = _reuploadBtn.get()) b->gameObject().setActive(hasDifference);
}

void EditorTrackSharingPopup::BreakLink() {
  engine::Log::info("Track link broke");
  // Must run before Close, which resets _tsd and with it this callback.
  if (_tsd.OnBreakLink) _tsd.OnBreakLink();
  Close();
}

void EditorTrackSharingPopup::ShareLink() {
  Sharing::ShareMessage(Sharing::SharingMessageData{_link, "share_track_subject", "share_track_body", _tsd.TrackName});
}

void EditorTrackSharingPopup::CopyLink() { engine::Clipboard::setText(_link); }

void EditorTrackSharingPopup::CopyTrackID() { engine::Clipboard::setText(_tsd.TrackID); }

void EditorTrackSharingPopup::SelectNewTags() {
  TagsManager* tags = _tagsManager.get();
  if (!tags) {
    engine::Log::error("EditorTrackSharingPopup: no tag picker for new tags");
    return;
  }
  if (auto* w = _window.get()) w->setActive(false);
  tags->Open();
  engine::Ptr<EditorTrackSharingPopup> self(this);
  tags->OverrideContinue([self](const std::string& text) {
    EditorTrackSharingPopup* popup = self.get();
    if (!popup) return;
    // Text of spaces, tabs or line breaks alone counts as no new tags; other text is kept
    // untrimmed.
    bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
    popup->NewTagsStr = blank ? std::nullopt : std::optional<std::string>(text);
    // Shown whatever hasDifference said in UnlockCopyLink, so new tags can go out for an unchanged
    // level file.
    if (auto* b = popup->_reuploadBtn.get()) b->gameObject().setActive(true);
    if (auto* w = popup->_window.get()) w->setActive(true);
  });
  // The picker's former OnClose is wrapped, not replaced: it runs first, then the window hidden
  // above comes back.
  auto before = std::move(tags->OnClose);
  tags->OnClose = [before = std::move(before), self] {
    if (before) before();
    if (EditorTrackSharingPopup* popup = self.get())
      if (auto* w = popup->_window.get()) w->setActive(true);
  };
}

void EditorTrackSharingPopup::Close() {
  // _link keeps its old text, but the buttons that use it go off below until UnlockCopyLink sets a
  // new one.
  _tsd = TrackSharingData{};
  setInteractable({_copyBtn.get(), _copyIdBtn.get(), _breakLinkBtn.get(), _shareLinkBtn.get(), _tagsBtn.get()}, false);
  if (auto* b = _reuploadBtn.get()) b->gameObject().setActive(false);
  if (auto* loading = _loadingGO.get()) loading->setActive(true);
  for (auto* t : {&_trackName, &_trackID, &_trackAcccess, &_trackVersion}) setText(*t, std::string());
  if (EditSettingsPopup* settings = _settings.get()) settings->ReInit();
  NewTagsStr.reset();
  if (auto* w = _window.get()) w->setActive(false);
}
