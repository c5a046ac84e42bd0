/*
 * Keeps the table of rival runs shown during a run. A routine gathers the runs that suit the
 * loader caller, puts the current run last and makes the rows. The show methods then write the
 * texts, collect one value per row and hand the values to RearangeEntriesPositionsByY, which sorts
 * them and moves the rows. _mergedRuns and _entriesData are matched by index, and the last index
 * is taken to be the current run. Until the build has made its rows, the show methods find no
 * entries and return.
 */
#include "race/screens/RaceScoreController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "race/records/CheckpointRecord.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"
#include "race/run/TrackTimer.h"
#include "race/screens/EntryRolesChanger.h"

engine::Ptr<RaceScoreController> RaceScoreController::Instance;

namespace {
// Marks a missing value in the sort: the largest float falls behind real times on race tracks, and
// its negative falls behind real scores elsewhere.
constexpr float kNoValue = std::numeric_limits<float>::max();

TrackType trackType() { return TrackDataBus::Instance().Data.CustomData.TrackType; }
bool raceTrack() { return trackType() == TrackType::Race; }
float clockTime() {
  const TrackTimer* clock = TrackTimer::Instance.get();
  return clock ? clock->GetTimerValue() : 0.0f;
}
// A key read as a whole number when its shortest text has no fraction.
bool wholeKey(float key) {
  const std::string text = engine::text::toString(key);
  return text.find('.') == std::string::npos && text.find(',') == std::string::npos;
}
}  // namespace

RaceScoreController::RaceScoreController() {
  handleMessage("OnLocalize", [this](const engine::MessageArgs&) { OnLocalize(); });
}

void RaceScoreController::awake() { Instance = this; }

void RaceScoreController::onEnable() { OnLocalize(); }

void RaceScoreController::CreateEntries() {
  // The old build may still be waiting for its data; stopping it before the rows are cleared keeps
  // it from waking later and adding a second set.
  _build.stop();
  _entriesBuilt = false;
  ClearEntries();
  _build = startRoutine(Build(this), "CreateEntries");
}

void RaceScoreController::ClearEntries() {
  // Only the rows: the panel's object may hold other parts. A build makes its rows in one go, so a
  // stopped build has made none.
  for (const auto& entry : _recordEntries)
    if (engine::GameObject* row = entry.get(); row && !row->destroyPending()) engine::GameObject::destroy(row);
  // These lists are emptied together because they are matched by index; -1 means that no row
  // belongs to the current run.
  _mergedRuns.clear();
  _recordEntries.clear();
  _entriesData.clear();
  _currentPlayerEntry = -1;
}

engine::Routine RaceScoreController::Build(RaceScoreController* self) {
  std::vector<TrackSaveRun> runs;
  switch (TrackDataBus::Instance().Data.TrackLoaderCaller) {
    case TrackLoaderCaller::Daily:
      // Either list ends the wait. The loaded players win when both are present, and the medal
      // runs stand in for them otherwise.
      co_await engine::waitUntil([] { return SaveLoadSystem::LoadedPlayers || SaveLoadSystem::MedalsRequirments; });
      if (SaveLoadSystem::LoadedPlayers) runs = *SaveLoadSystem::LoadedPlayers;
      else runs.assign(SaveLoadSystem::MedalsRequirments->begin(), SaveLoadSystem::MedalsRequirments->end());
      break;
    case TrackLoaderCaller::CustomTracks:
      co_await engine::waitUntil([] { return SaveLoadSystem::LoadedPlayers.has_value(); });
      runs = *SaveLoadSystem::LoadedPlayers;
      break;
    default: {
      co_await SaveLoadSystem::GetTrackMedalsRequirments();
      // SavedRun must hold a value before it is read below; a record of 0 in it counts as no saved
      // run and adds no row.
      co_await engine::waitUntil([] { return SaveLoadSystem::SavedRun.has_value(); });
      // The medal runs are taken from last to first, and those with a record of 0 are left out.
      if (SaveLoadSystem::MedalsRequirments)
        for (auto it = SaveLoadSystem::MedalsRequirments->rbegin(); it != SaveLoadSystem::MedalsRequirments->rend(); ++it)
          if (it->Record != 0) runs.push_back(*it);
      if (SaveLoadSystem::SavedRun->Record != 0) runs.push_back(*SaveLoadSystem::SavedRun);
      break;
    }
  }
  // The current run must stay last: the show methods recognise it by i + 1 == size, so nothing may
  // be added after it.
  runs.push_back(SaveLoadSystem::CurrentRun);
  self->_mergedRuns = std::move(runs);
  self->MakeEntries();
  self->_entriesBuilt = true;
}

