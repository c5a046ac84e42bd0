#pragma once
// Menu section 5 and the shared-track popups as objects: the own-track list with its mode buttons and
// entries, the new-track popup, the track settings and sharing popups, the tag picker, the find-by-code
// popup and the shared-track container. The menu scene builds them with it, and so do the tests.
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class CreationBlockedByInput;
class EditSettingsPopup;
class EditorLevelsLoader;
class EditorTrackSharingPopup;
class FindSharedTrackPopup;
class SharedTracksContainer;
class TagsManager;
class TrackPopupSettings;
class TrackTagHolder;

namespace SharingLayout {

// The tag entries: (TAG, whether it is a difficulty tag).
struct TagEntry {
  const char* tag;
  bool difficulty;
};
const std::vector<TagEntry>& Tags();

struct Objects {
  EditorLevelsLoader* list = nullptr;
  engine::Button* newTrackButton = nullptr;
  engine::Button* findButton = nullptr;  // opens the find popup
  TrackPopupSettings* newTrack = nullptr;
  engine::Button* createButton = nullptr;
  CreationBlockedByInput* createGate = nullptr;
  EditSettingsPopup* settings = nullptr;
  EditorTrackSharingPopup* sharing = nullptr;
  TagsManager* tags = nullptr;
  std::vector<TrackTagHolder*> tagHolders;
  SharedTracksContainer* container = nullptr;
  FindSharedTrackPopup* find = nullptr;
};

// The list under `section`, the popups under `ui` (set up by the menu start-up's Init), the container
// under `systems`.
Objects Build(engine::GameObject& section, engine::GameObject& ui, engine::GameObject& systems);

}  // namespace SharingLayout
