/*
 * Samples the car's pose into a byte buffer on the physics step, at a rate counted from the first
 * step with the run timer working. Init sizes the buffer and fixedUpdate appends at dataPos; a
 * checkpoint saves that position and a rewind puts it back, so new frames overwrite the old. Nitro
 * uses are kept apart, as pairs of frame numbers taken from curFrame. GetShadow closes the
 * recording by cutting the buffer, so Init has to run before the next attempt.
 */
#include "race/ghosts/ShadowRunnerRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/GhostWire.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "race/ghosts/ShadowFrames.h"
#include "race/run/CarStartTimer.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/CheckpointDetector.h"
#include "vehicle/run/PlayerSetup.h"
#include "vehicle/run/ResetVehicle.h"

engine::Ptr<ShadowRunnerRecorder> ShadowRunnerRecorder::instance;

void ShadowRunnerRecorder::start() {
  instance = this;
  // Set before Init, which makes the racing-line buffer only when this flag is on.
  if (RacingLineMode) _enableSpeedRecord = true;
  Init();
  if (auto* svc = Tarvik::OndrimaVehicleController::Instance.get()) car = &svc->transform();
  if (auto* detector = CheckpointDetector::Instance.get())
    detector->OnCheckpointEnterTime.subscribe(*this, [this](float t) { MarkCheckpointOnShadow(t); });
  if (auto* setup = PlayerSetup::Instance.get())
    if (ResetVehicle* resetter = setup->GetResetter())
      resetter->OnCheckpointRestart.subscribe(*this, [this] { RemoveShadowToPreviousCheckpoint(); });
}

void ShadowRunnerRecorder::Init() {
  if (recordRate <= 1) recordRate = 2;
  // 600 s at 5 per second gives 3000 frames, so 3000 × 10 + 5 = 30005 bytes.
  auto frames = static_cast<std::size_t>(std::ceil(maxRecordTime * static_cast<float>(recordRate)));
  dataArray.assign(frames * kFrameBytes + kHeaderBytes, 0);
  dataArray[0] = kFormatVersion;
  dataArray[1] = static_cast<std::uint8_t>(recordRate);
  dataPos = kHeaderBytes;
  if (_enableSpeedRecord) {
    _speedDataPos = 0;
    _speedRecordedFrames = 0;
    _speedArray.assign(frames * kFrameBytes, 0);
  }
  startTime = 0;
  recordedFrames = 0;
  _nitroUsesInDataPos.clear();
  _nitroUses.clear();
  _hasCurrUse = false;
}

void ShadowRunnerRecorder::fixedUpdate() {
  CarStartTimer* timer = CarStartTimer::Instance.get();
  if (!timer || !timer->TimeWorking()) return;
  // The last 10 bytes stay zero: with room for 10 frames (105 bytes) writing stops at position 95,
  // after 9 frames. After GetShadow the buffer ends at dataPos, so the same test stops recording.
  if (dataPos >= static_cast<int>(dataArray.size()) - kFrameBytes) return;
  const float now = engine::Time::time();
  if (startTime == 0) startTime = now;
  curFrame = dataPos / kFrameBytes;
  // At 5 per second the first frame falls due 0.2 s after startTime. A step writes at most one
  // frame, and since a rewind leaves recordedFrames alone, sampling goes on with the clock instead
  // of catching up.
  const auto due = static_cast<int>(std::floor((now - startTime) * static_cast<float>(recordRate)));
  if (recordedFrames < due && car) {
    auto* svc = Tarvik::OndrimaVehicleController::Instance.get();
    ShadowFrames::Write(dataArray.data() + dataPos, car->localPosition(), car->eulerAngles(),
                        svc && svc->vehicleIsGrounded);
    dataPos += kFrameBytes;
    ++recordedFrames;
  }
  if (_enableSpeedRecord && _speedRecordedFrames < due) WriteShadowSpeed();
}

