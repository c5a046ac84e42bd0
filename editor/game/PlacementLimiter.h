#pragma once
// The placement box of the editor: every object stays within these extents around the origin (whole
// world units). The scene may set other values; the clamp and the grid only read them.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class PlacementLimiter : public engine::Component {
 public:
  static engine::Ptr<PlacementLimiter> Instance;

  std::int32_t GridPlacementWidth = 520;   // half-extent on x
  std::int32_t GridPlacementHeight = 520;  // half-extent on z
  std::int32_t GridPlacementYUp = 300;     // upper height bound
  std::int32_t GridPlacementYDown = 150;   // the object clamp's lowest height; the grid goes down to minus it

  struct Extents {
    std::int32_t width = 520, height = 520, yUp = 300, yDown = 150;
  };
  // The scene's instance's extents, or the defaults when the scene has none.
  static Extents Current();

  // A drop whose surface hit lies more than 100 units from the origin on x or z is refused, with
  // "Object is out of bounds!" appended to the message (after a line break when it is not empty). The
  // editor's drag does not ask it: the box above already holds every move.
  static bool IsDropInBounds(engine::Vector3 hitPoint, std::string& message);

  void awake() override { Instance = this; }
  void onDestroy() override;
};
