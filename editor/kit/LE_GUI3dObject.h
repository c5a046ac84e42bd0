#pragma once
// The editor's object GUI (cursor, drag and drop, selection, groups, snap links), one per editor scene.
// So far what the placement clamp reads of it: the group selection; the rest comes with the editor.
#include "editor/kit/LE_Object.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class LE_GUI3dObject : public engine::Component {
 public:
  static engine::Ptr<LE_GUI3dObject> Instance;

  bool MultipleSelection = false;           // group selection is on
  engine::Ptr<LE_Object> ParentObject;      // the group's parent

  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance.raw() == this) Instance.reset();
  }
};