void RaceScoreController::MakeEntries() {
  for (std::size_t i = 0; i < _mergedRuns.size(); ++i) {
    const TrackSaveRun& run = _mergedRuns[i];
    engine::GameObject* row = engine::Templates::instantiate(_entryPrefab, &transform());
    if (!row) return;  // logged by the templates
    row->transform().setLocalPosition({0, -kRowHeight * static_cast<float>(i), 0});
    EntryData data{row, row->getComponent<HUDPlayerItem>(), run.EntryRole};
    if (HUDPlayerItem* item = data.PlayerItem.get())
      EntryRolesChanger::ApplyEntryRole(*item, run.EntryRole, static_cast<int>(i), run.Name);
    if (run.EntryRole == EntryRole::Current) _currentPlayerEntry = static_cast<int>(i);
    _recordEntries.push_back(data.Entry);
    _entriesData.push_back(std::move(data));
  }
  // The first layout is not animated, so the rows stand at their sorted places at once.
  ShowRecords(false, nullptr, 0);
}

// The rows with their records and the current run's row as given (none: "--:--:--" at the bottom).
void RaceScoreController::ShowRecords(bool animated, const std::string* currentText, float currentValue) {
  if (_entriesData.empty()) return;
  const bool race = raceTrack();
  std::vector<float> values(_entriesData.size());
  for (std::size_t i = 0; i < _entriesData.size(); ++i) {
    HUDPlayerItem* item = _entriesData[i].PlayerItem.get();
    engine::Text* time = item ? item->timeText.get() : nullptr;
    if (time) time->color = engine::Color::white();
    if (i + 1 == _entriesData.size()) {
      if (time) time->text = currentText ? *currentText : DELTA_NULL_TEXT;
      values[i] = currentText ? currentValue : race ? kNoValue : -kNoValue;
      continue;
    }
    const float record = _mergedRuns[i].Record;
    if (time) time->text = EntryRolesChanger::RecordText(record, race);
    // On race tracks OrderOf puts zeros behind everything else, so a fourth row left at 0 would
    // fall below a current run that has no value yet. With kNoValue the two tie and the stable
    // sort keeps the fourth row ahead: 60, 70, 80, none, none stay in that order.
    values[i] = race && i == 3 && record == 0 ? kNoValue : record;
  }
  RearangeEntriesPositionsByY(values, animated);
}

void RaceScoreController::EmptyEntries() {
  // On drift tracks the rivals keep their scores and just the current row goes back to "0"; on
  // other tracks the times of all rows are blanked.
  if (trackType() == TrackType::Drift) {
    if (_currentPlayerEntry < 0) return;
    if (HUDPlayerItem* item = _entriesData[static_cast<std::size_t>(_currentPlayerEntry)].PlayerItem.get())
      if (engine::Text* time = item->timeText.get()) time->text = "0";
    return;
  }
  for (const EntryData& entry : _entriesData)
    if (HUDPlayerItem* item = entry.PlayerItem.get())
      if (engine::Text* time = item->timeText.get()) {
        time->color = engine::Color::white();
        time->text = DELTA_NULL_TEXT;
      }
}

// No rows, or only empty runs beside the current one (a fast race without medal runs): nothing to show.
bool RaceScoreController::NothingToCompare() const {
  if (_entriesData.empty()) return true;
  // The current run is in this list as well, so three empty rivals and a current run whose record
  // is 0 make the four.
  return std::count_if(_mergedRuns.begin(), _mergedRuns.end(), [](const TrackSaveRun& r) { return r.Record == 0; }) == 4;
}

// Compares the runs at one checkpoint: the current row gets the clock, and a rival gets the time
// stored for that checkpoint. The texts are these times themselves, not differences.
void RaceScoreController::ShowDeltas(engine::Vector3 checkpoint) {
  if (NothingToCompare()) return;
  const bool race = raceTrack();
  const float now = clockTime();
  std::vector<float> values(_entriesData.size());
  for (std::size_t i = 0; i < _entriesData.size(); ++i) {
    const TrackSaveRun& run = _mergedRuns[i];
    float value;
    if (i + 1 == _entriesData.size()) value = now;
    else if (run.Record == 0) value = kNoValue;
    else value = GetLastRecordOnCheckpointInt(run, checkpoint);
    values[i] = value;
    HUDPlayerItem* item = _entriesData[i].PlayerItem.get();
    // The look-up gives 0 when the run has no matching checkpoint. On race tracks that shows as
    // the empty text, and OrderOf puts the row at the end.
    if (engine::Text* time = item ? item->timeText.get() : nullptr)
      time->text = value == kNoValue || (race && value == 0) ? DELTA_NULL_TEXT : engine::text::timeText(value);
  }
  RearangeEntriesPositionsByY(values, true);
}

void RaceScoreController::ShowDeltasOnFinish() {
  if (NothingToCompare()) return;
  std::vector<float> values(_entriesData.size());
  for (std::size_t i = 0; i < _entriesData.size(); ++i) {
    const bool current = i + 1 == _entriesData.size();
    // At the finish the clock is set against whole-run records. With rivals at 60 and 0 and the
    // clock at 58, the values are 60, kNoValue and 58, so on a race track the current row takes
    // first place and the empty rival last.
    const float record = current ? clockTime() : _mergedRuns[i].Record;
    const bool none = !current && record == 0;
    values[i] = none ? kNoValue : record;
    HUDPlayerItem* item = _entriesData[i].PlayerItem.get();
    if (engine::Text* time = item ? item->timeText.get() : nullptr)
      time->text = none ? DELTA_NULL_TEXT : engine::text::timeText(record);
  }
  RearangeEntriesPositionsByY(values, true);
}

