#pragma once
// Records the player car's ghost while it drives a race track: 5-byte header, then 10-byte frames.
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

  static constexpr std::uint8_t kFormatVersion = 3;
  static constexpr int kHeaderBytes = 5;
  static constexpr int kFrameBytes = 10;

  engine::Transform* car = nullptr;
  int recordRate = 5;           // frames per second
  float maxRecordTime = 600;    // seconds the buffer is sized for
  float startTime = 0;
  int dataPos = 0;
  std::vector<std::uint8_t> dataArray;
  int recordedFrames = 0;
  std::vector<int> _shadowFrameOnCheckpoints;
  std::vector<int> _tjyFrameOnCheckpoints;
  bool _enableSpeedRecord = false;
  std::vector<std::uint8_t> _speedArray;
  std::vector<int> _nitroUsesInDataPos;
  bool _hasCurrUse = false;
  std::pair<int, int> currUse;
  std::vector<std::pair<int, int>> _nitroUses;
  int curFrame = 0;
  int _speedDataPos = 0;
  int _speedRecordedFrames = 0;

  // A new buffer and counters (at start and at every full reset to the start).
  void Init();
  // The nitro uses as "start,end" pairs joined by ";"; empty without any.
  std::string CollectNitroUseStr() const;
  // Cuts the buffer to the header and the written frames and gives its Base64: the ghost text without
  // its nitro part. The buffer has no room left after it, until the next Init.
  std::string GetShadow();
  // The buffer as it stands, untrimmed.
  const std::vector<std::uint8_t>& GetShadowBytes() const { return dataArray; }

  void start() override;
};
