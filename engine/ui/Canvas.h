#pragma once
// Canvases (a UI root with a sort order), their pointer raycaster and canvas groups (alpha and
// input switches for a whole subtree).
#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;  // higher draws on top
};

// Lets the pointer reach the widgets of its canvas; disabled, the canvas ignores clicks.
class GraphicRaycaster : public Component {};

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
}  // namespace ui

}  // namespace engine
