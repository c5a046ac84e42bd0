/*
 * Connects the scene's LE_GUIInterface to this component's widgets: start fills the delegates with
 * functions that work on the widgets, and subscribes to widget events that go back as calls on the
 * interface. It runs once the interface has set Instance in awake; without an interface nothing is
 * wired. Widgets are optional, and one that isn't set is skipped. Widget handlers look the
 * interface up again at each event, so they don't depend on the one found in start.
 */
#include "editor/kit/LE_GUIInterface_uGUIimpl.h"

#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/LE_ObjectPrefabNode.h"
#include "editor/kit/vornUI_Widgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

// Two sources count: the flag set from outside, and the preview widget's own drag state.
bool LE_GUIInterface_uGUIimpl::IsObjectDragged() const {
  const vornUI_Draggable* drag = OBJECT_PREVIEW_DRAGGABLE.get();
  return m_isObjectDragged || (drag && drag->IsDragged);
}

// The flag wins; otherwise the cursor's last screen point is tested against the UI.
bool LE_GUIInterface_uGUIimpl::IsCursorOverUI() const {
  if (m_isCursorOverUI) return true;
  const LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get();
  // A negative stamp means the cursor was never updated, so its coordinates don't describe a real
  // position yet.
  if (!gui || gui->m_cursorStampFrame < 0) return false;
  return engine::EventSystem::isPointerOverUi({gui->m_cursorScreenCoords.x, gui->m_cursorScreenCoords.y});
}

