// The editor's widget kit and palette entries.
#include "editor/kit/vornUI_Widgets.h"

#include <gtest/gtest.h>

#include "editor/game/GridManager.h"
#include "editor/kit/EditorTestFixture.h"
#include "editor/kit/LE_ObjectPrefabNode.h"
#include "editor/kit/LE_UndoRedoBtnAnimator.h"
#include "editor/kit/LE_LevelEditorMain.h"
#include "editor/kit/vornUI_TreeBrowser.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using engine::GameObject;
using Node = vornUI_TreeBrowser::Node;
using NodePtr = vornUI_TreeBrowser::NodePtr;

namespace {
// Registers two row templates for the tree tests. An inner row is 30 high and a leaf row 20, so
// the expected positions below show which kind of row was stepped over. Each row carries a Button
// to click and a node component whose m_text points at its "Label" child.
class KitTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    engine::Templates::registerTemplate("ui/Inner", [](GameObject& root) {
      root.addComponent<engine::RectTransform>().sizeDelta = {100, 30};
      root.addComponent<engine::Button>();
      root.addComponent<LE_ObjectCategoryNode>().m_text = &GameObject::createChild(root, "Label").addComponent<engine::Text>();
    });
    engine::Templates::registerTemplate("ui/Leaf", [](GameObject& root) {
      root.addComponent<engine::RectTransform>().sizeDelta = {100, 20};
      root.addComponent<engine::Button>();
      root.addComponent<LE_TextPrefabNode>().m_text = &GameObject::createChild(root, "Label").addComponent<engine::Text>();
    });
  }
  // Makes a node without children; given leaf init data rather than a category string, it is built
  // from the leaf template.
  static NodePtr leaf(const char* text) {
    return std::make_shared<Node>(LE_TextPrefabNode::SendMessageInitData{0, text, false}, std::vector<NodePtr>{});
  }
  // Needs a Text on the entry or below it, since the result is dereferenced unchecked.
  static std::string label(GameObject& entry) { return entry.getComponentInChildren<engine::Text>(true)->text; }
};
}  // namespace

// Only "text" has a template, so the loop covers both a name that can be registered and names that
// have none.
TEST_F(KitTest, PopupsNeverShowWhetherRegisteredOrNot) {
  engine::Templates::registerTemplate("popup_text_root", [](GameObject&) {});
  vornUI_PopupManager& popups = vornUI_PopupManager::Instance();
  EXPECT_EQ(&vornUI_PopupManager::Instance(), &popups);
  // "text" comes twice, so the last pass meets a name that the first has already registered.
  for (const char* name : {"text", "loading", "fileselection", "text"}) {
    EXPECT_EQ(popups.ShowPopup(name), nullptr) << name;
    popups.HidePopup(name);
  }
  EXPECT_TRUE(popups.IsRegistered("text"));
  for (auto* child : popups.transform().children()) EXPECT_FALSE(child->gameObject().activeSelf());
}

