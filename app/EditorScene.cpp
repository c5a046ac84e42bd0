// The "LevelEditor" scene: the editor's main component with the object GUI and the undo history, the UI
// bridge and its answers, the palette with its root map, the placement box and grid, the level store's
// editor component, the save popup, the finger hint, the editor camera and the ground a dropped piece
// rests on. Its interface is laid out for one finger on a 1920 x 1080 screen: the palette down the left,
// the chosen object's drag icon beside it, undo, redo, the selected object's buttons, colour and
// variations along the top and right, the camera's hold buttons and speeds at the right, the look
// inversion window and the perspective gizmo.
#include "app/Scenes.h"
#include "core/input/CommonNewInput.h"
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
#include "editor/game/InputUIButtons.h"
#include "editor/game/LevelEditorControlsManager.h"
#include "editor/kit/CPG_CameraPerspectiveGizmo.h"
#include "editor/kit/LE_ObjectPrefabNode.h"
#include "editor/kit/LE_UndoRedoBtnAnimator.h"
#include "editor/kit/vornUI_Widgets.h"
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
constexpr const char* kVariationEntry = "editor/ui/VariationEntry";

using engine::Vector2;

// A rectangle centred at a screen point (its parent fills the screen).
GameObject& element(GameObject& parent, const char* name, Vector2 centre, Vector2 size) {
  GameObject& o = GameObject::createChild(parent, name);
  auto& r = o.addComponent<engine::RectTransform>();
  r.anchorMin = r.anchorMax = {0, 0};
  r.sizeDelta = size;
  r.anchoredPosition = centre;
  return o;
}

// A container that covers its parent.
GameObject& cover(GameObject& parent, const char* name) {
  GameObject& o = GameObject::createChild(parent, name);
  auto& r = o.addComponent<engine::RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  return o;
}

engine::Button& button(GameObject& parent, const char* name, Vector2 centre, Vector2 size, const char* caption) {
  GameObject& o = element(parent, name, centre, size);
  o.addComponent<engine::Image>();
  GameObject::createChild(o, "Text").addComponent<engine::Text>(caption);
  return o.addComponent<engine::Button>();
}

engine::Slider& slider(GameObject& parent, const char* name, Vector2 centre, float width) {
  GameObject& o = element(parent, name, centre, {width, 36});
  o.addComponent<engine::Image>();
  return o.addComponent<engine::Slider>();
}

// The palette's column: root entries along the top, then each shown chapter's title and its buttons two
// to a row. A layout of the scene, redone when what is shown changes.
class PaletteLayout : public engine::Component {
 public:
  engine::Ptr<GameObject> branches, chapters;
  static constexpr float kTop = 960, kLeft = 80, kColumn = 140, kRow = 84;

  void lateUpdate() override {
    if (GameObject* b = branches.get()) {
      int i = 0;
      for (engine::Transform* t : b->transform().children())
        place(t->gameObject(), {kLeft + kColumn * static_cast<float>(i++), 1045}, {130, 56});
    }
    GameObject* c = chapters.get();
    if (!c) return;
    float y = kTop;
    for (engine::Transform* t : c->transform().children()) {
      GameObject& part = t->gameObject();
      if (!part.activeSelf()) continue;
      if (!part.getComponent<engine::RectTransform>()) {  // a chapter title
        part.addComponent<engine::RectTransform>();
      }
      if (part.name() == "Chapter") {
        place(part, {150, y}, {280, 30});
        y -= 40;
        continue;
      }
      cover(part);
      int i = 0;
      for (engine::Transform* entry : part.transform().children()) {
        if (!entry->gameObject().activeSelf()) continue;
        place(entry->gameObject(), {kLeft + kColumn * static_cast<float>(i % 2), y - kRow * static_cast<float>(i / 2)}, {130, 76});
        ++i;
      }
      y -= kRow * static_cast<float>((i + 1) / 2);
    }
  }

 private:
  static void place(GameObject& o, Vector2 centre, Vector2 size) {
    auto* r = o.getComponent<engine::RectTransform>();
    if (!r) r = &o.addComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->sizeDelta = size;
    r->anchoredPosition = centre;
  }
  static void cover(GameObject& o) {
    auto* r = o.getComponent<engine::RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
  }
};
}  // namespace

