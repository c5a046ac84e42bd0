#pragma once
// The sharing popup of a published own track: share link and code, the version the server holds and
// the like count; copy link, copy code, share, new tags, re-upload and break link. It waits (buttons
// off, the waiting indicator on) from Open until a readable reply unlocks it, and every Close goes
// back to a refreshed settings popup.
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class EditSettingsPopup;
class TagsManager;

enum class TrackAccess { Closed = 0, Open = 1 };

struct TrackSharingData {
  std::string TrackName;
  std::string TrackID;  // the share code
  TrackAccess Access = TrackAccess::Closed;
  std::function<void()> OnBreakLink;
  std::string Slot;  // decimal
};

class EditorTrackSharingPopup : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> _window;
  engine::Ptr<engine::Text> _trackName, _trackID, _trackVersion, _trackAcccess;
  engine::Ptr<engine::Button> _copyBtn, _copyIdBtn, _breakLinkBtn, _shareLinkBtn, _reuploadBtn, _tagsBtn, _closeBtn;
  engine::Ptr<engine::GameObject> _loadingGO;
  engine::Ptr<TagsManager> _tagsManager;
  engine::Ptr<EditSettingsPopup> _settings;

  TrackSharingData _tsd;
  std::string _link;
  std::optional<std::string> NewTagsStr;  // tags chosen for a re-upload

  void start() override;

  void Open(TrackSharingData data, bool firstTime);
  bool IsOpen() const;
  // Request 206: the slot's like count.
  void LoadLikes();
  void UnlockCopyLink(const std::string& link, const std::string& trackVersion, bool hasDifference);
  bool Unlocked() const;
  void BreakLink();
  void ShareLink();
  void CopyLink();
  void CopyTrackID();
  void SelectNewTags();
  void Close();
};
