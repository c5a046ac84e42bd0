#include "core/platform/PlatformGlobals.h"

#include "core/data/Zelm.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

IPlatform* PlatformGlobals::SN = nullptr;

namespace {
std::unique_ptr<GPSClass>& gpsSlot() {
  static std::unique_ptr<GPSClass> gps = std::make_unique<GPSClass>();
  return gps;
}
}  // namespace

GPSClass& PlatformGlobals::GPS() { return *gpsSlot(); }

void PlatformGlobals::SetGPS(std::unique_ptr<GPSClass> gps) {
  gpsSlot() = gps ? std::move(gps) : std::make_unique<GPSClass>();
}

void PlatformGlobals::SendMonoMessage(std::string_view method, const engine::MessageArgs& args) {
  Zelm::SendMonoMessage(method, args);
}

int GPSClass::playerId() {
  engine::Log::error("override with id");
  return 0;
}

engine::GameObject* GPSClass::gameObject() {
  auto* c = dynamic_cast<engine::Component*>(PlatformGlobals::SN);
  return c ? &c->gameObject() : nullptr;
}
