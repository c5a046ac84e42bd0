/*
 * Holds quest states as an ordered list of pairs, searched from the front, and turns it into and
 * out of a flat text. Reading goes through set, so a key that occurs twice keeps its first place
 * and takes its last value.
 */
#include "progression/quests/QuestStates.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Text.h"

bool QuestStates::contains(std::string_view key) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
}

int QuestStates::get(std::string_view key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return v;
  return -1;
}

void QuestStates::set(std::string_view key, int state) {
  for (auto& [k, v] : entries_)
    if (k == key) {
      v = state;
      return;
    }
  entries_.emplace_back(std::string(key), state);
}

std::string QuestStates::ToText() const {
  std::string out;
  for (const auto& [k, v] : entries_) {
    if (!out.empty()) out += ';';
    out += k;
    out += ';';
    out += std::to_string(v);
  }
  return out;
}

int QuestStates::Read(std::string_view text) {
  const std::vector<std::string> parts = engine::text::split(text, ';');
  int skipped = 0;
  // Testing i + 1 drops an unpaired tail: "a;1;b" splits into three parts, and only the pair at 0
  // is read.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    int state = 0;
    if (!engine::text::tryParse(parts[i + 1], state)) {
      ++skipped;
      continue;
    }
    // A key already present passes even at the limit, because it is overwritten in place. The
    // pairs left unread after the break are not part of the returned count.
    if (!contains(parts[i]) && entries_.size() >= kMaxEntries) {
      engine::Log::warning("Quest states: more than " + std::to_string(kMaxEntries) + " entries; the rest is skipped");
      break;
    }
    set(parts[i], state);
  }
  return skipped;
}
