#pragma once
// The editor scene component that ties the editor to the game's level store and scenes: saving and
// loading the track of the run record, the test drive, the way back to the menu, and the play gate
// (a start, and on race tracks a finish, must stand in the level).
#include <optional>
#include <string>

#include "core/config/ConfigEnums.h"
#include "editor/kit/LE_EventInterface.h"
#include "engine/codecs/Bytes.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class ExampleGame_Editor : public engine::Component {
 public:
  static engine::Ptr<ExampleGame_Editor> S;
  // Set on the way back from a test drive: the editor then loads the level just driven itself.
  static inline bool m_isComingBackFromGame = false;

  int m_lastSaveFrame = 0;  // frame of the last save or load

  // The run scene of the run record's biome.
  static std::string GetTrackName();
  // The biome's run scene, as NamesRetriever::GetBiomeSceneName gives it.
  static std::string GetTrackName(BiomeType biome);

  // What a test drive or the way out does, from the level's state.
  enum class LeaveDecision {
    Go,                 // saved since the last change, or the player chose to go on unsaved
    AskToGoOnUnsaved,   // unsaved changes, and a stored version to fall back on
    NeverSaved,         // unsaved and never stored: a test drive has nothing to drive
  };
  static LeaveDecision DecideTestDrive(bool savedSinceLastChange, bool keepTrackUnsaved, bool storedVersionExists);
  // Back to the menu never needs a stored version: unsaved, it asks.
  static LeaveDecision DecideBackToMenu(bool savedSinceLastChange, bool keepTrackUnsaved);
  // The play gate's missing objects ("START, FINISH", "START", "FINISH"); empty when the level may be
  // played or saved.
  static std::string MissingRunObjects(bool hasStart, bool hasFinish, TrackType trackType);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  void OnPlayButtonClick();
  void OnBackToMenuButtonClick();
  // The save button: the whole level, once the play gate passes.
  void Save();
  // False, with the "cannot be played or saved" message naming what is missing, when the gate holds.
  bool CheckIfCanPlay();
  // Builds the stored blocks in the editor a moment later; the loaded level counts as saved.
  void LoadLevelObjects(engine::Bytes data, std::optional<engine::Bytes> meta);

 private:
  bool savedSinceLastChange() const;
  // The unsaved-changes question: yes goes on unsaved (retry runs again), no stays.
  void askToGoOnUnsaved(void (ExampleGame_Editor::*retry)());
  void onSave(const LE_SaveEvent& save);
  void onLoad(const LE_LoadEvent& load);
  engine::Routine lateLoad(engine::Bytes data, std::optional<engine::Bytes> meta);

  int saveListener_ = 0, loadListener_ = 0;
};
