#include "race/ghosts/ShadowRunnerRecorder.h"

#include <cmath>

#include "engine/codecs/Base64.h"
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

std::string ShadowRunnerRecorder::CollectNitroUseStr() const {
  std::string out;
  for (const auto& [start, end] : _nitroUses) {
    if (!out.empty()) out += ';';
    out += std::to_string(start) + "," + std::to_string(end);
  }
  return out;
}

std::string ShadowRunnerRecorder::GetShadow() {
  if (dataPos >= 0 && static_cast<std::size_t>(dataPos) < dataArray.size()) dataArray.resize(static_cast<std::size_t>(dataPos));
  return engine::base64Encode(engine::ByteView(dataArray.data(), dataArray.size()));
}
