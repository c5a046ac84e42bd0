/*
 * Answers placement queries through one scene instance, with default extents when there is none,
 * and tests drops against a fixed square that does not depend on those extents.
 */
#include "editor/game/PlacementLimiter.h"

#include <cmath>

engine::Ptr<PlacementLimiter> PlacementLimiter::Instance;

void PlacementLimiter::onDestroy() {
  // A later instance may have taken the pointer in its awake.
  if (Instance.raw() == this) Instance.reset();
}

PlacementLimiter::Extents PlacementLimiter::Current() {
  const PlacementLimiter* scene = Instance.get();
  if (!scene) return {};
  return {scene->GridPlacementWidth, scene->GridPlacementHeight, scene->GridPlacementYUp, scene->GridPlacementYDown};
}

bool PlacementLimiter::IsDropInBounds(engine::Vector3 hitPoint, std::string& message) {
  // Both limits are inclusive: 100 passes, 100.5 does not; height is not tested.
  if (std::fabs(hitPoint.x) <= 100 && std::fabs(hitPoint.z) <= 100) return true;
  if (!message.empty()) message += "\n";
  message += "Object is out of bounds!";
  return false;
}
