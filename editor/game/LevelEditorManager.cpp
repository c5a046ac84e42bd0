/*
 * Builds the object palette from a tree of object maps and fills the header for the track's mode
 * and class. BuildModulesTree gives templates an icon path, then makes a navigator entry and a set
 * of chapters for each root that resolves. Entries and chapter sets are kept in two lists with
 * matching positions, which SwitchRoot relies on to show one root and hide the rest. A delayed
 * routine selects the first root and clicks a first object. Object clicks go through the maps of
 * _leg, keyed by the tree node, to LE_GUIInterface.
 */
#include "editor/game/LevelEditorManager.h"

#include <algorithm>
#include <memory>

#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/LE_ObjectPrefabNode.h"
#include "editor/kit/vornUI_TreeBrowser.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<LevelEditorManager> LevelEditorManager::Instance;

namespace {

engine::GameObject* make(const std::string& templatePath, engine::GameObject* parent, const char* what) {
  if (!parent) {
    engine::Log::error(std::string("LevelEditorManager: no container for the ") + what);
    return nullptr;
  }
  return engine::Templates::instantiate(templatePath, &parent->transform());
}

// Adds a map's direct sub-maps first and only then descends into each. With R holding A and B, A
// holding A1 and A2, A1 holding A1x and B holding B1, the order is A, B, A1, A2, A1x, B1: what
// lies below A comes before what lies below B. The shared `seen` list ends cycles and keeps a map
// reached by two paths from becoming two chapters.
void findAllChapters(LE_ObjectMap& map, std::vector<LE_ObjectMap*>& out, std::vector<LE_ObjectMap*>& seen) {
  std::vector<LE_ObjectMap*> level;
  for (LE_ObjectMap* sub : map.SubObjectMaps()) {
    if (std::find(seen.begin(), seen.end(), sub) != seen.end()) {
      engine::Log::error("LevelEditorManager: the object map '" + sub->name() + "' is met twice; skipped");
      continue;
    }
    seen.push_back(sub);
    level.push_back(sub);
  }
  out.insert(out.end(), level.begin(), level.end());
  for (LE_ObjectMap* sub : level) findAllChapters(*sub, out, seen);
}

}  // namespace

void LevelEditorManager::awake() {
  Instance = this;
  const TrackData& run = TrackDataBus::Instance().Data;
  ShowLevelModeAndRating(run.CustomData.TrackType, run.SafeCustomData.CarRating);
}

void LevelEditorManager::onDestroy() {
  // A newer manager may have taken over Instance, and destroying the old one must not clear it.
  if (Instance.raw() == this) Instance.reset();
}

// A value other than None or ForRace counts as a drift object. TrackType::All equals neither Race
// nor Drift, so there only None passes.
bool LevelEditorManager::IsObjectAllowedInThisMode(const LE_Object& object, TrackType trackType) {
  switch (object.ObjectsMode) {
    case ObjectForMode::None: return true;
    case ObjectForMode::ForRace: return trackType == TrackType::Race;
    default: return trackType == TrackType::Drift;
  }
}

std::vector<LE_ObjectMap*> LevelEditorManager::FindAllChapters(LE_ObjectMap& map) {
  std::vector<LE_ObjectMap*> out;
  // The start map counts as met, so a sub-map that refers back to it does not make it a chapter.
  std::vector<LE_ObjectMap*> seen{&map};
  findAllChapters(map, out, seen);
  return out;
}

// Runs before the buttons are made. A template that has an icon path keeps it; templates with the
// same name share one tile, since the second finds the path already in the table.
void LevelEditorManager::RegisterIcons(LE_ObjectMap& rootMap) {
  std::vector<LE_ObjectMap*> maps = FindAllChapters(rootMap);
  maps.insert(maps.begin(), &rootMap);
  for (LE_ObjectMap* map : maps)
    for (const auto& p : map->m_objectPrefabs()) {
      LE_Object* prefab = p.get();
      if (!prefab || !prefab->m_iconPath.empty()) continue;
      const std::string& name = prefab->gameObject().name();
      const std::string path = kIconFolder + name;
      if (!engine::AssetTable::findByPath(path)) {
        // A plain tile tinted by the name, so that icons tell templates apart.
        auto icon = engine::Texture2D::create(8, 8, name);
        const auto h = static_cast<unsigned>(std::hash<std::string>{}(name));
        // Each channel takes one byte of the hash and maps 0..255 to 0.3..1, which keeps the tile
        // from going dark: byte 51 gives 0.3 + 0.7 * 0.2 = 0.44.
        icon->fill({0.3f + 0.7f * static_cast<float>(h & 255u) / 255.0f, 0.3f + 0.7f * static_cast<float>((h >> 8) & 255u) / 255.0f,
                    0.3f + 0.7f * static_cast<float>((h >> 16) & 255u) / 255.0f, 1});
        engine::AssetTable::add(path, "", icon);
      }
      prefab->m_iconPath = path;
    }
}

