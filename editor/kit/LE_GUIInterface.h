#pragma once
// The bridge between the editor and its UI: operations the editor calls on the UI (delegates) and UI
// events the editor handles. So far those of the level store and the palette; the rest comes with the
// editor.
#include <functional>
#include <memory>
#include <string>

#include "editor/kit/LE_Object.h"
#include "engine/base/Event.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

class LE_GUIInterface : public engine::Component {
 public:
  static engine::Ptr<LE_GUIInterface> Instance;

  struct Delegates {
    std::function<void(std::shared_ptr<engine::Texture2D>)> SetLevelIcon;
  } delegates;

  struct Events {
    engine::Event<int> OnEditModeBtn;
    engine::Event<LE_Object*, const std::string&> OnObjectSelectDraggable;
    engine::Event<> OnLevelSaveBtn;
    engine::Event<> OnLevelLoadBtn;
    engine::Event<> OnLevelRenderIconBtn;
  } events;

  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance.raw() == this) Instance.reset();
  }

  void OnEditModeBtn(int mode) { events.OnEditModeBtn(mode); }
  void OnObjectSelectDraggable(LE_Object* object, const std::string& resourcePath) {
    events.OnObjectSelectDraggable(object, resourcePath);
  }
  void OnLevelSaveBtn() { events.OnLevelSaveBtn(); }
  void OnLevelLoadBtn() { events.OnLevelLoadBtn(); }
  void OnLevelRenderIconBtn() { events.OnLevelRenderIconBtn(); }
};