void LE_GUIInterface_uGUIimpl::start() {
  LE_GUIInterface* ui = LE_GUIInterface::Instance.get();
  if (!ui) return;
  // The delegates are stored in the interface and can outlive this component. They capture this
  // checked pointer by value, so a late call returns false or does nothing.
  engine::Ptr<LE_GUIInterface_uGUIimpl> self(this);
  auto& d = ui->delegates;
  d.IsObjectDragged = [self] { return self && self->IsObjectDragged(); };
  d.IsCursorOverUI = [self] { return self && self->IsCursorOverUI(); };
  d.SetDraggableObjectMessage = [self](const std::string& message) {
    LE_GUIInterface_uGUIimpl* impl = self.get();
    if (!impl) return;
    // Stored even when there is no text widget, so the message can still be read from the field.
    impl->m_draggableObjectMessage = message;
    if (engine::Text* t = impl->OBJECT_PREVIEW_MESSAGE.get()) t->text = message;
  };
  d.SetDraggableObjectState = [self](LE_GUIInterface::EDraggableObjectState state) {
    engine::Image* image = self ? self->OBJECT_PREVIEW_IMAGE.get() : nullptr;
    if (!image) return;
    using S = LE_GUIInterface::EDraggableObjectState;
    image->color = state == S::IN_3D_PREVIEW   ? engine::Color{1, 1, 1, 0}
                   : state == S::NOT_PLACEABLE ? engine::Color{1, 0, 0, 1}
                                               : engine::Color::white();
  };
  // Builds a setter from a pointer to the button field, not from the button itself. The field is
  // read at each call, so a button assigned or destroyed later is handled.
  auto interactable = [self](engine::Ptr<engine::Button> LE_GUIInterface_uGUIimpl::*field) {
    return [self, field](bool on) {
      if (LE_GUIInterface_uGUIimpl* impl = self.get())
        if (engine::Button* b = (impl->*field).get()) b->setInteractable(on);
    };
  };
  d.SetIsSelectedObjectFocusBtnInteractable = interactable(&LE_GUIInterface_uGUIimpl::OBJECT_FOCUS_SELECTED_BTN);
  d.SetIsSelectedObjectDuplicateBtnInteractable = interactable(&LE_GUIInterface_uGUIimpl::OBJECT_DUPLICATE_SELECTED_BTN);
  d.SetIsSelectedObjectDeleteBtnInteractable = interactable(&LE_GUIInterface_uGUIimpl::OBJECT_DELETE_SELECTED_BTN);
  d.SetIsSelectedPrefabFindBtnInteractable = interactable(&LE_GUIInterface_uGUIimpl::OBJECT_FIND_PREFAB_BTN);
  d.SetIsSelectedObjectSleepPropertyInteractable = [self](bool on) {
    LE_GUIInterface_uGUIimpl* impl = self.get();
    if (!impl) return;
    if (engine::Toggle* t = impl->OBJECT_SLEEP_TOGGLE.get()) t->setInteractable(on);
    if (engine::GameObject* m = impl->OBJECT_SLEEP_MENU.get()) m->setActive(on);
  };
  d.SetSelectedObjectIsSleepOnStartPropertyValue = [self](bool on) {
    // Set without notifying, because a notification would run the toggle's handler below and
    // report the editor's own update as a change made by the user.
    if (engine::Toggle* t = self ? self->OBJECT_SLEEP_TOGGLE.get() : nullptr) t->setIsOnWithoutNotify(on);
  };
  d.SetIsSelectedObjectColorPropertyInteractable = [self](bool on) {
    if (engine::GameObject* m = self ? self->OBJECT_COLOR_MENU.get() : nullptr) m->setActive(on);
  };
  d.SetSelectedObjectColorPropertyValue = [self](engine::Color c) {
    if (vornUI_ColorPicker* picker = self ? self->OBJECT_COLOR_PICKER.get() : nullptr) picker->SetPickedColor(c);
  };
  d.SetSelectedObjectVariationPropertyValue = [self](int used, const std::vector<std::string>& names) {
    LE_GUIInterface_uGUIimpl* impl = self.get();
    vornUI_TreeBrowser* browser = impl ? impl->OBJECT_VARIATION_BROWSER.get() : nullptr;
    // One variation leaves nothing to choose, so the menu shows from two names up. This comes
    // before the browser check, so the menu is updated even without a browser.
    if (engine::GameObject* m = impl ? impl->OBJECT_VARIATION_MENU.get() : nullptr) m->setActive(names.size() > 1);
    if (!browser) return;
    // Drops the entries of the previously selected object before the new list is built.
    browser->Clear();
    std::vector<vornUI_TreeBrowser::NodePtr> nodes;
    // An entry's id is its index, which the tap handler below sends back. With used = 1 and three
    // names, the ids are 0, 1 and 2 and the second is marked; an index outside the list marks
    // none.
    for (std::size_t i = 0; i < names.size(); ++i)
      nodes.push_back(std::make_shared<vornUI_TreeBrowser::Node>(
          LE_TextPrefabNode::SendMessageInitData{static_cast<std::int32_t>(i), names[i], static_cast<int>(i) == used},
          std::vector<vornUI_TreeBrowser::NodePtr>{}));
    browser->BuildTree(nodes);  // a flat list, laid out by the browser
  };
  d.SetLevelIcon = [self](std::shared_ptr<engine::Texture2D> icon) {
    LE_GUIInterface_uGUIimpl* impl = self.get();
    engine::RawImage* image = impl ? impl->LEVEL_ICON.get() : nullptr;
    if (!image) return;
    if (icon) {
      // The casts keep the fraction: 128 by 256 gives 0.5, where integer division would give 0. A
      // height of zero falls back to 1. The size is read here because the next line moves the icon
      // away.
      impl->m_levelIconAspectRatio = icon->height() > 0 ? static_cast<float>(icon->width()) / static_cast<float>(icon->height()) : 1;
      image->setTexture(std::move(icon));
    } else {
      // Without an icon, the placeholder texture and its own aspect ratio are set together, so the
      // ratio always matches the picture shown.
      image->setTexture(impl->m_levelIconMissingTexture);
      impl->m_levelIconAspectRatio = impl->m_levelIconMissingTextureAspectRatio;
    }
  };
  // A tap on a variation entry picks that variation.
  if (vornUI_TreeBrowser* browser = OBJECT_VARIATION_BROWSER.get())
    browser->OnLeafNodeClick.subscribe(*this, [](const vornUI_TreeBrowser::NodePtr& node) {
      // The pointer form of any_cast gives null for data of another type instead of throwing, so
      // such a node is ignored.
      const auto* data = node ? std::any_cast<LE_TextPrefabNode::SendMessageInitData>(&node->SendMessageData) : nullptr;
      if (LE_GUIInterface* gui = LE_GUIInterface::Instance.get(); gui && data)
        gui->OnSelectedObjectVariationIndexChanged(data->m_id);
    });
  if (vornUI_ColorPicker* picker = OBJECT_COLOR_PICKER.get())
    picker->OnColorChanged.subscribe(*this, [](engine::Color c) {
      if (LE_GUIInterface* gui = LE_GUIInterface::Instance.get()) gui->OnSelectedObjectColorChanged(c);
    });
  if (engine::Toggle* sleep = OBJECT_SLEEP_TOGGLE.get())
    sleep->onValueChanged().subscribe(*this, [](bool on) {
      if (LE_GUIInterface* gui = LE_GUIInterface::Instance.get()) gui->OnSelectedObjectIsSleepOnStartChanged(on);
    });
  // Binds a button to one of the interface's methods without arguments. Unlike the setters above,
  // it reads the field only now, so a button assigned after start stays unwired.
  auto press = [this](engine::Ptr<engine::Button>& button, void (LE_GUIInterface::*op)()) {
    if (engine::Button* b = button.get())
      b->onClick().subscribe(*this, [op] {
        if (LE_GUIInterface* gui = LE_GUIInterface::Instance.get()) (gui->*op)();
      });
  };
  press(OBJECT_FOCUS_SELECTED_BTN, &LE_GUIInterface::OnSelectedObjectFocusBtn);
  press(OBJECT_DUPLICATE_SELECTED_BTN, &LE_GUIInterface::OnSelectedObjectDuplicateBtn);
  press(OBJECT_DELETE_SELECTED_BTN, &LE_GUIInterface::OnSelectedObjectDeleteBtn);
  press(OBJECT_FIND_PREFAB_BTN, &LE_GUIInterface::OnSelectedPrefabFindBtn);
}
