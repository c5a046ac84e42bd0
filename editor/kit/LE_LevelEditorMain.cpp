#include "editor/kit/LE_LevelEditorMain.h"

#include "editor/game/GridManager.h"
#include "editor/game/LevelEditorManager.h"
#include "engine/base/Log.h"
#include "engine/runtime/Time.h"

engine::Ptr<LE_LevelEditorMain> LE_LevelEditorMain::Instance;

void LE_LevelEditorMain::awake() {
  Instance = this;
  LE_EventInterface::OnChangeLevelData.subscribe(*this, [this](LE_ELevelDataChangeType) {
    m_lastChangeFrame = engine::Time::frameCount();
  });
}

void LE_LevelEditorMain::start() {
  if (LevelEditorManager* palette = LevelEditorManager::Instance.get()) {
    if (LE_ObjectMap* root = LE_ObjectMap::Resolve(ROOT_OBJECT_MAP))
      palette->BuildModulesTree(*root);
    else
      engine::Log::error("LE_LevelEditorMain: the root object map '" + ROOT_OBJECT_MAP.path + "' is not an object map!");
  }
}

void LE_LevelEditorMain::update() {
  if (!m_isReady) {
    m_logicLevel = std::make_unique<LE_LogicLevel>(m_levelConfig);
    m_isReady = true;
    auto pending = std::move(m_executeWhenReady);
    m_executeWhenReady.clear();
    for (auto& action : pending)
      if (action) action();
  }
  if (GridManager* grid = GridManager::Instance.get()) grid->UpdateGrid();
}

void LE_LevelEditorMain::onDestroy() {
  m_logicLevel.reset();
  if (Instance.raw() == this) Instance.reset();
}

void LE_LevelEditorMain::ExecuteWhenReady(std::function<void()> action) {
  if (m_isReady) {
    if (action) action();
    return;
  }
  m_executeWhenReady.push_back(std::move(action));
}

LE_LoadEvent LE_LevelEditorMain::GetLoadEvent() {
  if (!m_logicLevel) {
    engine::Log::error("LE_LevelEditorMain: GetLoadEvent: the editor is not set up yet!");
    return {};
  }
  return m_logicLevel->GetLoadEvent();
}