void RaceScoreController::ShowCurrentDriftScore(int score) {
  const std::string text = engine::text::toString(score);
  // The score goes in as text for the row and as a number for the sort, so the current row climbs
  // as the score passes the rivals' records.
  ShowRecords(true, &text, static_cast<float>(score));
}

void RaceScoreController::OnLocalize() {
  for (const EntryData& entry : _entriesData)
    if (HUDPlayerItem* item = entry.PlayerItem.get()) EntryRolesChanger::LocalizeItem(item->playerNameText.get(), entry.Role);
}

// Element k of the result is the index of the row that takes place k, counted from the top.
std::vector<std::size_t> RaceScoreController::OrderOf(const std::vector<float>& values, bool race) {
  std::vector<std::size_t> order(values.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (race) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      // A 0 means no time, so it goes behind all other values instead of winning: 0, 62, 58 gives
      // the order 2, 1, 0.
      const bool za = values[a] == 0, zb = values[b] == 0;
      if (za != zb) return zb;
      return values[a] < values[b];
    });
  } else {
    // Sorting upwards and then reversing also reverses ties, so the later row comes first: 10, 30,
    // 30 gives 2, 1, 0. The current run, being last in the list, thus wins a tie on score, while
    // on race tracks the earlier row wins it.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::reverse(order.begin(), order.end());
  }
  return order;
}

void RaceScoreController::RearangeEntriesPositionsByY(const std::vector<float>& values, bool animated) {
  const TrackType type = trackType();
  if (type == TrackType::All) return;
  const std::vector<std::size_t> order = OrderOf(values, type == TrackType::Race);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const EntryData& entry = _entriesData[order[k]];
    if (engine::GameObject* go = entry.Entry.get()) {
      engine::Transform& row = go->transform();
      const float y = -kRowHeight * static_cast<float>(k);
      // A move from an earlier call may still be running; it is ended first so that it cannot pull
      // the row towards its old place.
      engine::Tweens::killAll(*go);
      if (animated) engine::Tweens::localMoveYTo(row, y, kMoveSeconds).setEase(engine::Ease::InOutSine);
      else row.setLocalPosition({row.localPosition().x, y, row.localPosition().z});
    }
    if (HUDPlayerItem* item = entry.PlayerItem.get())
      if (engine::Text* place = item->placeText.get()) place->text = engine::text::toString(static_cast<int>(k) + 1);
  }
  // True after an animated pass that leaves another run on top; a pass without animation, such as
  // the first layout, clears it.
  _anyShadowAhead = animated && !order.empty() && static_cast<int>(order[0]) != _currentPlayerEntry;
}

// The result is positive when the current run is slower: 31.5 against a stored 30 gives 1.5. The
// keys must be exactly equal, and 0 is returned when none is, which looks the same as a dead heat.
float RaceScoreController::CalculateDelta(float currentTime, const TrackSaveRun& run, engine::Vector3 checkpoint) {
  const float key = CheckpointRecord::PositionKey(checkpoint);
  for (const Checkpoint& c : run.Checkpoints)
    if (c.PositionMag == key) return currentTime - c.LastRecord;
  return 0;
}

float RaceScoreController::GetLastRecordOnCheckpointInt(const TrackSaveRun& run, engine::Vector3 checkpoint) {
  const float key = CheckpointRecord::PositionKey(checkpoint);
  for (const Checkpoint& c : run.Checkpoints) {
    // One key with a fraction sends the whole look-up to the nearest-key search. Whole keys are
    // compared without the fraction of the sought key, so a stored 120 matches 120.7.
    if (!wholeKey(c.PositionMag)) return GetLastRecordOnCheckpointFloat(run, key);
    if (std::trunc(c.PositionMag) == std::trunc(key)) return c.LastRecord;
  }
  return 0;
}

float RaceScoreController::GetLastRecordOnCheckpointFloat(const TrackSaveRun& run, float key) {
  const Checkpoint* nearest = nullptr;
  float best = 0;
  for (const Checkpoint& c : run.Checkpoints) {
    const float d = std::fabs(c.PositionMag - key);
    // best starts at 0, which no distance can undercut, so the first checkpoint has to be taken
    // unconditionally.
    if (!nearest || d < best) {
      nearest = &c;
      best = d;
    }
  }
  // The nearest key counts just within 0.001: for a stored 12.5, a key of 12.5004 matches, while
  // 12.6 is 0.1 away and gives 0. A run without checkpoints gives 0 as well.
  return nearest && best <= 0.001f ? nearest->LastRecord : 0;
}
