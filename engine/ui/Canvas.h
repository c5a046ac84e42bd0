#pragma once
// Canvases (a UI root with a sort order), their pointer raycaster (hit tests at a screen position) and canvas groups (alpha and
// input switches for a whole subtree).
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  ~Canvas() override;
  void onEnable() override;
  void onDisable() override;
  int sortingOrder = 0;   // higher draws on top
  float scaleFactor = 1;  // screen pixels per canvas unit; the canvas covers the whole screen
};

class GameObject;
class Graphic;

// One UI element under a screen position.
struct UiHit {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  int layer = 0;
  int sortingOrder = 0;  // of its canvas
};

// Lets the pointer reach the widgets of its canvas; disabled, the canvas ignores clicks.
class GraphicRaycaster : public Component {
 public:
  // Hits of this canvas at a screen position (pixels, origin bottom left), topmost first.
  std::vector<UiHit> raycast(Vector2 screenPosition) const;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;           // multiplies the alpha of everything below
  bool interactable = true;  // widgets below accept input
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

namespace ui {
// Product of the alphas of the canvas groups from the object up (stopping at one that ignores its parents).
float groupAlpha(const Component& c);
// Every canvas group above allows interaction.
bool groupsAllowInteraction(const Component& c);
// The pointer can reach this component: active and enabled, under enabled canvases whose raycasters
// (when they have one) are enabled, and no canvas group above blocks raycasts off.
bool pointerCanReach(const Component& c);
// Every UI hit at a screen position over all canvases with an enabled raycaster, topmost first:
// higher canvas sort order first, then what is drawn later (further down the hierarchy).
std::vector<UiHit> raycastAll(Vector2 screenPosition);
// The screen rectangle (pixels) of a UI object with a rect transform under a canvas; rotation is
// not taken into account. Empty when the object has no rect transform or no canvas above.
Rect screenRect(const GameObject& object);
}  // namespace ui

}  // namespace engine
