// What the object logic tells the interface about the selected object.
#include "editor/kit/LE_LogicObjects.h"

#include <gtest/gtest.h>

#include "editor/game/GridManager.h"
#include "editor/kit/EditorTestFixture.h"
#include "editor/kit/LE_GUIInterface_uGUIimpl.h"
#include "editor/kit/LE_ObjectPrefabNode.h"
#include "editor/kit/vornUI_TreeBrowser.h"
#include "editor/kit/vornUI_Widgets.h"
#include "engine/templates/TemplateBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using engine::GameObject;

namespace {

// Wires a small hand-made interface to the fixture's object logic: SetUp makes the buttons, menus,
// variation list and grid, a test places and selects objects, and frame() carries the selection
// over to the widgets, which are then read back. The tests check widget state and not calls, so a
// change needs a frame() before its effect can be asserted.
class SelectedObjectUiTest : public EditorTest {
 protected:
  static constexpr const char* kSign = "test/Sign";

  void SetUp() override {
    EditorTest::SetUp();
    // The three looks have a name but no objects, which is enough because VariationCount takes the
    // longer of the two variation lists, here 3 against 0. Red differs from the white that
    // SelectedObjectState starts with, so a state that skipped the colour would show.
    ASSERT_TRUE(engine::TemplateBuilder::registerText(kSign, R"({
      "name": "Sign",
      "components": [{"LE_Object": {
        "m_isWithColorProperty": true, "m_color": [1, 0, 0, 1], "m_isRigidbodySleepingStartEditable": false,
        "m_variationsActivateDeactivate": [{"m_name": "Plain"}, {"m_name": "Striped"}, {"m_name": "Dotted"}]
      }}]
    })", "Sign.json"));
    // Anchors and pivot sit at the top left, so an entry's anchoredPosition.y is its top edge,
    // counted downwards from the list's top as a negative number. With the height of 40 here and
    // the Padding of 4 below, the rows fall at 0, -44 and -88.
    engine::Templates::registerTemplate("test/Look", [](GameObject& root) {
      auto& rect = root.addComponent<engine::RectTransform>();
      rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
      rect.sizeDelta = {200, 40};
      root.addComponent<engine::Button>();
      auto& node = root.addComponent<LE_TextPrefabNode>();
      node.m_text = &GameObject::createChild(root, "Label").addComponent<engine::Text>();
      node.m_selectionImage = &GameObject::createChild(root, "Selection");
    });
    GameObject& canvas = GameObject::create("Canvas");
    impl = &canvas.addComponent<LE_GUIInterface_uGUIimpl>();
    auto button = [&](const char* name) {
      GameObject& o = GameObject::createChild(canvas, name);
      o.addComponent<engine::Image>();
      return &o.addComponent<engine::Button>();
    };
    impl->OBJECT_FOCUS_SELECTED_BTN = button("Focus");
    impl->OBJECT_DUPLICATE_SELECTED_BTN = button("Copy");
    impl->OBJECT_DELETE_SELECTED_BTN = button("Delete");
    impl->OBJECT_SLEEP_MENU = &GameObject::createChild(canvas, "SleepMenu");
    impl->OBJECT_SLEEP_TOGGLE = &GameObject::createChild(*impl->OBJECT_SLEEP_MENU, "Sleep").addComponent<engine::Toggle>();
    impl->OBJECT_COLOR_MENU = &GameObject::createChild(canvas, "ColourMenu");
    impl->OBJECT_COLOR_PICKER = &impl->OBJECT_COLOR_MENU->addComponent<vornUI_ColorPicker>();
    impl->OBJECT_VARIATION_MENU = &GameObject::createChild(canvas, "VariationMenu");
    GameObject& list = GameObject::createChild(*impl->OBJECT_VARIATION_MENU, "Variations");
    list.addComponent<engine::RectTransform>();
    looks = &list.addComponent<vornUI_TreeBrowser>();
    looks->m_innerNodePrefab = looks->m_leafNodePrefab = "test/Look";
    looks->Padding = 4;
    impl->OBJECT_VARIATION_BROWSER = looks;
    grid = &GameObject::create("Grid").addComponent<GridManager>();
    grid->GridMesh = &GameObject::createChild(grid->gameObject(), "Mesh");
    engine_.runFrame();  // the answers take their delegates
  }

