#include "editor/sharing/EditSettingsPopup.h"

#include "editor/levels/LE_LevelFileNode.h"

engine::Ptr<EditSettingsPopup> EditSettingsPopup::Instance;

void EditSettingsPopup::awake() { Instance = this; }

void EditSettingsPopup::onDestroy() {
  if (Instance.raw() == this) Instance.reset();
}

void EditSettingsPopup::SetUp(const LevelFile& file, LE_LevelFileNode* node) {
  gameObject().setActive(true);
  _file = file;
  _node = node;
}
