#include "race/ghosts/ShadowRunnerRecorder.h"

#include <cmath>

#include "vehicle/physics/OndrimaVehicleController.h"

engine::Ptr<ShadowRunnerRecorder> ShadowRunnerRecorder::instance;

void ShadowRunnerRecorder::start() {
  instance = this;
  Init();
  if (auto* svc = Tarvik::OndrimaVehicleController::Instance.get()) car = &svc->transform();
}

void ShadowRunnerRecorder::Init() {
  if (recordRate <= 1) recordRate = 2;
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
