#pragma once
// The counted player actions that feed the daily quests. Each action has one stored counter.
#include <string>

enum class QuestAction { None = 0, use_nitro = 1, use_rewind = 2, race_tracks = 3, upgrade_car = 4, watch_ads = 5,
                         enter_game = 6 };
const char* QuestActionName(QuestAction action);

class QuestProgressTracker {
 public:
  // Adds 1 to the stored integer "Q_" + the action's name (default 0); stored at once.
  static void RecordAction(QuestAction action);
  // The stored counter of an action.
  static int GetActionCount(QuestAction action);
  static std::string CounterKey(QuestAction action) { return std::string("Q_") + QuestActionName(action); }
};