void ShadowRunnerRecorder::MarkCheckpointOnShadow(float) {
  _shadowFrameOnCheckpoints.push_back(dataPos);
  _tjyFrameOnCheckpoints.push_back(_speedDataPos);
}

void ShadowRunnerRecorder::RemoveShadowToPreviousCheckpoint() {
  if (_shadowFrameOnCheckpoints.empty()) return;  // no checkpoint passed: the rewind restarts fully
  // The mark stays in the list, so a second rewind before the next checkpoint returns to the same
  // place.
  dataPos = _shadowFrameOnCheckpoints.back();
  curFrame = dataPos / kFrameBytes;
  if (!_tjyFrameOnCheckpoints.empty()) _speedDataPos = _tjyFrameOnCheckpoints.back();
  // The frames after the mark are driven again: so are their nitro uses.
  const int frame = curFrame;
  // Comes after curFrame is moved back, so a running use ends at the rewound frame. With a rewind
  // to 7, a use begun at 9 is listed as 9,7 and dropped below; 5,9 is cut to 5,7.
  if (_hasCurrUse) MarkEndUseOfNitro();
  std::erase_if(_nitroUses, [frame](const std::pair<int, int>& use) { return use.first > frame; });
  for (auto& use : _nitroUses) use.second = std::min(use.second, frame);
}

void ShadowRunnerRecorder::MarkUseOfNitro() {
  currUse = {curFrame, curFrame};
  _hasCurrUse = true;
}

void ShadowRunnerRecorder::MarkEndUseOfNitro() {
  if (!_hasCurrUse) return;
  currUse.second = curFrame;
  _nitroUses.push_back(currUse);
  _hasCurrUse = false;
}

std::string ShadowRunnerRecorder::CollectNitroUseStr() const {
  // A nitro fired near the finish still runs at the save: the ghost shows it up to its last frame.
  if (!_hasCurrUse) return engine::GhostWire::nitroListText(_nitroUses);
  // A copy leaves the use itself open, so MarkEndUseOfNitro can still list it later.
  auto uses = _nitroUses;
  uses.emplace_back(currUse.first, curFrame);
  return engine::GhostWire::nitroListText(uses);
}

std::string ShadowRunnerRecorder::GetShadow() {
  dataArray.resize(static_cast<std::size_t>(std::min<int>(dataPos, static_cast<int>(dataArray.size()))));
  return engine::base64Encode(dataArray);
}

std::string ShadowRunnerRecorder::GhostText() {
  std::string text = GetShadow();
  if (std::string nitro = CollectNitroUseStr(); !nitro.empty()) text += "_" + nitro;
  return text;
}

// Appends one 6-byte point: X, Y lowered by the size of the ground offset, and Z, in the frame's
// position format, low byte first. A full buffer drops further points.
void ShadowRunnerRecorder::WriteShadowSpeed() {
  if (!car || _speedDataPos + 6 > static_cast<int>(_speedArray.size())) return;
  auto* svc = Tarvik::OndrimaVehicleController::Instance.get();
  float ground = svc ? std::fabs(svc->YGroundOffset) : 0.0f;
  engine::Vector3 p = car->localPosition();
  std::uint16_t q[3] = {ShadowFrames::Position(p.x), ShadowFrames::Position(p.y - ground), ShadowFrames::Position(p.z)};
  for (int i = 0; i < 3; ++i) {
    _speedArray[static_cast<std::size_t>(_speedDataPos + 2 * i)] = static_cast<std::uint8_t>(q[i] & 0xFF);
    _speedArray[static_cast<std::size_t>(_speedDataPos + 2 * i + 1)] = static_cast<std::uint8_t>(q[i] >> 8);
  }
  _speedDataPos += 6;
  ++_speedRecordedFrames;
}

std::string ShadowRunnerRecorder::GetShadowSpeed() {
  _speedArray.resize(static_cast<std::size_t>(std::min<int>(_speedDataPos, static_cast<int>(_speedArray.size()))));
  return engine::base64Encode(_speedArray);
}
