#pragma once
// The render pipeline's extra data of a camera, on the camera's object: which screen textures its
// pass must produce for effects that sample them. Headless: flags only.
#include "engine/scene/Component.h"

namespace engine {

class CameraRenderData : public Component {
 public:
  bool requiresOpaqueTexture = false;  // a copy of the opaque colour
  bool requiresDepthTexture = false;
};

}  // namespace engine
