/*
 * Joins the editor and its UI in two directions, so that neither needs to know the other's
 * classes. The UI side fills the delegates and the editor calls them; widgets call the On...
 * methods, which raise the event of the same name for the editor's subscribers. Instance is set in
 * awake, so code that wires itself up to it belongs in start or later. No state of the editor is
 * kept here apart from two UI flags.
 */
#pragma once
// The bridge between the editor and its UI: operations the editor calls on the UI (delegates) and UI
// events the editor handles. The terrain editor's delegates and events are left out: the game's editor
// scenes have no terrain editor.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/kit/LE_Object.h"
#include "engine/base/Event.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

class LE_GUIInterface : public engine::Component {
 public:
  // Null until awake has run and again after the component is destroyed, so users check it first.
  static engine::Ptr<LE_GUIInterface> Instance;

  // The palette's drag state.
  enum class EDraggableObjectState { NOT_DRAGGED = 0, DRAGGED = 1 };

  // Each delegate holds one function, and assigning another replaces it. Until the UI fills it,
  // it's empty, and calling an empty std::function throws, so callers must test it first.
  struct Delegates {
    std::function<bool()> IsCursorOverUI;
    std::function<bool()> IsObjectDragged;
    std::function<float()> GetCameraPerspectiveGizmoRightPixelOffset;
    std::function<float()> GetObliqueCameraPerspectiveRightPixelOffset;
    std::function<void(std::shared_ptr<engine::Texture2D>)> SetLevelIcon;
    std::function<void(const std::string&)> SetDraggableObjectMessage;
    std::function<void(EDraggableObjectState)> SetDraggableObjectState;
    std::function<void(bool)> SetIsSelectedObjectFocusBtnInteractable;
    std::function<void(bool)> SetIsSelectedObjectDuplicateBtnInteractable;
    std::function<void(bool)> SetIsSelectedObjectDeleteBtnInteractable;
    std::function<void(bool)> SetIsSelectedPrefabFindBtnInteractable;
    std::function<void(bool)> SetIsSelectedObjectSleepPropertyInteractable;
    std::function<void(bool)> SetSelectedObjectIsSleepOnStartPropertyValue;
    std::function<void(bool)> SetIsSelectedObjectColorPropertyInteractable;
    std::function<void(engine::Color)> SetSelectedObjectColorPropertyValue;
    // Takes the index of the variation in use and the names of all of them, in index order.
    std::function<void(int, const std::vector<std::string>&)> SetSelectedObjectVariationPropertyValue;
    // The answer comes back through the callback's bool, not as a return value, so the popup can
    // stay open while the editor runs on.
    std::function<void(std::function<void(bool)>)> ShowPopupConfirmDeleteObject;
    std::function<void()> ShowWP8RenderLevelIconBugDialog;
  } delegates;

  // Kept in a struct of their own, which lets the methods below carry the same names. Handlers are
  // added by subscribing, so a new one doesn't replace another as with the delegates.
  struct Events {
    engine::Event<int> OnEditModeBtn;
    engine::Event<> OnUndoBtn;
    engine::Event<> OnRedoBtn;
    engine::Event<int> OnObjectEditSpaceBtn;
    engine::Event<int> OnObjectEditModeBtn;
    engine::Event<LE_Object*, const std::string&> OnObjectSelectDraggable;
    engine::Event<> OnSelectedObjectFocusBtn;
    engine::Event<> OnSelectedObjectDuplicateBtn;
    engine::Event<> OnSelectedObjectDeleteBtn;
    engine::Event<> OnSelectedPrefabFindBtn;
    engine::Event<bool> OnSelectedObjectIsSleepOnStartChanged;
    engine::Event<engine::Color> OnSelectedObjectColorChanged;
    engine::Event<int> OnSelectedObjectVariationIndexChanged;
    engine::Event<> OnLevelSaveBtn;
    engine::Event<> OnLevelLoadBtn;
    engine::Event<> OnLevelRenderIconBtn;
  } events;

  // Game fields of the editor's UI.
  bool p_falseForLocal_trueForGlobal = false;
  bool selectionOff = false;

  // The latest component to awake takes over Instance.
  void awake() override { Instance = this; }
  void onDestroy() override {
    // Cleared only by its current holder: if a second component has taken over, destroying the
    // first leaves the second in place.
    if (Instance.raw() == this) Instance.reset();
  }

  void OnEditModeBtn(int mode) { events.OnEditModeBtn(mode); }
  void OnObjectSelectDraggable(LE_Object* object, const std::string& resourcePath) {
    events.OnObjectSelectDraggable(object, resourcePath);
  }
  // The methods without arguments share one signature, so a button can be bound to any of them
  // through a member pointer.
  void OnLevelSaveBtn() { events.OnLevelSaveBtn(); }
  void OnLevelLoadBtn() { events.OnLevelLoadBtn(); }
  void OnLevelRenderIconBtn() { events.OnLevelRenderIconBtn(); }
  void OnUndoBtn() { events.OnUndoBtn(); }
  void OnRedoBtn() { events.OnRedoBtn(); }
  // Like the other mode and index arguments, the number is passed on unchecked; its range is the
  // subscriber's concern.
  void OnObjectEditSpaceBtn(int space) { events.OnObjectEditSpaceBtn(space); }
  void OnObjectEditModeBtn(int mode) { events.OnObjectEditModeBtn(mode); }
  void OnSelectedObjectFocusBtn() { events.OnSelectedObjectFocusBtn(); }
  void OnSelectedObjectDuplicateBtn() { events.OnSelectedObjectDuplicateBtn(); }
  void OnSelectedObjectDeleteBtn() { events.OnSelectedObjectDeleteBtn(); }
  void OnSelectedPrefabFindBtn() { events.OnSelectedPrefabFindBtn(); }
  void OnSelectedObjectIsSleepOnStartChanged(bool on) { events.OnSelectedObjectIsSleepOnStartChanged(on); }
  void OnSelectedObjectColorChanged(engine::Color c) { events.OnSelectedObjectColorChanged(c); }
  void OnSelectedObjectVariationIndexChanged(int index) { events.OnSelectedObjectVariationIndexChanged(index); }
};
