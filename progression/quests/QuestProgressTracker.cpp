/*
 * Keeps one integer per player action in the global key-value store, under a key built from the
 * action's name; nothing is cached in memory, so each read goes to the store.
 */
#include "progression/quests/QuestProgressTracker.h"

#include "engine/storage/KeyValueStore.h"

// The text becomes part of the stored key, so changing a string here leaves the old count behind
// under the old key.
const char* QuestActionName(QuestAction action) {
  switch (action) {
    case QuestAction::None: return "None";
    case QuestAction::use_nitro: return "use_nitro";
    case QuestAction::use_rewind: return "use_rewind";
    case QuestAction::race_tracks: return "race_tracks";
    case QuestAction::upgrade_car: return "upgrade_car";
    case QuestAction::watch_ads: return "watch_ads";
    case QuestAction::enter_game: return "enter_game";
  }
  return "None";
}

void QuestProgressTracker::RecordAction(QuestAction action) {
  auto& store = engine::KeyValueStore::global();
  const std::string key = CounterKey(action);
  // The store is durable at every write, so this is also the save.
  store.setInt(key, store.getInt(key, 0) + 1);
}

int QuestProgressTracker::GetActionCount(QuestAction action) {
  return engine::KeyValueStore::global().getInt(CounterKey(action), 0);
}

void QuestProgressTracker::ResetAllProgress() {
  auto& store = engine::KeyValueStore::global();
  // The loop follows the enum's numeric values, so an action numbered after enter_game would keep
  // its count through a reset.
  for (int a = static_cast<int>(QuestAction::use_nitro); a <= static_cast<int>(QuestAction::enter_game); ++a)
    store.deleteKey(CounterKey(static_cast<QuestAction>(a)));
}
