/*
 * Shows and hides the popup object and holds one callback, which the next ShowPopup replaces.
 */
#include "editor/game/SaveLevelPopup.h"

engine::Ptr<SaveLevelPopup> SaveLevelPopup::Instance;

void SaveLevelPopup::ShowPopup(std::function<void()> onYesOptionSelected) {
  _onYesOptionSelected = std::move(onYesOptionSelected);
  if (engine::GameObject* p = _popup.get()) p->setActive(true);
}

void SaveLevelPopup::ClosePopup() {
  if (engine::GameObject* p = _popup.get()) p->setActive(false);
}

void SaveLevelPopup::YesOption() {
  KeepUnsaved = true;
  if (_onYesOptionSelected) {
    // Runs a copy, so an action that calls ShowPopup can replace the stored function while it
    // executes.
    auto action = _onYesOptionSelected;
    action();
  }
}

void SaveLevelPopup::onDestroy() {
  if (Instance.raw() == this) Instance.reset();
}
