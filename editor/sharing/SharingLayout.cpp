/*
 * Builds the object tree of the track sharing screens in code and wires it up: the own-track list,
 * the popups for new tracks, tags, settings, sharing and finding by code, and the container that
 * starts shared tracks. Build works from top to bottom, because later parts take pointers to
 * earlier ones: the container serves the find popup, the list serves the new-track and settings
 * buttons, and the tag picker serves both track popups. Clicks reach the components through small
 * handlers that hold plain pointers. Where a component needs its fields as it wakes, it is added
 * inside a construction scope.
 */
#include "editor/sharing/SharingLayout.h"

#include "editor/kit/vornUI_TreeBrowser.h"
#include "editor/levels/LE_LevelFileNode.h"
#include "editor/sharing/EditSettingsPopup.h"
#include "editor/sharing/EditorLevelsLoader.h"
#include "editor/sharing/EditorTrackSharingPopup.h"
#include "editor/sharing/SharedTrackPopups.h"
#include "editor/sharing/SharedTracksContainer.h"
#include "editor/sharing/TagsManager.h"
#include "editor/sharing/TrackPopupSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

using engine::GameObject;

namespace SharingLayout {

namespace {

GameObject& child(GameObject& parent, const char* name) { return GameObject::createChild(parent, name); }
engine::Text& label(GameObject& parent, const char* name) { return child(parent, name).addComponent<engine::Text>(); }
engine::Button& button(GameObject& parent, const char* name) {
  auto& go = child(parent, name);
  go.addComponent<engine::Image>();
  return go.addComponent<engine::Button>();
}
// A popup's visible part, hidden at first. The popup component sits on the parent, so hiding the
// window does not switch off the component that has to open it again.
GameObject& window(GameObject& parent) {
  auto& w = child(parent, "Window");
  w.addComponent<engine::Image>();
  w.setActive(false);
  return w;
}
// Handlers here capture raw pointers, so whatever a handler uses must live as long as its button
// can be pressed.
template <class F>
void onClick(engine::Button& b, const engine::Object& owner, F f) {
  b.onClick().subscribe(owner, std::move(f));
}

// One entry of the own-track list: name, class letter, type icon, the settings button.
GameObject& makeEntry(GameObject& parent) {
  auto& go = child(parent, "LevelFileNode");
  go.addComponent<engine::Image>();
  go.addComponent<engine::Button>();
  auto& text = label(go, "Name");
  auto& cls = label(go, "Class");
  auto& icon = child(go, "Icon").addComponent<engine::RawImage>();
  auto& overlay = child(go, "IconOverlay");
  auto& typeIcon = child(go, "TrackType").addComponent<engine::RawImage>();
  auto& settings = button(go, "Settings");
  // The node is added last, when the parts it points to exist. The browser calls this function
  // through m_makeEntry, so an entry's look is decided here and not in the browser.
  auto& node = go.addComponent<LE_LevelFileNode>();
  node.m_text = &text;
  node._className = &cls;
  node.m_iconImage = &icon;
  node.m_iconOverlay = &overlay;
  node._trackTypeIcon = &typeIcon;
  node._loadEditor = &settings;
  return go;
}

}  // namespace

// Built on the first call and kept for the whole run, so the references handed out stay valid. The
// flag marks a difficulty tag. The order is also the order of the tag buttons and of the holders
// in Objects.
const std::vector<TagEntry>& Tags() {
  static const std::vector<TagEntry> tags = {
      {"tag_easy", true},   {"tag_medium", true}, {"tag_hard", true},       {"tag_loops", false},
      {"tag_jumps", false}, {"tag_speed", false}, {"tag_technical", false}, {"tag_scenic", false},
  };
  return tags;
}

// The result points at components that live in the scene under the three given parents, so it is
// good only while those objects exist. Each call adds a complete new set.
Objects Build(GameObject& section, GameObject& ui, GameObject& systems) {
  Objects o;
  o.container = &child(systems, "SharedTracksContainer").addComponent<SharedTracksContainer>();

  // The list with its three mode buttons (all, drift, race), each with a chosen and an unchosen look.
  auto& listGo = child(section, "EditorLevels");
  auto& modes = child(listGo, "Modes");
  auto& levels = child(listGo, "Levels");
  auto& browser = levels.addComponent<vornUI_TreeBrowser>();
  // The browser uses its own object as content, so entries become children of Levels and the mode
  // buttons beside it are left alone.
  browser.m_content = &levels;
  browser.m_makeEntry = &makeEntry;
  std::vector<engine::Ptr<engine::Button>> modeButtons;
  for (const char* name : {"All", "Drift", "Race"}) {
    auto& b = button(modes, name);
    for (const char* look : {"Selected", "Unselected"}) child(b.gameObject(), look).addComponent<engine::Image>();
    // The list receives the buttons in the order all, drift, race; a new mode has to respect that
    // order.
    modeButtons.emplace_back(&b);
  }
  {
    // The list takes its buttons before it wakes, so its first look is set.
    engine::ConstructionScope scope;
    o.list = &listGo.addComponent<EditorLevelsLoader>();
    o.list->editor_FilePicker = &browser;
    o.list->_levelsContainer = &levels;
    o.list->_modesButtons = modeButtons;
  }
  o.newTrackButton = &button(listGo, "NewTrack");
  o.findButton = &button(listGo, "FindTrack");

  // The new-track popup.
  auto& newGo = child(ui, "TrackPopupSettings");
  auto& newWindow = window(newGo);
  auto& nameGo = child(newWindow, "Name");
  auto& field = nameGo.addComponent<engine::InputField>();
  // Shares an object with the input field it is given.
  nameGo.addComponent<MapNameInputField>().inputField = &field;
  o.newTrack = &newGo.addComponent<TrackPopupSettings>();
  o.newTrack->_window = &newWindow;
  o.newTrack->_inputName = &field;
  o.newTrack->_biomeTypeText = &label(newWindow, "Biome");
  o.newTrack->_trackTypeText = &label(newWindow, "TrackType");
  o.newTrack->_carRatingText = &label(newWindow, "Class");
  // Handlers capture this copy of the pointer and not o, which is a local and is gone once Build
  // returns.
  TrackPopupSettings* newTrack = o.newTrack;
  // Makes a pair of buttons for one setting: "Biome" gives BiomeLeft, which steps by -1, and
  // BiomeRight, which steps by 1. The step is captured by value, since the handlers run long after
  // this call has ended.
  auto arrows = [&](GameObject& parent, const char* name, auto step) {
    onClick(button(parent, (std::string(name) + "Left").c_str()), parent, [step] { step(-1); });
    onClick(button(parent, (std::string(name) + "Right").c_str()), parent, [step] { step(1); });
  };
  arrows(newWindow, "Biome", [newTrack](int d) { newTrack->ChangeBiomeType(d); });
  arrows(newWindow, "TrackType", [newTrack](int d) { newTrack->ChangeTrackType(d); });
  arrows(newWindow, "Class", [newTrack](int d) { newTrack->ChangeCarRating(d); });
  o.createButton = &button(newWindow, "Create");
  onClick(*o.createButton, newGo, [newTrack] { newTrack->CreateTrack(); });
  onClick(button(newWindow, "Close"), newGo, [newTrack] { newTrack->SwitchPopup(false); });
  // The gate gets the button and the name field, so that creation can depend on what has been
  // typed.
  o.createGate = &newGo.addComponent<CreationBlockedByInput>();
  o.createGate->_createButton = o.createButton;
  o.createGate->_inputField = &field;
  EditorLevelsLoader* list = o.list;
  // The button press is reported to the list before the popup opens.
  onClick(*o.newTrackButton, listGo, [newTrack, list] {
    list->SendButtonPressed();
    newTrack->SwitchPopup(true);
  });

  // The tag picker.
  auto& tagsGo = child(ui, "TagsManager");
  auto& tagsWindow = window(tagsGo);
  tagsWindow.setActive(true);  // so the tags wake with their fields set, before the picker hides
  o.tags = &tagsGo.addComponent<TagsManager>();
  o.tags->_window = &tagsWindow;
  o.tags->_contBtn = &button(tagsWindow, "Continue");
  o.tags->_closeBtn = &button(tagsWindow, "Close");
  {
    // Holds back the waking of the holders until the loop is done. Without it a holder would wake
    // as soon as it is added, before its tag, label and button are set.
    engine::ConstructionScope scope;
    for (const TagEntry& entry : Tags()) {
      auto& b = button(tagsWindow, entry.tag);
      auto& selection = child(b.gameObject(), "Selection");
      selection.setActive(false);
      auto& holder = b.gameObject().addComponent<TrackTagHolder>();
      holder.TAG = entry.tag;
      // The flag from Tags() becomes the holder's type here, so a tag changes group by its table
      // entry alone.
      holder.Type = entry.difficulty ? TagType::Difficulty : TagType::Additional;
      holder.Selection = &selection;
      holder._label = &label(b.gameObject(), "Text");
      holder._button = &b;
      holder._tagsManager = o.tags;
      o.tagHolders.push_back(&holder);
    }
  }
  // Must come after the scope has closed, as the holders wake only under an active window.
  tagsWindow.setActive(false);

  // The track settings popup and the sharing popup.
  auto& settingsGo = child(ui, "EditSettingsPopup");
  // Both popup objects come first because the two components point at each other, through _etsp
  // and _settings.
  auto& sharingGo = child(ui, "EditorTrackSharingPopup");
  auto& settingsWindow = window(settingsGo);
  auto& sharingWindow = window(sharingGo);
  {
    // The scope closes before the fields below are set, so, unlike the list and the tag holders,
    // this component cannot count on them while waking. Its Init, which takes the container, is a
    // separate call after Build.
    engine::ConstructionScope scope;
    o.settings = &settingsGo.addComponent<EditSettingsPopup>();
  }
  EditSettingsPopup* settings = o.settings;
  settings->_window = &settingsWindow;
  settings->_name = &label(settingsWindow, "Name");
  settings->_trackType = &label(settingsWindow, "TrackType");
  settings->_biomeTypeText = &label(settingsWindow, "Biome");
  settings->_carRatingText = &label(settingsWindow, "Class");
  settings->_tagsManager = o.tags;
  arrows(settingsWindow, "Biome", [settings](int d) { settings->ChangeBiomeType(d); });
  arrows(settingsWindow, "Class", [settings](int d) { settings->ChangeCarRating(d); });
  onClick(button(settingsWindow, "Play"), settingsGo, [settings] { settings->Play(); });
  // Editing goes to the list and not to the popup, because the list is what loads a track into the
  // editor.
  onClick(button(settingsWindow, "Edit"), settingsGo, [list] { list->LoadTrackInEditor(); });
  onClick(button(settingsWindow, "Delete"), settingsGo, [settings] { settings->DeleteTrack(); });
  onClick(button(settingsWindow, "Close"), settingsGo, [settings] { settings->ClosePopup(); });
  auto& share = button(settingsWindow, "Share");
  // Sharing starts with the choice of tags; nothing is published by this click itself.
  onClick(share, settingsGo, [settings] { settings->OpenTagsSelector(); });
  // Share and Shared are kept as objects so the popup can show or hide each as a whole. Share is
  // for a track without a link and is back once a link has been broken.
  settings->_shareObj = &share.gameObject();
  auto& shared = button(settingsWindow, "Shared");
  onClick(shared, settingsGo, [settings] { settings->OpenSharedMap(); });
  settings->_sharedSettObj = &shared.gameObject();

  o.sharing = &sharingGo.addComponent<EditorTrackSharingPopup>();
  EditorTrackSharingPopup* sharing = o.sharing;
  settings->_etsp = sharing;
  sharing->_window = &sharingWindow;
  sharing->_settings = settings;
  sharing->_tagsManager = o.tags;
  sharing->_trackName = &label(sharingWindow, "Name");
  sharing->_trackID = &label(sharingWindow, "Code");
  sharing->_trackVersion = &label(sharingWindow, "Version");
  sharing->_trackAcccess = &label(sharingWindow, "Likes");
  // No click handlers are attached here to the sharing popup's buttons; they are only handed over
  // to it.
  sharing->_copyBtn = &button(sharingWindow, "CopyLink");
  sharing->_copyIdBtn = &button(sharingWindow, "CopyCode");
  sharing->_breakLinkBtn = &button(sharingWindow, "BreakLink");
  sharing->_shareLinkBtn = &button(sharingWindow, "ShareLink");
  sharing->_tagsBtn = &button(sharingWindow, "NewTags");
  sharing->_reuploadBtn = &button(sharingWindow, "Reupload");
  sharing->_closeBtn = &button(sharingWindow, "Close");
  sharing->_loadingGO = &child(sharingWindow, "Loading");
  // The waiting state the layout starts in, as every Close leaves it.
  for (auto* b : {sharing->_copyBtn.get(), sharing->_copyIdBtn.get(), sharing->_breakLinkBtn.get(),
                  sharing->_shareLinkBtn.get(), sharing->_tagsBtn.get()})
    b->setInteractable(false);
  // Stays hidden for a published track that has not changed since.
  sharing->_reuploadBtn->gameObject().setActive(false);

  // The find-by-code popup.
  auto& findGo = child(ui, "FindSharedTrackPopup");
  auto& findWindow = window(findGo);
  o.find = &findGo.addComponent<FindSharedTrackPopup>();
  o.find->_window = &findWindow;
  o.find->_inputField = &child(findWindow, "Code").addComponent<engine::InputField>();
  o.find->_findButton = &button(findWindow, "Find");
  o.find->_closeButton = &button(findWindow, "Close");
  // The popup hands a typed code to the container, which was made at the very top for this reason.
  o.find->_stc = o.container;
  FindSharedTrackPopup* find = o.find;
  // The opening button belongs to the list while the popup hangs under the UI parent, so the
  // list's object owns the subscription.
  onClick(*o.findButton, listGo, [find] { find->Open(); });
  return o;
}

}  // namespace SharingLayout
