#pragma once
// Records the player car's ghost while it drives a race track: 5-byte header, then 10-byte frames
// (ShadowFrames), and the frames at which nitro was used. Added to the car by the car set-up.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

class ShadowRunnerRecorder : public engine::Component {
 public:
  // The recorder of the current run scene; none on drift runs.
  static engine::Ptr<ShadowRunnerRecorder> instance;
  // Recorders started while it is on write the racing-line points too. The game never switches it on:
  // only medalruns does, to write the shipped tracks' racing lines from its best run.
  static inline bool RacingLineMode = false;

  static constexpr std::uint8_t kFormatVersion = 3;
  static constexpr int kHeaderBytes = 5;
  static constexpr int kFrameBytes = 10;

  engine::Transform* car = nullptr;
  int recordRate = 5;           // frames per second
  float maxRecordTime = 600;    // seconds the buffer is sized for
  float startTime = 0;          // game time of the first recording step (s); 0 until then
  int dataPos = 0;
  std::vector<std::uint8_t> dataArray;
  int recordedFrames = 0;       // frames written since startTime; a rewind does not move it back
  std::vector<int> _shadowFrameOnCheckpoints;
  std::vector<int> _tjyFrameOnCheckpoints;
  bool _enableSpeedRecord = false;
  std::vector<std::uint8_t> _speedArray;
  std::vector<int> _nitroUsesInDataPos;
  bool _hasCurrUse = false;
  std::pair<int, int> currUse;
  std::vector<std::pair<int, int>> _nitroUses;
  int curFrame = 0;             // frames written so far (dataPos / 10)
  int _speedDataPos = 0;
  int _speedRecordedFrames = 0;

  // A new buffer and counters (at start and at every full reset to the start).
  void Init();
  void MarkCheckpointOnShadow(float time);
  // The rewind to the last checkpoint: the write position back to its mark. Nitro uses that started
  // after that frame are dropped and one that lasted past it ends there.
  void RemoveShadowToPreviousCheckpoint();
  void MarkUseOfNitro();
  // The end of a use in progress; nothing when none is (a use is listed once).
  void MarkEndUseOfNitro();
  // The nitro list; a use still running (across the finish line, up to the save) ends at the current frame.
  std::string CollectNitroUseStr() const;
  // The buffer cut to the header and the written frames, as Base64. No frame is written after it until
  // the next Init.
  std::string GetShadow();
  // The ghost text a run record holds: GetShadow(), then "_" and the nitro list when nitro was used.
  std::string GhostText();
  const std::vector<std::uint8_t>& GetShadowBytes() const { return dataArray; }
  void WriteShadowSpeed();
  std::string GetShadowSpeed();

  void start() override;
  void fixedUpdate() override;
};
