#pragma once
// The counted player actions that feed the daily quests. Each action has one stored counter.
#include <string>

#include "core/config/ConfigEnums.h"

const char* QuestActionName(QuestAction action);

class QuestProgressTracker {
 public:
  // Adds 1 to the stored integer "Q_" + the action's name (default 0); stored at once.
  static void RecordAction(QuestAction action);
  // The stored counter of an action.
  static int GetActionCount(QuestAction action);
  // Deletes the counters of the actions 1 to 6 (a new quest day).
  static void ResetAllProgress();
  static std::string CounterKey(QuestAction action) { return std::string("Q_") + QuestActionName(action); }
};