// Checks positions by hand-computed sums: each visible row starts at the previous row's top plus
// that row's height plus Padding, counted downwards as negative y.
TEST_F(KitTest, TreeLaysEntriesOutAndFoldsInnerOnes) {
  auto& go = GameObject::create("Browser");
  go.addComponent<engine::RectTransform>();
  auto& tree = go.addComponent<vornUI_TreeBrowser>();
  // Neither template name is set yet, so this call must log the error instead of building.
  tree.BuildTree({leaf("a")});
  EXPECT_EQ(errors.back(), "vornUI_TreeBrowser: BuildTree: you must provide the InnerNodePrefab and LeafNodePrefab in "
                           "the inspector or via script!");
  tree.m_innerNodePrefab = "ui/Inner";
  tree.m_leafNodePrefab = "ui/Leaf";
  tree.OffsetStart = 5;
  tree.Padding = 2;
  tree.IndentSize = 10;
  auto category = std::make_shared<Node>(std::string("StreetLights_Night"), std::vector<NodePtr>{leaf("one"), leaf("two")});
  std::vector<NodePtr> clicked;
  tree.OnLeafNodeClick.subscribe([&](const NodePtr& n) { clicked.push_back(n); });
  tree.BuildTree({leaf("first"), category, leaf("last")});
  // Entries lists folded rows too, parents before children: 0 is "first", 1 the category, 2 and 3
  // its leaves "one" and "two", 4 "last".
  const auto& e = tree.Entries();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(label(*e[1].object), "Street Lights") << "the clean category name";
  EXPECT_EQ(e[0].rect->anchoredPosition, engine::Vector2(0, -5));
  // OffsetStart 5 + leaf height 20 + Padding 2 = 27.
  EXPECT_EQ(e[1].rect->anchoredPosition, engine::Vector2(0, -27));
  EXPECT_FALSE(e[2].object->activeSelf()) << "folded in";
  // 27 + category height 30 + Padding 2 = 59: the two folded leaves take up no room.
  EXPECT_EQ(e[4].rect->anchoredPosition, engine::Vector2(0, -59));
  e[1].object->getComponent<engine::Button>()->click();
  EXPECT_TRUE(e[2].object->activeSelf());
  // The first leaf takes over the place at 59 that "last" had, moved right by one IndentSize of
  // 10.
  EXPECT_EQ(e[2].rect->anchoredPosition, engine::Vector2(10, -59)) << "indented below its category";
  // Two leaves of 20 + 2 each now come before it: 59 + 44 = 103.
  EXPECT_EQ(e[4].rect->anchoredPosition, engine::Vector2(0, -103)) << "the entries below move down";
  e[3].object->getComponent<engine::Button>()->click();
  // Two buttons were clicked, but one event was heard: unfolding a category does not raise
  // OnLeafNodeClick.
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], category->Children[1]);

  tree.Clear();
  EXPECT_TRUE(tree.Entries().empty());
  // The nodes are given as one flat list, and their rows sit directly under the browser's own
  // object.
  tree.BuildTreeLevels({leaf("x"), leaf("y")});
  ASSERT_EQ(tree.Entries().size(), 2u);
  EXPECT_EQ(label(*tree.Entries()[1].object), "y");
  EXPECT_EQ(tree.Entries()[1].object->transform().parent(), &go.transform());
}

// Selects a good tab first, then tries two kinds of bad index and checks that neither changes the
// selection.
TEST_F(KitTest, TabBoxSelectsOneTabAndRefusesBadIndices) {
  auto& go = GameObject::create("Tabs");
  auto& box = go.addComponent<vornUI_TabBox>();
  // Every tab gets a button with two children in fixed order: child 0 shows while its tab is
  // chosen, child 1 while it is not.
  for (int i = 0; i < 3; ++i) {
    box.m_tabs.emplace_back(&GameObject::createChild(go, "Tab").addComponent<engine::RectTransform>());
    auto& button = GameObject::createChild(go, "TabButton");
    box.m_tabButtons.emplace_back(&button.addComponent<engine::RectTransform>());
    button.addComponent<engine::Button>();
    GameObject::createChild(button, "Chosen");
    GameObject::createChild(button, "Other");
  }
  box.SelectTab(2);
  EXPECT_TRUE(box.m_tabs[2]->gameObject().activeSelf());
  EXPECT_FALSE(box.m_tabs[0]->gameObject().activeSelf());
  EXPECT_FALSE(box.m_tabButtons[2]->getComponent<engine::Button>()->interactable()) << "a chosen tab takes no press";
  EXPECT_TRUE(box.m_tabButtons[2]->transform().children()[0]->gameObject().activeSelf());
  EXPECT_FALSE(box.m_tabButtons[2]->transform().children()[1]->gameObject().activeSelf());
  // With three tabs the valid indices are 0 to 2, so 3 is the first one refused; the second number
  // in the message is the tab count.
  box.SelectTab(3);
  EXPECT_EQ(errors.back(), "vornUI_TabBox: SelectTab tab index '3' is out of bounds [0,3]!");
  // The slot stays in the vector, so index 1 passes the range check and must be caught by the
  // separate null check.
  box.m_tabs[1].reset();
  box.SelectTab(1);
  EXPECT_EQ(errors.back(), "vornUI_TabBox: SelectTab tab index '1' is null! Check the tabs array in the inspector!");
  // Still the index of the last successful SelectTab, after both refused calls.
  EXPECT_EQ(box.m_selectedIndex, 2);
}