void LevelEditorManager::BuildModulesTree(LE_ObjectMap& rootMap) {
  RegisterIcons(rootMap);
  const TrackType trackType = TrackDataBus::Instance().Data.CustomData.TrackType;
  const InterfaceConfig* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
  for (const LE_ObjectMap::MapRef& ref : rootMap.m_subObjectMaps) {
    LE_ObjectMap* root = LE_ObjectMap::Resolve(ref);
    if (!root) {
      engine::Log::error("LevelEditorManager: BuildModulesTree: '" + ref.path + "' is not an object map; skipped");
      continue;
    }
    engine::GameObject* entryObject = make(_navigatorItemPrefab, _bracnhesContainer.get(), "root entries");
    NavigatorItem* entry = entryObject ? entryObject->getComponent<NavigatorItem>() : nullptr;
    if (!entry) {
      engine::Log::error("LevelEditorManager: BuildModulesTree: the root entry template '" + _navigatorItemPrefab +
                         "' makes no NavigatorItem");
      // Later roots use the same template, so the build stops here, and firstRoot is not started.
      return;
    }
    const TexureRef* icon = ui ? ui->GetRootMapIcon(ref.AsGORef()) : nullptr;
    std::shared_ptr<engine::Texture2D> texture = icon ? icon->texture2D() : nullptr;
    entry->SetData(texture ? engine::Sprite::create(texture) : nullptr, root->name(),
                   [this](const std::string& name) { SwitchRoot(name); });
    // Appended together with RootChaptersPairs below; a root that fails to resolve adds to
    // neither, so the positions stay matched.
    _navigatorsItems.emplace_back(entry);
    if (engine::RectTransform* navigator = _branchesNavigator.get())
      navigator->sizeDelta.y += kNavigatorItemHeight;
    if (std::any_of(RootChaptersPairs.begin(), RootChaptersPairs.end(),
                    [&](const auto& pair) { return pair.first == root->name(); }))
      engine::Log::warning("LevelEditorManager: two roots are named '" + root->name() + "'; both show together");
    RootChaptersPairs.emplace_back(root->name(), BuildChapters(*root, trackType));
  }
  startRoutine(firstRoot(), "FirstRoot");
}

std::vector<engine::Ptr<engine::GameObject>> LevelEditorManager::BuildChapters(LE_ObjectMap& root, TrackType trackType) {
  std::vector<LE_ObjectMap*> chapters = FindAllChapters(root);
  // FindAllChapters leaves the root out, so a root with templates of its own is put in front as
  // its first chapter.
  if (!root.m_objectPrefabResourcePaths.empty()) chapters.insert(chapters.begin(), &root);
  std::vector<engine::Ptr<engine::GameObject>> made;
  for (std::size_t k = 0; k < chapters.size(); ++k) {
    LE_ObjectMap& chapter = *chapters[k];
    engine::GameObject* title = make(_chapterPrefab, _chaptersContainer.get(), "chapters");
    if (!title) return made;
    if (engine::Text* text = title->getComponentInChildren<engine::Text>(true)) text->text = chapter.name();
    made.emplace_back(title);
    engine::GameObject* grid = make(_gridPrefab, _chaptersContainer.get(), "chapters");
    if (!grid) return made;
    made.emplace_back(grid);

    const auto& prefabs = chapter.m_objectPrefabs();
    // The index serves the prefab list and the resource path list alike, so filtered objects are
    // skipped rather than removed.
    for (std::size_t i = 0; i < prefabs.size(); ++i) {
      LE_Object* object = prefabs[i].get();
      if (!object || !IsObjectAllowedInThisMode(*object, trackType)) continue;
      engine::GameObject* buttonObject = make(_moduleIconPrefab, grid, "object buttons");
      engine::Button* button = buttonObject ? buttonObject->getComponentInChildren<engine::Button>(true) : nullptr;
      if (!button) {
        engine::Log::error("LevelEditorManager: the object button template '" + _moduleIconPrefab + "' has no button");
        continue;
      }
      // The node is the key of both maps of _leg and is held by the click handler, which finds the
      // object and its path again at click time.
      auto node = std::make_shared<vornUI_TreeBrowser::Node>(
          LE_ObjectPrefabNode::SendMessageInitData{object, 0}, std::vector<vornUI_TreeBrowser::NodePtr>{});
      buttonObject->sendMessage(vornUI_TreeBrowser::kInitNodeMessage, {node->SendMessageData});
      if (LE_GUIInterface_uGUIimpl* leg = _leg.get()) {
        leg->m_nodeToObject[node] = object;
        leg->m_nodeToResourcePath[node] = chapter.m_objectPrefabResourcePaths[i];
      }
      engine::Ptr<LE_GUIInterface_uGUIimpl> leg = _leg;
      engine::Ptr<LE_ObjectPrefabNode> entry = buttonObject->getComponent<LE_ObjectPrefabNode>();
      button->onClick().subscribe(*this, [leg, node, entry] {
        // The chosen-object panel, where the scene has one, shows the entry for dragging.
        if (LE_ObjectPrefabNode* e = entry.get(); e && engine::findObjectOfType<LE_ObjectDragDrop>(true)) e->OnSelected();
        LE_GUIInterface_uGUIimpl* impl = leg.get();
        if (!impl) return;
        auto object = impl->m_nodeToObject.find(node);
        auto path = impl->m_nodeToResourcePath.find(node);
        if (object == impl->m_nodeToObject.end() || !object->second || path == impl->m_nodeToResourcePath.end()) return;
        if (LE_GUIInterface* gui = LE_GUIInterface::Instance.get())
          gui->OnObjectSelectDraggable(object->second.get(), path->second);
      });
      // Only the first template of a root's first chapter qualifies, and the first root that
      // yields one wins. If the mode filter drops it, the next template of that chapter is not
      // tried, but a later root can still supply the button.
      if (k == 0 && i == 0 && !_firstModuleBtn) _firstModuleBtn = button;
    }
  }
  return made;
}

