#pragma once
// The hint of an empty editor level: an animated finger that shows dragging an object out of the
// palette, shown once the level has loaded with no object in it, gone for good once one is placed.
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class LE_FingerDragTutorial : public engine::Component {
 public:
  static engine::Ptr<LE_FingerDragTutorial> Instance;

  engine::Ptr<engine::GameObject> _finger;
  engine::Ptr<engine::Animator> _am;
  bool _animationPlaying = false;

  void StopAnimation();

  void awake() override;
  void start() override;
  void onDestroy() override;
};