// Reads the image's alpha in three states: no step yet, one step, and that step undone. A frame is
// run after each change, before the colour is read.
TEST_F(KitTest, UndoButtonDimsWhileThereIsNothingToUndo) {
  auto& editor = GameObject::create("Editor");
  editor.addComponent<LE_LevelEditorMain>().IS_OBJECT_EDITOR = false;
  auto& button = GameObject::create("Undo");
  auto& image = button.addComponent<engine::Image>();
  auto& anim = button.addComponent<LE_UndoRedoBtnAnimator>();
  anim._images = {&image};
  anim._text = &GameObject::createChild(button, "Text").addComponent<engine::Text>();
  engine_.runFrame();
  EXPECT_FLOAT_EQ(image.color.a, 0.7f);
  // Gives the undo history its one step, which the single Undo below uses up again.
  place(kCone);
  engine_.runFrame();
  EXPECT_FLOAT_EQ(image.color.a, 1);
  EXPECT_FLOAT_EQ(anim._text->color.a, 1);
  ASSERT_TRUE(mgr().Undo());
  engine_.runFrame();
  EXPECT_FLOAT_EQ(image.color.a, 0.7f) << "after the last undoable step is undone";
}

// Drives entries through the init message that the tree browser uses, first with object data and
// then with category data, and afterwards checks how selecting them updates the shared panel.
TEST_F(KitTest, PaletteEntryShowsItsSpacedLabelIconAndSelection) {
  auto texture = engine::Texture2D::create(4, 4, "cone");
  // The key must equal the m_iconPath set below, since the entry finds its icon by that path.
  engine::AssetTable::add("icons/cone", "", texture);
  LE_Object* cone = prefab(kCone);
  ASSERT_NE(cone, nullptr);
  cone->ObjectName = "TrafficCone2";
  cone->m_iconPath = "icons/cone";
  auto make = [] {
    auto& go = GameObject::create("Entry");
    auto& node = go.addComponent<LE_ObjectPrefabNode>();
    node.m_text = &GameObject::createChild(go, "Label").addComponent<engine::Text>();
    node.m_text->gameObject().addComponent<engine::RectTransform>().sizeDelta = {200, 20};
    node.m_image = &go.addComponent<engine::Image>();
    node.m_selectionImage = &GameObject::createChild(go, "Selection");
    return &node;
  };
  LE_ObjectPrefabNode* entry = make();
  // The 2 in the init data narrows the label: its width goes from 200 to 180.
  entry->gameObject().sendMessage(vornUI_TreeBrowser::kInitNodeMessage, {LE_ObjectPrefabNode::SendMessageInitData{cone, 2}});
  // Spaces are put before inner capitals and before the digit.
  EXPECT_EQ(entry->m_text->text, "Traffic Cone 2");
  EXPECT_EQ(entry->m_image->sprite()->texture(), texture);
  EXPECT_FLOAT_EQ(entry->m_text->getComponent<engine::RectTransform>()->sizeDelta.x, 180);

  // Nothing is registered under this path, so a fresh entry for the same object must log the
  // missing icon.
  cone->m_iconPath = "icons/none";
  make()->gameObject().sendMessage(vornUI_TreeBrowser::kInitNodeMessage, {LE_ObjectPrefabNode::SendMessageInitData{cone, 0}});
  EXPECT_EQ(errors.back(), "LE_ObjectPrefabNode: vornUI_TreeBrowser_InitNode: object '" + cone->gameObject().name() +
                               "' has an invalid icon resource path! Path: 'icons/none'");
  // The same component also accepts category data. It then cuts the name at the underscore, spaces
  // the rest and hides its icon.
  LE_ObjectPrefabNode* asCategory = make();
  asCategory->gameObject().sendMessage(vornUI_TreeBrowser::kInitNodeMessage,
                                       {LE_ObjectCategoryNode::SendMessageInitData{"RoadParts_x", 0}});
  EXPECT_EQ(asCategory->m_text->text, "Road Parts");
  // In this setup the image sits on the entry's own object, so it is the whole entry that is
  // inactive here.
  EXPECT_FALSE(asCategory->m_image->gameObject().activeSelf());

  // No LE_ObjectDragDrop has been made yet, so selecting only logs.
  entry->OnSelected();
  EXPECT_EQ(errors.back(), "LE_ObjectPrefabNode: OnSelected: could not find LE_ObjectDragDrop in parents!");
  // The panel is created as an object of its own, not as a parent of the entry, and the next
  // OnSelected must still reach it.
  auto& panelObject = GameObject::create("Chosen");
  auto& panel = panelObject.addComponent<LE_ObjectDragDrop>();
  panel.SELECTED_OBJECT_IMAGE = &GameObject::createChild(panelObject, "Icon").addComponent<engine::Image>();
  panel._objectName = &GameObject::createChild(panelObject, "Name").addComponent<engine::Text>();
  panel.Selected = &GameObject::createChild(panelObject, "Selected");
  panel.NonSelected = &GameObject::createChild(panelObject, "NonSelected");
  entry->OnSelected();
  EXPECT_EQ(panel._objectName->text, "Traffic Cone 2");
  EXPECT_EQ(panel.SELECTED_OBJECT_IMAGE->sprite()->texture(), texture);
  EXPECT_FALSE(panel.NonSelected->activeSelf());
  EXPECT_TRUE(entry->m_selectionImage->activeSelf());
  // Selecting a different entry clears the first one's mark, so the last selected entry has to be
  // known across entries.
  asCategory->OnSelected();
  EXPECT_FALSE(entry->m_selectionImage->activeSelf()) << "the previous entry hides its selection";
}

