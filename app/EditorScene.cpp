// The "LevelEditor" scene: the editor's main component with the object GUI and the undo history, the UI
// bridge and its answers, the palette with its root map, the placement box and grid, the level store's
// editor component, the save popup, the finger hint, the editor camera and the ground a dropped piece
// rests on.
#include "app/Scenes.h"
#include "editor/game/ExampleGame_Editor.h"
#include "editor/game/GridManager.h"
#include "editor/game/LE_FingerDragTutorial.h"
#include "editor/game/LevelEditorManager.h"
#include "editor/game/NavigatorItem.h"
#include "editor/game/PlacementLimiter.h"
#include "editor/game/SaveLevelPopup.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/LE_GUIInterface_uGUIimpl.h"
#include "editor/kit/LE_LevelEditorMain.h"
#include "editor/kit/LE_ObjectPrefabNode.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "vehicle/GameLayers.h"

using engine::GameObject;

namespace Scenes {

namespace {
constexpr const char* kRootEntry = "editor/ui/RootEntry";
constexpr const char* kChapterTitle = "editor/ui/ChapterTitle";
constexpr const char* kChapterGrid = "editor/ui/ChapterGrid";
constexpr const char* kObjectButton = "editor/ui/ObjectButton";
}  // namespace

void RegisterEditorUiTemplates() {
  engine::Templates::registerTemplate(kRootEntry, [](GameObject& root) {
    root.setName("RootEntry");
    auto& item = root.addComponent<NavigatorItem>();
    item.Button = &root.addComponent<engine::Button>();
    item.Sprite = &GameObject::createChild(root, "Icon").addComponent<engine::Image>();
    item.BranchName = &GameObject::createChild(root, "Name").addComponent<engine::Text>();
    auto& selection = GameObject::createChild(root, "Selection");
    selection.setActive(false);
    item.Selection = &selection;
  });
  engine::Templates::registerTemplate(kChapterTitle, [](GameObject& root) {
    root.setName("Chapter");
    GameObject::createChild(root, "Title").addComponent<engine::Text>();
  });
  engine::Templates::registerTemplate(kChapterGrid, [](GameObject& root) {
    root.setName("Grid");
    root.addComponent<engine::RectTransform>();
  });
  engine::Templates::registerTemplate(kObjectButton, [](GameObject& root) {
    root.setName("ObjectButton");
    root.addComponent<engine::Image>();
    root.addComponent<engine::Button>();
    auto& node = root.addComponent<LE_ObjectPrefabNode>();
    node.m_text = &GameObject::createChild(root, "Label").addComponent<engine::Text>();
  });
}

void BuildLevelEditorScene(engine::Scene&) {
  RegisterEditorUiTemplates();
  // The editor camera looks over the placement box from behind the start.
  auto& camera = GameObject::create("EditorCamera");
  camera.setTag("MainCamera");
  auto& cam = camera.addComponent<engine::Camera>();
  camera.transform().setPosition({0, 160, -90});
  camera.transform().lookAt(engine::Vector3(0, 0, 70));

  // The biome's ground under the box, on the terrain layer the editor drops onto.
  auto& ground = GameObject::create("Ground");
  ground.setLayer(GameLayers::Terrain);
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<engine::BoxCollider>().setSize({1200, 1, 1200});

  // Pieces rest on the ground: the box reaches down to it.
  auto& limiter = GameObject::create("PlacementLimiter").addComponent<PlacementLimiter>();
  limiter.GridPlacementYDown = 0;
  limiter.GridPlacementYUp = 150;
  auto& grid = GameObject::create("GridManager").addComponent<GridManager>();
  grid._camera = &cam;

  auto& ui = GameObject::create(kEditorCanvas);
  ui.addComponent<engine::Canvas>().sortingOrder = 0;
  ui.addComponent<engine::GraphicRaycaster>();
  auto& bridge = ui.addComponent<LE_GUIInterface>();
  (void)bridge;
  auto& answers = ui.addComponent<LE_GUIInterface_uGUIimpl>();

  // The palette: root entries, chapters and their object buttons.
  auto& palette = GameObject::createChild(ui, "Palette");
  auto& manager = palette.addComponent<LevelEditorManager>();
  manager._navigatorItemPrefab = kRootEntry;
  manager._chapterPrefab = kChapterTitle;
  manager._gridPrefab = kChapterGrid;
  manager._moduleIconPrefab = kObjectButton;
  manager._leg = &answers;
  auto& branches = GameObject::createChild(palette, "Branches");
  manager._branchesNavigator = &branches.addComponent<engine::RectTransform>();
  manager._bracnhesContainer = &branches;
  manager._chaptersContainer = &GameObject::createChild(palette, "Chapters");

  auto& popupHolder = GameObject::createChild(ui, "SaveLevelPopup");
  auto& popup = popupHolder.addComponent<SaveLevelPopup>();
  auto& popupWindow = GameObject::createChild(popupHolder, "Window");
  popupWindow.setActive(false);
  popup._popup = &popupWindow;

  auto& hintHolder = GameObject::createChild(ui, "FingerHint");
  auto& hint = hintHolder.addComponent<LE_FingerDragTutorial>();
  auto& finger = GameObject::createChild(hintHolder, "Finger");
  finger.setActive(false);
  hint._finger = &finger;

  auto& editor = GameObject::create(kLevelEditorObject);
  editor.addComponent<ExampleGame_Editor>();
  auto& main = editor.addComponent<LE_LevelEditorMain>();
  main.ROOT_OBJECT_MAP = {"editor/RootObjectMap.asset", ""};
  main.TERRAIN_LAYER = GameLayers::Terrain;
  main.m_levelConfig.terrainLayer = GameLayers::Terrain;
  main.SetCam(&cam);
}

}  // namespace Scenes
