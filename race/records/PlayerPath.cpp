#include "race/records/PlayerPath.h"

#include "engine/device/Device.h"
#include "engine/storage/Files.h"
#include "race/run/TrackDataBus.h"

std::string PlayerPath::PPath() { return engine::DataFolders::writable(); }
std::string PlayerPath::SAPath() { return SPFILE(engine::DataFolders::readOnly()); }

std::string PlayerPath::SPFILE(const std::string& path) {
  return engine::Device::info().platform == 0 ? "file://" + path : path;
}

std::string PlayerPath::PORSPath() {
  if (TrackDataBus::Instance().Data.TrackMenuCaller == MenuCaller::Carrier) return SAPath();
  return PPath();
}