// Runs two drags that place nothing, one with a template that hides the grid and one with a
// template that shows it.
TEST_F(KitTest, ADragOfANoGridTemplateHidesTheGridAndOneThatPlacesNothingEndsTheDrag) {
  GridManager& grid = GameObject::create("Grid").addComponent<GridManager>();
  grid.GridMesh = &GameObject::createChild(grid.gameObject(), "Mesh");
  auto& icon = GameObject::create("Icon");
  icon.addComponent<engine::RectTransform>();
  auto& image = icon.addComponent<engine::Image>();
  auto& drag = icon.addComponent<vornUI_Draggable>();
  LE_Object* cone = prefab(kCone);
  LE_Object* road = prefab(kStraight);
  ASSERT_TRUE(cone && road);
  cone->DontShowGrid = true;
  road->DontShowGrid = false;
  drag._allPrefabs = {cone, road};
  engine::PointerEventData e;

  // The texture's name is what ties the widget to a template: it must equal the object name of one
  // of _allPrefabs.
  image.setSprite(engine::Sprite::create(engine::Texture2D::create(2, 2, cone->gameObject().name())));
  drag.onBeginDrag(e);
  EXPECT_TRUE(drag.IsDragged);
  EXPECT_FALSE(grid.StartDrag);
  EXPECT_FALSE(grid.gameObject().activeSelf()) << "no grid for this template";
  drag.onEndDrag(e);
  EXPECT_FALSE(drag.IsDragged);

  image.setSprite(engine::Sprite::create(engine::Texture2D::create(2, 2, road->gameObject().name())));
  drag.onBeginDrag(e);
  EXPECT_TRUE(grid.StartDrag);
  // The first drag had switched the grid object off, so this also shows that one drag does not
  // leave the grid hidden for the next.
  EXPECT_TRUE(grid.gameObject().activeSelf()) << "shown below the camera for the drag";
  // No object was added since onBeginDrag, so the level's object count is the same at both ends of
  // the drag.
  drag.onEndDrag(e);
  EXPECT_FALSE(grid.StartDrag) << "nothing placed: the drag's grid ends";
}