// Matching is by exact name, so an unknown name hides the chapters of each root and two roots of
// one name show together.
void LevelEditorManager::SwitchRoot(const std::string& rootName) {
  for (std::size_t j = 0; j < RootChaptersPairs.size(); ++j) {
    const bool shown = RootChaptersPairs[j].first == rootName;
    if (j < _navigatorsItems.size())
      if (NavigatorItem* item = _navigatorsItems[j].get())
        if (engine::GameObject* selection = item->Selection.get()) selection->setActive(shown);
    for (auto& chapter : RootChaptersPairs[j].second)
      if (engine::GameObject* go = chapter.get()) go->setActive(shown);
  }
  if (engine::ScrollRect* scroll = _scrollbar.get()) scroll->setVerticalNormalizedPosition(1);
}

engine::Routine LevelEditorManager::firstRoot() {
  co_await engine::waitSeconds(kFirstRootDelay);
  if (!_navigatorsItems.empty())
    if (NavigatorItem* first = _navigatorsItems.front().get())
      SwitchRoot(first->BranchName ? first->BranchName->text : std::string());
  if (engine::Button* button = _firstModuleBtn.get()) button->onClick().invoke();
}

void LevelEditorManager::ShowLevelModeAndRating(TrackType trackType, CarRatingLetter ratingLetter) {
  // The letter needs no config, so it is set before the check; without a config the icon and
  // colours are left as they are.
  if (engine::Text* letter = _ratingLetterText.get()) letter->text = ToString(ratingLetter);
  const InterfaceConfig* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
  if (!ui) return;
  const engine::Color classColor = ui->GetColorByClass(ratingLetter);
  for (auto& g : _ratingBackgroundColors)
    if (engine::Graphic* graphic = g.get()) graphic->color = classColor;
  if (engine::Image* icon = _modeIcon.get()) {
    const TexureRef* ref = ui->GetTrackTypeIcon(trackType);
    std::shared_ptr<engine::Texture2D> texture = ref ? ref->texture2D() : nullptr;
    icon->setSprite(texture ? engine::Sprite::create(texture) : nullptr);
  }
  const std::vector<engine::Color> colors = ui->GetTrackTypeColors(trackType);
  // The shorter list sets the limit; graphics beyond the colours given keep their own.
  for (std::size_t i = 0; i < _modeBackgroundColors.size() && i < colors.size(); ++i)
    if (engine::Graphic* graphic = _modeBackgroundColors[i].get()) graphic->color = colors[i];
}

// Header and joystick hide while the level window is open; CloseLevelWindow sets the opposite
// states.
void LevelEditorManager::OpenLevelWindow() {
  if (auto* go = _leftHeader.get()) go->setActive(false);
  if (auto* go = _joystick.get()) go->setActive(false);
  if (auto* go = _levelWindow.get()) go->setActive(true);
}

void LevelEditorManager::CloseLevelWindow() {
  if (auto* go = _leftHeader.get()) go->setActive(true);
  if (auto* go = _joystick.get()) go->setActive(true);
  if (auto* go = _levelWindow.get()) go->setActive(false);
}
