#pragma once
// Undo and redo: every edit is a command that can be executed, rolled back and executed again. One
// process-wide manager keeps two stacks bounded by the commands' declared memory cost.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class UR_ICommand {
 public:
  virtual ~UR_ICommand() = default;
  // Estimated bytes the command keeps (the stacks' limit counts these).
  virtual std::int64_t GetStoredBytes() = 0;
  virtual bool Execute() = 0;
  virtual bool Rollback() = 0;
  // True when `next` was merged into this command (next is then dropped).
  virtual bool CombineWithNext(UR_ICommand& next) = 0;
};

class UR_CommandBase : public UR_ICommand {
 public:
  std::int64_t GetStoredBytes() override { return 0; }
  // False (logged) when already executed; commands do nothing more then.
  bool Execute() override;
  // False (logged) when not executed.
  bool Rollback() override;
  bool CombineWithNext(UR_ICommand&) override { return false; }
  bool IsExecuted() const { return m_isExecuted; }

 protected:
  bool m_isExecuted = false;
};

// Calls its action when its object is destroyed (a scene unloading), unless handling was disabled.
class UtilityOnDestroyHandler : public engine::Component {
 public:
  bool m_isHandlingDisabled = false;
  std::function<void()> m_onDestroy;

  // Removes the handler's object without calling the action.
  void DestroyWithoutHandling();
  void onDestroy() override;
};

class UR_CommandMgr {
 public:
  static constexpr std::int64_t kDefaultStoredBytesLimit = 128LL * 1048576;
  static constexpr const char* kSceneDestroyHandlerName = "UR_CommandMgrSceneDestroyHandler";

  static UR_CommandMgr& Instance();

  // Executes the command and adds it.
  void Execute(std::unique_ptr<UR_ICommand> cmd) { Add(std::move(cmd), false); }
  // Adds a command (executing it first unless it already is); it may merge into the top of the undo stack.
  void Add(std::unique_ptr<UR_ICommand> cmd, bool isAlreadyExecuted);
  // One step back or forth. False when there is nothing to do, or when the command failed (its object is
  // gone); a failed command still moves to the other stack.
  bool Undo();
  bool Redo();
  bool IsUndoable() const { return !m_undoCommands.empty(); }
  bool IsRedoable() const { return !m_redoCommands.empty(); }
  void Reset();

  std::int64_t StoredBytes() const { return m_commandsStoredBytes; }
  std::int64_t StoredBytesLimit() const { return m_commandsStoredBytesLimit; }
  // Trims the oldest undo steps at once when they no longer fit.
  void SetStoredBytesLimit(std::int64_t limit);

  // True: a handler object in the current scene resets the stacks when the scene unloads.
  bool IsDestroyedOnSceneLoad() const { return static_cast<bool>(m_sceneDestroyHandler); }
  void SetIsDestroyedOnSceneLoad(bool on);

  std::size_t UndoCount() const { return m_undoCommands.size(); }
  std::size_t RedoCount() const { return m_redoCommands.size(); }
  UR_ICommand* TopUndo() const { return m_undoCommands.empty() ? nullptr : m_undoCommands.back().get(); }

 private:
  void ClearRedo();
  void Trim();

  std::vector<std::unique_ptr<UR_ICommand>> m_undoCommands;  // last = top
  std::vector<std::unique_ptr<UR_ICommand>> m_redoCommands;
  std::int64_t m_commandsStoredBytes = 0;
  std::int64_t m_commandsStoredBytesLimit = kDefaultStoredBytesLimit;
  engine::Ptr<UtilityOnDestroyHandler> m_sceneDestroyHandler;
};
