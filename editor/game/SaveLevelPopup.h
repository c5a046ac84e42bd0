#pragma once
// A yes/no popup holding the action to run on yes (its two buttons call the options).
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class SaveLevelPopup : public engine::Component {
 public:
  static engine::Ptr<SaveLevelPopup> Instance;

  engine::Ptr<engine::GameObject> _popup;
  bool KeepUnsaved = false;

  void ShowPopup(std::function<void()> onYesOptionSelected);
  void ClosePopup();
  // Yes keeps the track unsaved and runs the action (the popup stays unless the action closes it).
  void YesOption();
  void NoOption() { ClosePopup(); }

  void awake() override { Instance = this; }
  void onDestroy() override;

 private:
  std::function<void()> _onYesOptionSelected;
};