// Compares screen rectangles, not anchored positions, because the icon changes parent during the
// drag and its local numbers change with it.
TEST_F(KitTest, ADraggedIconIsDrawnOverTheWholeCanvasAndGoesBackWhereItWas) {
  auto& canvasObject = GameObject::create("Canvas");
  // One canvas unit is two screen pixels, so a drag that mixed up the two units would fail the
  // checks below.
  canvasObject.addComponent<engine::Canvas>().scaleFactor = 2;  // 960 x 540 canvas units
  canvasObject.addComponent<engine::RectTransform>();
  auto element = [](GameObject& parent, const char* name, engine::Vector2 at, engine::Vector2 size) -> GameObject& {
    GameObject& o = GameObject::createChild(parent, name);
    auto& r = o.addComponent<engine::RectTransform>();
    // Both anchors at one corner make sizeDelta the element's full size and measure its position
    // from that corner of the parent.
    r.anchorMin = r.anchorMax = {0, 0};
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return o;
  };
  GameObject& panel = element(canvasObject, "Panel", {200, 100}, {100, 100});
  element(panel, "Before", {0, 0}, {10, 10});
  GameObject& icon = element(panel, "Icon", {50, 60}, {80, 80});
  element(panel, "After", {0, 0}, {10, 10});
  // As a later child of the canvas it would hide an icon that stayed inside Panel.
  element(canvasObject, "Cover", {480, 270}, {960, 540});  // drawn after the panel
  auto& drag = icon.addComponent<vornUI_Draggable>();
  const engine::Rect before = engine::ui::screenRect(icon);

  engine::PointerEventData e;
  // Grabs the icon 10 pixels inside its corner; the drag has to keep this offset so that the icon
  // does not jump to the pointer.
  e.position = {before.x + 10, before.y + 10};
  drag.onBeginDrag(e);
  EXPECT_EQ(icon.transform().parent(), &canvasObject.transform()) << "out of its panel, to the canvas's top";
  EXPECT_EQ(icon.transform().siblingIndex(), static_cast<int>(canvasObject.transform().children().size()) - 1)
      << "drawn last, over the cover";
  EXPECT_EQ(engine::ui::screenRect(icon), before) << "where it was on screen";
  e.position += engine::Vector2(300, -40);
  drag.onDrag(e);
  const engine::Rect moved = engine::ui::screenRect(icon);
  // 300 pixels are 150 canvas units at scale 2; adding the pixels directly to the anchored
  // position would move the icon 600 pixels.
  EXPECT_FLOAT_EQ(moved.x, before.x + 300) << "under the finger, in screen pixels";
  EXPECT_FLOAT_EQ(moved.y, before.y - 40);
  EXPECT_FLOAT_EQ(moved.width, before.width);

  drag.onEndDrag(e);
  EXPECT_EQ(icon.transform().parent(), &panel.transform());
  EXPECT_EQ(icon.transform().siblingIndex(), 1) << "between its old siblings again";
  EXPECT_EQ(engine::ui::screenRect(icon), before) << "snapped back";

  // Without snapping back it stays where it was let go, under its own panel.
  drag.IsSnapBackOnEndDrag = false;
  // The icon has snapped back, so the pointer returns to the same grab point and "before" is again
  // its starting rectangle.
  e.position = {before.x + 10, before.y + 10};
  drag.onBeginDrag(e);
  e.position += engine::Vector2(-100, 20);
  drag.onDrag(e);
  // Taken before onEndDrag, which moves the icon back under Panel: the position must be converted
  // to the new parent for the rectangle to stay equal.
  const engine::Rect dropped = engine::ui::screenRect(icon);
  drag.onEndDrag(e);
  EXPECT_EQ(icon.transform().parent(), &panel.transform());
  EXPECT_EQ(engine::ui::screenRect(icon), dropped);
}

