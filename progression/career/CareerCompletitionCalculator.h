#pragma once
// The medals the player holds in the career, per level and per cup, counted once per menu scene: one
// cup after the other, within a cup one level at a time, each waiting for its medal file. Shows each
// cup's completion on its icon. Cup locks, level locks, reward cells and quick play wait for
// `GainedMedalsAmountLoaded`.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// Values per cup record, in the order the cups were added (readers take entries by position too).
template <class V>
class CupTable {
 public:
  struct Entry {
    LevelsList cup;
    V value;
  };
  void add(LevelsList cup, V value) { entries_.push_back({std::move(cup), std::move(value)}); }
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }
  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  // The value of the first entry whose cup equals `cup` in every field; nullptr when none.
  const V* find(const LevelsList& cup) const {
    for (const Entry& e : entries_)
      if (e.cup == cup) return &e.value;
    return nullptr;
  }
  // The value of the first entry of a cup of that name; nullptr when none.
  const V* findByName(const std::string& name) const {
    for (const Entry& e : entries_)
      if (e.cup.Name == name) return &e.value;
    return nullptr;
  }

 private:
  std::vector<Entry> entries_;
};

// What one level's count found: no best run at all, a best run but no readable medal file, or the
// medals (0 to 3) the best run earns.
struct LevelMedalCount {
  enum class Kind { NoRun, NoMedalFile, Counted } kind = Kind::NoRun;
  int medals = 0;
};

class CareerCompletitionCalculator : public engine::Component {
 public:
  static engine::Ptr<CareerCompletitionCalculator> Instance;

  // The completion bar of each cup icon under this object, in cup order.
  std::vector<engine::Ptr<engine::GameObject>> _percentsFillParents;
  engine::Ptr<engine::Component> _sender;  // runs the counting routines (the menu start-up)
  CupTable<int> LevelsListGainedMedals;    // in cup order
  // The medals of each level of each cup, test and tutorial lists left out.
  CupTable<std::vector<int>> GainedMedalsPerLevelInLevelsList;
  bool GainedMedalsAmountLoaded = false;  // every career cup with an icon is counted

  ~CareerCompletitionCalculator() override;

  // Publishes Instance, collects the bars and starts the count on `sender`.
  void Init(engine::Component& sender);
  // The medals counted for the cups of that cup's name; 0 before the count.
  int GetGainedMedalsInTrackList(const LevelsList& list) const;
  // False for exactly the test list "ТЕСТ ТРАССЫ" and the tutorial "TUTORIAL".
  static bool IsNotTestOrIntro(const std::string& name);

  // The career cups: the lists of `LocalLevelsContainer.LevelsLists` with a `ListID` above 0, in order.
  static std::vector<const LevelsList*> CareerCups();
  // One level's count: its best run, then (when there is one) its medal file, waited for.
  static engine::Routine CountLevel(LocalLevel level, std::function<void(LevelMedalCount)> done);
  // The share of `medals` in `levels` levels of three medals each, 0 for a cup without levels.
  static float CompletionOf(int medals, std::size_t levels);

 private:
  static engine::Routine CountCups(engine::Ptr<CareerCompletitionCalculator> self);
  // The per-cup count: the callback gets the cup's medals; the per-level list goes into the table
  // unless the cup is a test or tutorial list.
  static engine::Routine GetGainedMedalsAmount(engine::Ptr<CareerCompletitionCalculator> self, LevelsList cup,
                                               std::function<void(int)> callback);
  void ShowCup(std::size_t k, int medals, std::size_t levels);
};
