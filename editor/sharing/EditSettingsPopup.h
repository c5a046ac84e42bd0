#pragma once
// The settings popup of one of the player's own tracks. So far what the level store and its list
// entries call: its instance (while it exists, saving leaves the test-drive record to it and shows no
// "saved" message), the entry it belongs to and SetUp; its controls and publishing come with the track
// settings.
#include "editor/levels/LE_LevelDatabase_Default.h"
#include "engine/scene/Component.h"

class LE_LevelFileNode;

class EditSettingsPopup : public engine::Component {
 public:
  static engine::Ptr<EditSettingsPopup> Instance;

  engine::Ptr<LE_LevelFileNode> Node;   // set by the list entry before it calls SetUp
  engine::Ptr<LE_LevelFileNode> _node;  // the entry of the record shown
  LevelFile _file;

  void awake() override;
  void onDestroy() override;
  // Shows the popup with the track's record.
  void SetUp(const LevelFile& file, LE_LevelFileNode* node);
};