// First meets the two setup errors in the order they are checked, then builds a row, picks by
// click, tries a bad index and finally replaces the row.
TEST_F(KitTest, TexturePickerShowsOneEntryPerTextureAndATapPicksIt) {
  engine::Templates::registerTemplate("ui/Swatch", [](GameObject& root) {
    root.addComponent<engine::RectTransform>().sizeDelta = {64, 64};
    root.addComponent<engine::RawImage>();
    root.addComponent<engine::Button>();
    GameObject::createChild(root, "Picked");
    GameObject::createChild(root, "Other");
  });
  auto& go = GameObject::create("Picker");
  auto& picker = go.addComponent<vornUI_TexturePicker>();
  picker.SetTextures({engine::Texture2D::create(2, 2, "grass")});
  EXPECT_EQ(errors.back(), "vornUI_TexturePicker: SetTextures: m_entriesRoot must be set in the inspector!");
  picker.m_entriesRoot = &GameObject::createChild(go, "Entries");
  // The root is set now but the template name is not, so the second check refuses and no entry is
  // made.
  picker.SetTextures({engine::Texture2D::create(2, 2, "grass")});
  EXPECT_EQ(errors.back(), "vornUI_TexturePicker: SetTextures: the entry template '' does not exist!");
  EXPECT_EQ(picker.Count(), 0);

  picker.m_entryTemplate = "ui/Swatch";
  picker.m_spacing = 8;
  const auto sand = engine::Texture2D::create(2, 2, "sand");
  picker.SetTextures({engine::Texture2D::create(2, 2, "grass"), sand, engine::Texture2D::create(2, 2, "rock")}, 1);
  ASSERT_EQ(picker.Count(), 3);
  EXPECT_EQ(picker.Entry(1)->getComponent<engine::RawImage>()->texture(), sand);
  EXPECT_FLOAT_EQ(picker.Entry(2)->getComponent<engine::RectTransform>()->anchoredPosition.x, 144) << "a row: 2 x (64 + 8)";
  // Reads child 0 of an entry, the one shown only while that entry is picked.
  auto picked = [&](int i) { return picker.Entry(i)->transform().children()[0]->gameObject().activeSelf(); };
  EXPECT_TRUE(picked(1));
  EXPECT_FALSE(picked(0));
  std::vector<int> heard;
  // Subscribed after the row was built, so the list holds only what the click raises.
  picker.OnTexturePicked.subscribe([&](int i) { heard.push_back(i); });
  ASSERT_TRUE(picker.Entry(2)->getComponent<engine::Button>()->click());
  EXPECT_EQ(heard, std::vector<int>{2});
  EXPECT_TRUE(picked(2));
  EXPECT_FALSE(picked(1));
  // Three entries allow 0 to 2; the refused index leaves the selection at 2.
  picker.Select(3);
  EXPECT_EQ(errors.back(), "vornUI_TexturePicker: Select: texture index '3' is out of bounds [0,3]!");
  EXPECT_EQ(picker.m_selectedIndex, 2);
  picker.SetTextures({sand});  // the old entries go; a selection beyond the new ones falls back to the first
  // Lets the removal of the three old entries finish before the root's children are counted.
  engine_.runFrame();
  EXPECT_EQ(picker.m_entriesRoot->transform().children().size(), 1u);
  EXPECT_EQ(picker.m_selectedIndex, 0);
}

// Follows the path from SelectTab through the activation message to the trigger, which plays its
// clip on the animator of the same object.
TEST_F(KitTest, AnActivatedTabPlaysItsClip) {
  auto& go = GameObject::create("Tabs");
  auto& box = go.addComponent<vornUI_TabBox>();
  auto controller = engine::AnimatorController::create();
  // The state added first is the one an animator starts in, so "Idle" means that nothing was
  // played. The states need no clips, as only their names are compared.
  controller->addState("Idle", nullptr);
  controller->addState("Appear", nullptr);
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 2; ++i) {
    auto& tab = GameObject::createChild(go, "Tab");
    box.m_tabs.emplace_back(&tab.addComponent<engine::RectTransform>());
    auto& anim = tab.addComponent<engine::Animator>();
    anim.setController(controller);
    animators.push_back(&anim);
    // The trigger has to sit on the tab itself, because that is the object the tab box notifies.
    // No tab buttons are set up, so SelectTab must also work without them.
    tab.addComponent<vornUI_AnimationTrigger>().m_animationName = "Appear";
  }
  box.SelectTab(1);
  EXPECT_EQ(animators[1]->currentState(), "Appear");
  EXPECT_EQ(animators[0]->currentState(), "Idle") << "a deactivated tab plays nothing";
}