  // One frame of the editor's object logic.
  void frame() {
    // Logic first, then the engine, so the frame that follows already works on what Update
    // changed.
    logic->Update();
    engine_.runFrame();
  }

  // The shown looks: label, whether it is marked as used, its top.
  struct Look {
    std::string text;
    bool used;
    float top;
  };
  // Reads the list in entry order and leaves out entries whose object is gone or waiting to be
  // destroyed, so leftovers of a rebuilt list do not count.
  std::vector<Look> shownLooks() const {
    std::vector<Look> out;
    for (const auto& e : looks->Entries()) {
      GameObject* o = e.object.get();
      if (!o || o->destroyPending()) continue;
      auto* node = o->getComponent<LE_TextPrefabNode>();
      out.push_back({node->m_text->text, node->m_selectionImage->activeSelf(), e.rect->anchoredPosition.y});
    }
    return out;
  }

  // Takes a pointer to member, so one loop can ask the same question of several buttons.
  bool interactable(engine::Ptr<engine::Button> LE_GUIInterface_uGUIimpl::*b) const { return (impl->*b)->interactable(); }

  LE_GUIInterface_uGUIimpl* impl = nullptr;
  vornUI_TreeBrowser* looks = nullptr;
  GridManager* grid = nullptr;
};

// Goes from nothing to a sign, a cone and a start in one run, because a new selection must also
// clear what the last one showed: the sign's looks have to be there before the cone can prove that
// they go.
TEST_F(SelectedObjectUiTest, EachSelectionChangeShowsTheObjectsButtonsColourAndLooks) {
  using I = LE_GUIInterface_uGUIimpl;
  LE_Object* sign = place(kSign, {0, 0, 0});
  LE_Object* cone = place(kCone, {10, 0, 0});
  LE_Object* start = place(kStart, {20, 0, 0});
  ASSERT_TRUE(sign && cone && start);

  // Placing an object selects it, so the empty state has to be asked for.
  gui->RemoveSelection();
  frame();
  for (auto b : {&I::OBJECT_FOCUS_SELECTED_BTN, &I::OBJECT_DUPLICATE_SELECTED_BTN, &I::OBJECT_DELETE_SELECTED_BTN})
    EXPECT_FALSE(interactable(b)) << "nothing selected: nothing to act on";
  EXPECT_FALSE(impl->OBJECT_SLEEP_MENU->activeSelf());
  EXPECT_FALSE(impl->OBJECT_COLOR_MENU->activeSelf());
  EXPECT_FALSE(impl->OBJECT_VARIATION_MENU->activeSelf());
  EXPECT_TRUE(shownLooks().empty());

  gui->SelectObject(sign);
  frame();
  EXPECT_TRUE(interactable(&I::OBJECT_FOCUS_SELECTED_BTN));
  EXPECT_TRUE(interactable(&I::OBJECT_DUPLICATE_SELECTED_BTN));
  EXPECT_TRUE(interactable(&I::OBJECT_DELETE_SELECTED_BTN));
  EXPECT_FALSE(impl->OBJECT_SLEEP_MENU->activeSelf()) << "its sleeping flag is not editable";
  EXPECT_TRUE(impl->OBJECT_COLOR_MENU->activeSelf());
  EXPECT_EQ(impl->OBJECT_COLOR_PICKER->PickedColor(), engine::Color(1, 0, 0, 1));
  EXPECT_TRUE(impl->OBJECT_VARIATION_MENU->activeSelf());
  std::vector<Look> shown = shownLooks();
  // Asserted rather than expected, because the lines below index into the vector.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "Plain");
  EXPECT_EQ(shown[2].text, "Dotted");
  EXPECT_TRUE(shown[0].used);
  EXPECT_FALSE(shown[1].used);
  EXPECT_FLOAT_EQ(shown[0].top, 0);
  EXPECT_FLOAT_EQ(shown[1].top, -44) << "one row (40 + 4) below the other";
  EXPECT_FLOAT_EQ(shown[2].top, -88);

  // Nothing changed: the list under the finger stays as it is.
  GameObject* firstEntry = looks->Entries().front().object.get();
  // Neither selection nor look changed since the last frame, so an unchanged object pointer shows
  // that the entries were kept and not built anew.
  frame();
  ASSERT_FALSE(looks->Entries().empty());
  EXPECT_EQ(looks->Entries().front().object.get(), firstEntry);

  // A tap on a look picks it (undoably), and the list shows the new one as used.
  ASSERT_TRUE(looks->Entries()[1].object->getComponent<engine::Button>()->click());
  frame();
  // Entry 1 is Striped, so the tap has to move the index on the object itself from 0 to 1.
  EXPECT_EQ(sign->m_variationsDefaultIndex, 1);
  shown = shownLooks();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[1].used);
  EXPECT_FALSE(shown[0].used);
  // The index goes back from 1 to 0 without a tap, so the marks must follow the object's state and
  // not the list's own clicks.
  EXPECT_TRUE(mgr().Undo());
  frame();
  shown = shownLooks();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[0].used) << "an undo shows the old look as used";

  // A recolour by the history reaches the picker.
  mgr().Execute(std::make_unique<LE_CmdChangeObjectColor>(*sign, engine::Color(0, 0.5f, 0, 0)));
  frame();
  // Compared with the sign's own colour and not a literal, so the check holds however the command
  // combines its argument with the old colour.
  EXPECT_EQ(impl->OBJECT_COLOR_PICKER->PickedColor(), sign->m_color);

  gui->SelectObject(cone);
  frame();
  EXPECT_TRUE(impl->OBJECT_SLEEP_MENU->activeSelf()) << "a body whose sleeping flag may be set";
  EXPECT_TRUE(impl->OBJECT_SLEEP_TOGGLE->interactable());
  // Read from the cone, so the template's default may change without breaking the test.
  EXPECT_EQ(impl->OBJECT_SLEEP_TOGGLE->isOn(), cone->m_isRigidbodySleepingStart);
  EXPECT_FALSE(impl->OBJECT_COLOR_MENU->activeSelf());
  EXPECT_FALSE(impl->OBJECT_VARIATION_MENU->activeSelf());
  EXPECT_TRUE(shownLooks().empty()) << "the sign's looks are gone";

  gui->SelectObject(start);
  frame();
  EXPECT_FALSE(interactable(&I::OBJECT_DUPLICATE_SELECTED_BTN)) << "one start per level: no copy";
  // The start can be deleted but not copied, so the two buttons cannot share one condition.
  EXPECT_TRUE(interactable(&I::OBJECT_DELETE_SELECTED_BTN));
  EXPECT_EQ(gui->m_dragMessage, "") << "the drag's message is the dragged template's, untouched";
}

TEST_F(SelectedObjectUiTest, WithNothingSelectedTheGridHidesUnlessADragRuns) {
  LE_Object* cone = place(kCone);
  ASSERT_NE(cone, nullptr);
  grid->UpdateGridYPos({0, 4, 0}, &cone->gameObject());
  engine_.runFrames(2);
  ASSERT_TRUE(grid->gameObject().activeSelf());
  frame();
  EXPECT_TRUE(grid->gameObject().activeSelf()) << "the cone is selected";
  gui->RemoveSelection();
  // The flag is set before the next frame(), so the first Update without a selection already sees
  // a running drag.
  grid->StartDrag = true;
  grid->UpdateGridYPosByCamera();
  frame();
  EXPECT_TRUE(grid->gameObject().activeSelf()) << "a palette drag keeps it";
  // Nothing but the flag changes between the two checks. The selection was removed a frame
  // earlier, so hiding the grid cannot hang on the moment of deselection alone.
  grid->StartDrag = false;
  frame();
  EXPECT_FALSE(grid->gameObject().activeSelf());
  EXPECT_FALSE(grid->ObjectSelected());
}

}  // namespace
