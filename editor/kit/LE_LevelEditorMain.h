#pragma once
// The editor scene's main component. So far: the palette built from the root object map when it starts,
// the level logic made in its first frame (then it is ready and runs what waited for that), the frame of
// the level's last change, the choice to leave or test-drive unsaved, and the placement grid each frame.
// The camera, input, object GUI and undo come with the editor.
#include <functional>
#include <memory>
#include <vector>

#include "editor/kit/LE_EventInterface.h"
#include "editor/kit/LE_LogicLevel.h"
#include "editor/kit/LE_ObjectMap.h"
#include "engine/scene/Component.h"

class LE_LevelEditorMain : public engine::Component {
 public:
  static engine::Ptr<LE_LevelEditorMain> Instance;

  // Set when the player chose to leave or test-drive without saving.
  bool KeepTrackUnsaved = false;
  LE_ObjectMap::MapRef ROOT_OBJECT_MAP;  // the palette's root
  LE_LogicLevel::Config m_levelConfig;

  bool IsReady() const { return m_isReady; }
  // Runs the action once the editor is ready (at once when it is).
  void ExecuteWhenReady(std::function<void()> action);
  // The frame of the level's last change (OnChangeLevelData).
  int LastChangeFrame() const { return m_lastChangeFrame; }
  // The level logic's load event; an empty one (with an error) before the editor is ready.
  LE_LoadEvent GetLoadEvent();
  LE_LogicLevel* LogicLevel() const { return m_logicLevel.get(); }

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  bool m_isReady = false;
  int m_lastChangeFrame = 0;
  std::vector<std::function<void()>> m_executeWhenReady;
  std::unique_ptr<LE_LogicLevel> m_logicLevel;
};
