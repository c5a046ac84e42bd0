#include "vehicle/effects/WheelSkid.h"

#include "engine/render/Effects.h"

namespace Tarvik {

void TireSmoke::playSmoke() {
  if (auto* ps = smoke.get()) ps->play();
}

void TireSmoke::stopSmoke() {
  if (auto* ps = smoke.get()) ps->stop();
}

void WheelSkid::SetWheelSkidvalues_Start(int wheel, Skidmarks* marks, float wheelRadius) {
  wheelNum = wheel;
  skidmarks = marks;
  radius = wheelRadius;
}

void WheelSkid::stopSmoke() {
  if (auto* s = smoke.get()) {
    skidTotal = 0;
    s->stopSmoke();
  }
}

}  // namespace Tarvik
