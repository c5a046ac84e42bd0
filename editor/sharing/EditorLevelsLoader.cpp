/*
 * Fills a tree browser with the player's own tracks and starts drives or the editor from it. A
 * mode button stores its mode and then calls RequestList, which empties the container and hands
 * this object to the level store; the tracks come back through SetFiles as parallel lists.
 * Clicking an entry writes its name into the run record on TrackDataBus, which LoadTrackFromMenu
 * and LoadTrackInEditor also mark with their caller before the loading screen takes over.
 */
#include "editor/sharing/EditorLevelsLoader.h"

#include <memory>

#include "core/services/AnalyticsSender.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "editor/kit/vornUI_TreeBrowser.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "editor/levels/LE_LevelFileNode.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "garage/CarRuntimeUploader.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<EditorLevelsLoader> EditorLevelsLoader::Instance;

void EditorLevelsLoader::awake() {
  Instance = this;
  SwitchModeToggle(0);
  SelectedTrackModeForMenuIcons = TrackType::All;
}

void EditorLevelsLoader::start() { InitModeButtons(); }

void EditorLevelsLoader::onDestroy() {
  // A later loader that has already taken over Instance stays registered when this one is
  // destroyed.
  if (Instance.raw() == this) Instance.reset();
}

void EditorLevelsLoader::InitModeButtons() {
  const TrackType modes[] = {TrackType::All, TrackType::Drift, TrackType::Race};
  // The bound of 3 keeps modes[i] inside the array; a fourth button would get no click handler.
  for (std::size_t i = 0; i < _modesButtons.size() && i < 3; ++i) {
    engine::Button* b = _modesButtons[i].get();
    if (!b) continue;
    const int index = static_cast<int>(i);
    const TrackType mode = modes[i];
    // The mode is set before the list is asked for.
    b->onClick().subscribe(*this, [this, index, mode] {
      SwitchTrackType(static_cast<int>(mode));
      SwitchModeToggle(index);
    });
    b->onClick().subscribe(*this, [this] { RequestList(); });
  }
}

void EditorLevelsLoader::SwitchModeToggle(int index) {
  for (std::size_t i = 0; i < _modesButtons.size(); ++i) {
    engine::Button* b = _modesButtons[i].get();
    if (!b) continue;
    auto& children = b->gameObject().transform().children();
    // With index 1, button 1 shows child 0 and hides child 1 while the others do the reverse; an
    // index that fits no button leaves them all unchosen.
    const bool chosen = static_cast<int>(i) == index;
    if (children.size() > 0) children[0]->gameObject().setActive(chosen);
    if (children.size() > 1) children[1]->gameObject().setActive(!chosen);
  }
}

void EditorLevelsLoader::SwitchTrackType(int index) { SelectedTrackModeForMenuIcons = static_cast<TrackType>(index); }

void EditorLevelsLoader::RequestList() {
  CleanList();
  LE_ExtensionInterface::FileSelectionInstance().SelectAndLoadFile(this, {}, false);
}

void EditorLevelsLoader::SetFiles(std::vector<LevelFile> files, std::vector<std::string> names,
                                  std::vector<std::string> iconPaths, std::function<void(int)>,
                                  std::function<void(int)> onDelete) {
  _shownFiles = std::move(files);
  _shownNames = std::move(names);
  _shownIconPaths = std::move(iconPaths);
  vornUI_TreeBrowser* browser = editor_FilePicker.get();
  if (!browser) return;
  std::vector<vornUI_TreeBrowser::NodePtr> roots;
  // The names set the number of entries, and the id is the index in the lists. With three names
  // and two icon paths, the third entry gets an empty path; a missing file leaves _file at its
  // default.
  for (std::size_t i = 0; i < _shownNames.size(); ++i) {
    LE_LevelFileNode::SendMessageInitData init;
    init.m_id = static_cast<std::int32_t>(i);
    init.m_text = _shownNames[i];
    init.m_iconPath = i < _shownIconPaths.size() ? _shownIconPaths[i] : std::string();
    init.m_isSelected = false;
    if (i < _shownFiles.size()) init._file = _shownFiles[i];
    init._allFiles = _shownFiles;
    if (onDelete) init.m_onDelete = [onDelete](std::int32_t id) { onDelete(id); };
    roots.push_back(std::make_shared<vornUI_TreeBrowser::Node>(std::any(std::move(init)),
                                                               std::vector<vornUI_TreeBrowser::NodePtr>{}));
  }
  // SetFiles subscribes on every refill, so without the clear one click would run a handler for
  // each refill so far.
  browser->OnLeafClick.clear();
  browser->OnLeafClick.subscribe(*this, [](const vornUI_TreeBrowser::Node& node) {
    // The pointer form of any_cast gives null for a node with other data, so such a click changes
    // nothing instead of throwing.
    if (const auto* init = std::any_cast<LE_LevelFileNode::SendMessageInitData>(&node.SendMessageData))
      TrackDataBus::Instance().Data.TrackName = init->m_text;
  });
  browser->BuildTree(std::move(roots));
}

void EditorLevelsLoader::CleanList() {
  engine::GameObject* container = _levelsContainer.get();
  if (!container) return;
  for (engine::Transform* child : container->transform().children()) engine::GameObject::destroy(child->gameObject());
}

void EditorLevelsLoader::LoadTrackFromMenu(const std::string& sceneName, CarRatingLetter cls) {
  // The car goes first: when none of the class can be put into the run record, the method ends
  // with a message and TrackLoaderCaller keeps its value.
  if (!CarRuntimeUploader::UploadCarOfClassToBus(cls)) {
    if (MessagePanel* panel = MessagePanel::Instance.get())
      panel->Open(MessagePanel::MessageType::NoCarOfThisClass, "continue");
    return;
  }
  TrackDataBus::Instance().Data.TrackLoaderCaller = TrackLoaderCaller::Menu;
  if (LoadingScreen* screen = LoadingScreen::Instance.get())
    screen->LoadTrackHere(sceneName);
  else
    engine::Log::error("EditorLevelsLoader: no loading screen to start the test drive");
}

void EditorLevelsLoader::LoadTrackInEditor() {
  TrackDataBus::Instance().Data.TrackLoaderCaller = TrackLoaderCaller::Editor;
  if (LoadingScreen* screen = LoadingScreen::Instance.get()) screen->LoadEditorHere(true);
}

void EditorLevelsLoader::LoadEditorWhenCreatingNewTrack() {
  if (LoadingScreen* screen = LoadingScreen::Instance.get()) screen->LoadEditorHere(false);
}

void EditorLevelsLoader::SendButtonPressed() {
  AnalyticsSender::ButtonPressed(AnalyticsSender::AnalyticsButtonType::create_track);
}