void RegisterEditorUiTemplates() {
  engine::Templates::registerTemplate(kRootEntry, [](GameObject& root) {
    root.setName("RootEntry");
    root.addComponent<engine::RectTransform>();
    root.addComponent<engine::Image>();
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
  CPG_CameraPerspectiveGizmo::RegisterTemplate();
  engine::Templates::registerTemplate(kChapterGrid, [](GameObject& root) {
    root.setName("Grid");
    root.addComponent<engine::RectTransform>();
  });
  engine::Templates::registerTemplate(kVariationEntry, [](GameObject& root) {
    root.setName("Variation");
    // Laid out from the list's top left corner down (the variation browser places the entries).
    auto& rect = root.addComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.sizeDelta = {240, 44};
    root.addComponent<engine::Image>();
    root.addComponent<engine::Button>();
    auto& node = root.addComponent<LE_TextPrefabNode>();
    node.m_text = &GameObject::createChild(root, "Label").addComponent<engine::Text>();
    auto& selection = GameObject::createChild(root, "Selection");
    selection.setActive(false);
    node.m_selectionImage = &selection;
  });
  engine::Templates::registerTemplate(kObjectButton, [](GameObject& root) {
    root.setName("ObjectButton");
    root.addComponent<engine::RectTransform>();
    auto& image = root.addComponent<engine::Image>();
    root.addComponent<engine::Button>();
    auto& node = root.addComponent<LE_ObjectPrefabNode>();
    node.m_image = &image;
    auto& selection = GameObject::createChild(root, "Selection");
    selection.setActive(false);
    node.m_selectionImage = &selection;
    node.m_text = &GameObject::createChild(root, "Label").addComponent<engine::Text>();
  });
}

static void BuildEditorControls(GameObject& ui, LE_GUIInterface_uGUIimpl& answers) {
  // The chosen object: its icon is dragged onto the level.
  auto& chosen = element(ui, "ChosenObject", {420, 110}, {200, 200});
  auto& dragDrop = chosen.addComponent<LE_ObjectDragDrop>();
  auto& icon = element(chosen, "DragIcon", {100, 110}, {160, 160});
  auto& iconImage = icon.addComponent<engine::Image>();
  auto& drag = icon.addComponent<vornUI_Draggable>();
  drag.DisableBlocksRaycastsOnDrag = &icon.addComponent<engine::CanvasGroup>();
  drag._thisImage = &iconImage;
  icon.setActive(false);
  dragDrop.SELECTED_OBJECT_TRANSFORM = icon.getComponent<engine::RectTransform>();
  dragDrop.SELECTED_OBJECT_IMAGE = &iconImage;
  dragDrop._objectName = &element(chosen, "Name", {100, 10}, {200, 24}).addComponent<engine::Text>();
  dragDrop.Selected = &element(chosen, "Selected", {100, 100}, {0, 0});
  dragDrop.NonSelected = &element(chosen, "NonSelected", {100, 100}, {0, 0});
  dragDrop.Selected->setActive(false);
  answers.OBJECT_PREVIEW_DRAGGABLE = &drag;
  answers.OBJECT_PREVIEW_IMAGE = &iconImage;
  answers.OBJECT_PREVIEW_MESSAGE = &element(chosen, "Message", {100, 200}, {300, 24}).addComponent<engine::Text>();

  // Undo and redo, dimmed while there is nothing to take back or do again.
  auto undoRedo = [&](const char* name, Vector2 at, const char* caption, int type, void (LE_GUIInterface::*op)()) {
    engine::Button& b = button(ui, name, at, {110, 70}, caption);
    auto& look = b.gameObject().addComponent<LE_UndoRedoBtnAnimator>();
    look.m_type = type;
    look._images = {b.gameObject().getComponent<engine::Image>()};
    look._text = b.gameObject().getComponentInChildren<engine::Text>();
    b.onClick().subscribe([op] {
      if (LE_GUIInterface* gui = LE_GUIInterface::Instance.get()) (gui->*op)();
    });
  };
  undoRedo("UndoButton", {700, 1040}, "Undo", 0, &LE_GUIInterface::OnUndoBtn);
  undoRedo("RedoButton", {820, 1040}, "Redo", 1, &LE_GUIInterface::OnRedoBtn);

  // The selected object: edit modes, focus, duplicate, delete, find, sleep, colour and variations.
  auto editMode = [&](const char* name, Vector2 at, const char* caption, LE_EObjectEditMode mode) {
    button(ui, name, at, {110, 70}, caption).onClick().subscribe([mode] {
      if (LE_GUIInterface* gui = LE_GUIInterface::Instance.get()) gui->OnObjectEditModeBtn(static_cast<int>(mode));
    });
  };
  editMode("MoveModeButton", {960, 1040}, "Move", LE_EObjectEditMode::MOVE);
  editMode("RotateModeButton", {1080, 1040}, "Turn", LE_EObjectEditMode::ROTATE);
  answers.OBJECT_FOCUS_SELECTED_BTN = &button(ui, "FocusButton", {1200, 1040}, {110, 70}, "Focus");
  answers.OBJECT_DUPLICATE_SELECTED_BTN = &button(ui, "DuplicateButton", {1320, 1040}, {110, 70}, "Copy");
  answers.OBJECT_DELETE_SELECTED_BTN = &button(ui, "DeleteButton", {1440, 1040}, {110, 70}, "Delete");
  answers.OBJECT_FIND_PREFAB_BTN = &button(ui, "FindButton", {1560, 1040}, {110, 70}, "Find");
  auto& sleepMenu = element(ui, "SleepMenu", {1800, 880}, {220, 50});
  auto& sleep = element(sleepMenu, "SleepToggle", {110, 25}, {200, 44});
  sleep.addComponent<engine::Image>();
  answers.OBJECT_SLEEP_TOGGLE = &sleep.addComponent<engine::Toggle>();
  answers.OBJECT_SLEEP_MENU = &sleepMenu;
  auto& colourMenu = element(ui, "ColourMenu", {1800, 760}, {240, 160});
  auto& picker = colourMenu.addComponent<vornUI_ColorPicker>();
  picker.m_r = &slider(colourMenu, "Red", {120, 130}, 220);
  picker.m_g = &slider(colourMenu, "Green", {120, 85}, 220);
  picker.m_b = &slider(colourMenu, "Blue", {120, 40}, 220);
  picker.m_preview = &element(colourMenu, "Preview", {120, 170}, {220, 20}).addComponent<engine::Image>();
  answers.OBJECT_COLOR_PICKER = &picker;
  answers.OBJECT_COLOR_MENU = &colourMenu;
  auto& variationMenu = element(ui, "VariationMenu", {1800, 520}, {240, 260});
  variationMenu.addComponent<engine::Image>();
  // One look per row down from the menu's top; the list grows with the looks.
  auto& variationList = GameObject::createChild(variationMenu, "Variations");
  auto& listRect = variationList.addComponent<engine::RectTransform>();
  listRect.anchorMin = listRect.anchorMax = listRect.pivot = {0, 1};
  listRect.sizeDelta = {240, 0};
  auto& variations = variationList.addComponent<vornUI_TreeBrowser>();
  variations.m_innerNodePrefab = variations.m_leafNodePrefab = kVariationEntry;
  variations.OffsetStart = variations.OffsetEnd = 8;
  variations.Padding = 6;
  answers.OBJECT_VARIATION_BROWSER = &variations;
  answers.OBJECT_VARIATION_MENU = &variationMenu;
  variationMenu.setActive(false);
  button(ui, "SaveButton", {1850, 1040}, {120, 70}, "Save").onClick().subscribe([] {
    if (ExampleGame_Editor* editor = ExampleGame_Editor::S.get()) editor->Save();
  });
  // The test drive: the saved track in its biome's run scene.
  button(ui, "TestDriveButton", {1720, 1040}, {120, 70}, "Play").onClick().subscribe([] {
    if (ExampleGame_Editor* editor = ExampleGame_Editor::S.get()) editor->OnPlayButtonClick();
  });

  // The camera: hold buttons fly it, the sliders set its speeds.
  auto& flight = element(ui, "CameraFlight", {1700, 200}, {400, 300});
  const struct {
    const char* name;
    const char* letter;
    Vector2 at;
  } holds[] = {{"HoldW", "W", {200, 230}}, {"HoldA", "A", {100, 130}}, {"HoldS", "S", {200, 130}},
               {"HoldD", "D", {300, 130}}, {"HoldQ", "Q", {100, 230}}, {"HoldE", "E", {300, 230}}};
  for (const auto& h : holds) {
    auto& o = element(flight, h.name, h.at, {90, 90});
    o.addComponent<engine::Image>();
    GameObject::createChild(o, "Text").addComponent<engine::Text>(h.letter);
    o.addComponent<ClickAndHoldButton>().eventName = h.letter;
  }
  auto& speeds = flight.addComponent<InputUIButtons>();
  speeds._slider = &slider(flight, "MoveSpeedSlider", {200, 40}, 300);
  speeds._rotSlider = &slider(flight, "TurnSpeedSlider", {200, -10}, 300);
  speeds._movSpeedValueLabel = &element(flight, "MoveSpeedLabel", {380, 40}, {60, 30}).addComponent<engine::Text>();
  speeds._rotSpeedValueLabel = &element(flight, "TurnSpeedLabel", {380, -10}, {60, 30}).addComponent<engine::Text>();

  // The look inversion window.
  auto& controls = ui.addComponent<LevelEditorControlsManager>();
  controls._openBtn = &button(ui, "ControlsButton", {1850, 960}, {120, 60}, "Look");
  auto& window = element(ui, "ControlsWindow", {960, 540}, {500, 300});
  window.addComponent<engine::Image>();
  auto toggle = [&](const char* name, Vector2 at) {
    auto& o = element(window, name, at, {200, 60});
    o.addComponent<engine::Image>();
    return &o.addComponent<engine::Toggle>();
  };
  controls._Y = toggle("InvertY", {250, 200});
  controls._X = toggle("InvertX", {250, 120});
  controls._closeBtn = &button(window, "ControlsClose", {250, 40}, {160, 60}, "Close");
  controls._settingsWindow = &window;
  window.setActive(false);
}

void BuildLevelEditorScene(engine::Scene&) {
  RegisterEditorUiTemplates();
  // The touches come through the persistent input singleton; an editor opened on its own makes it.
  if (!CommonNewInput::Instance) GameObject::create("CommonNewInput").addComponent<CommonNewInput>();
  // The editor camera looks over the placement box from behind the start.
  auto& camera = GameObject::create("EditorCamera");
  camera.setTag("MainCamera");
  auto& cam = camera.addComponent<engine::Camera>();
  camera.transform().setPosition({0, 160, -90});
  camera.transform().lookAt(engine::Vector3(0, 0, 70));
  BuildQualityVolume("LevelEditor");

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

  ui.addComponent<engine::RectTransform>();
  // The palette: root entries, chapters and their object buttons.
  auto& palette = cover(ui, "Palette");
  auto& manager = palette.addComponent<LevelEditorManager>();
  manager._navigatorItemPrefab = kRootEntry;
  manager._chapterPrefab = kChapterTitle;
  manager._gridPrefab = kChapterGrid;
  manager._moduleIconPrefab = kObjectButton;
  manager._leg = &answers;
  auto& branches = cover(palette, "Branches");
  // The navigator's height grows with the roots; the entries themselves sit in a row along the top.
  manager._branchesNavigator = &GameObject::createChild(palette, "BranchesNavigator").addComponent<engine::RectTransform>();
  manager._bracnhesContainer = &branches;
  manager._chaptersContainer = &cover(palette, "Chapters");
  auto& layout = palette.addComponent<PaletteLayout>();
  layout.branches = &branches;
  layout.chapters = manager._chaptersContainer;

  BuildEditorControls(ui, answers);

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
  main.IS_WITH_CAMERA_PERSPECTIVE_GIZMO = true;
}

}  // namespace Scenes
