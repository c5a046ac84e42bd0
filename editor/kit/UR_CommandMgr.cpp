/*
 * Runs edits as commands and moves them between an undo and a redo stack. A new command is
 * executed if needed, then merged into the top of the undo stack or pushed onto it, and in both
 * cases the redo stack is emptied. A running byte total covers both stacks, so each change to a
 * stack or to a command's cost has to be matched there. Optionally an object in the scene empties
 * everything when it is destroyed.
 */
#include "editor/kit/UR_CommandMgr.h"

#include "engine/base/Log.h"

// The flag is set before a derived command does its own work, so a command that then fails still
// counts as executed and can be rolled back.
bool UR_CommandBase::Execute() {
  if (m_isExecuted) {
    engine::Log::error("UR_CommandBase: called 'Execute', but this command was already executed!");
    return false;
  }
  m_isExecuted = true;
  return true;
}

bool UR_CommandBase::Rollback() {
  if (!m_isExecuted) {
    engine::Log::error("UR_CommandBase: called 'Rollback', but this command was not executed yet!");
    return false;
  }
  m_isExecuted = false;
  return true;
}

void UtilityOnDestroyHandler::DestroyWithoutHandling() {
  m_onDestroy = nullptr;
  // Destroying the object leads to onDestroy(), which must find nothing to call.
  m_isHandlingDisabled = true;
  engine::GameObject::destroy(gameObject());
}

void UtilityOnDestroyHandler::onDestroy() {
  if (m_isHandlingDisabled || !m_onDestroy) return;
  // The action is moved out first, so it runs at most once even if it touches this handler.
  auto action = std::move(m_onDestroy);
  m_onDestroy = nullptr;
  action();
}

UR_CommandMgr& UR_CommandMgr::Instance() {
  static UR_CommandMgr instance;
  return instance;
}

void UR_CommandMgr::Add(std::unique_ptr<UR_ICommand> cmd, bool isAlreadyExecuted) {
  if (!cmd) {
    engine::Log::error("UR_CommandMgr: Add: p_cmd is null!");
    return;
  }
  // The result is not used: a command that reports failure is still added.
  if (!isAlreadyExecuted) cmd->Execute();
  if (!m_undoCommands.empty()) {
    UR_ICommand& top = *m_undoCommands.back();
    // Merging can change the top command's cost, so the total is corrected by the difference.
    const std::int64_t before = top.GetStoredBytes();
    if (top.CombineWithNext(*cmd)) {
      ClearRedo();
      m_commandsStoredBytes += top.GetStoredBytes() - before;
      Trim();
      return;
    }
  }
  m_commandsStoredBytes += cmd->GetStoredBytes();
  m_undoCommands.push_back(std::move(cmd));
  ClearRedo();
  Trim();
}

bool UR_CommandMgr::Undo() {
  if (m_undoCommands.empty()) return false;
  std::unique_ptr<UR_ICommand> cmd = std::move(m_undoCommands.back());
  m_undoCommands.pop_back();
  // The cost is taken off before the rollback and added afterwards, because running a command may
  // change what it stores.
  m_commandsStoredBytes -= cmd->GetStoredBytes();
  const bool ok = cmd->Rollback();
  m_commandsStoredBytes += cmd->GetStoredBytes();
  m_redoCommands.push_back(std::move(cmd));
  return ok;
}

bool UR_CommandMgr::Redo() {
  if (m_redoCommands.empty()) return false;
  std::unique_ptr<UR_ICommand> cmd = std::move(m_redoCommands.back());
  m_redoCommands.pop_back();
  m_commandsStoredBytes -= cmd->GetStoredBytes();
  const bool ok = cmd->Execute();
  m_commandsStoredBytes += cmd->GetStoredBytes();
  m_undoCommands.push_back(std::move(cmd));
  return ok;
}

void UR_CommandMgr::Reset() {
  m_undoCommands.clear();
  m_redoCommands.clear();
  m_commandsStoredBytes = 0;
}

void UR_CommandMgr::SetStoredBytesLimit(std::int64_t limit) {
  m_commandsStoredBytesLimit = limit;
  Trim();
}

void UR_CommandMgr::SetIsDestroyedOnSceneLoad(bool on) {
  if (on) {
    if (m_sceneDestroyHandler) return;
    auto& go = engine::GameObject::create(kSceneDestroyHandlerName);
    auto& handler = go.addComponent<UtilityOnDestroyHandler>();
    // Capturing this is sound because the manager is a static object that outlives the scenes.
    handler.m_onDestroy = [this] { Reset(); };
    m_sceneDestroyHandler = &handler;
  } else if (UtilityOnDestroyHandler* handler = m_sceneDestroyHandler.get()) {
    handler->DestroyWithoutHandling();
    m_sceneDestroyHandler.reset();
  }
}

void UR_CommandMgr::ClearRedo() {
  // The costs must come off while the commands still exist.
  for (auto& c : m_redoCommands) m_commandsStoredBytes -= c->GetStoredBytes();
  m_redoCommands.clear();
}

void UR_CommandMgr::Trim() {
  // Drops from the oldest end. With a limit of 100, two commands of 80 make 160, so the first goes
  // and 80 remain. Redo commands count in the total but are not dropped here, so the loop also
  // stops when the undo stack is empty.
  while (m_commandsStoredBytes > m_commandsStoredBytesLimit && !m_undoCommands.empty()) {
    m_commandsStoredBytes -= m_undoCommands.front()->GetStoredBytes();
    m_undoCommands.erase(m_undoCommands.begin());
  }
}
