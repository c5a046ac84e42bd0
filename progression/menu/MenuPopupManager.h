#pragma once
// Shows each listed popup and hides it again at once, in list order, when the manager is created, so
// every popup's own creation code runs at menu start while it stays hidden.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class MenuPopupManager : public engine::Component {
 public:
  std::vector<engine::Ptr<engine::GameObject>> _popups;

  void awake() override { InitPopups(); }
  void InitPopups();
};
