#pragma once
// One root entry of the palette's navigator: icon, title, highlight and the button that shows its root.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class NavigatorItem : public engine::Component {
 public:
  engine::Ptr<engine::Image> Sprite;
  engine::Ptr<engine::Text> BranchName;
  engine::Ptr<engine::GameObject> Selection;
  engine::Ptr<engine::Button> Button;

  // The icon (none: an empty image), the title, and a click that calls `b` with the title.
  void SetData(std::shared_ptr<engine::Sprite> image, const std::string& branchName,
               std::function<void(const std::string&)> b);
};
