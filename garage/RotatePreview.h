#pragma once
// The menu's camera rig around the garage car: four stations (menu, garage, customization, upgrade)
// the rig flies between, and a drag that turns the view around the car while no flight runs.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class GameObject;
}

class RotatePreview : public engine::Component, public engine::DragHandler {
 public:
  static engine::Ptr<RotatePreview> Instance;

  float _acceleration = 0.1f;
  float _lerpSpeed = 5;
  float _maxSpeed = 50;  // degrees: the largest angle change of one drag event
  int _startAngle = 0;   // degrees
  int _minAngle = -30;   // degrees: limits of the vertical angle
  int _maxAngle = 30;

  engine::Ptr<engine::GameObject> _camPoint;    // moved to a station's position
  engine::Ptr<engine::GameObject> _camXObject;  // turned about its local z: the vertical angle
  engine::Ptr<engine::GameObject> _camYObject;  // turned about its local y: the horizontal angle

  engine::Ptr<engine::GameObject> _menuPos;
  engine::Ptr<engine::GameObject> _garagePos;
  engine::Ptr<engine::GameObject> _customizationPos;
  engine::Ptr<engine::GameObject> _upgradePos;

  void awake() override;
  void update() override;
  void onDrag(engine::PointerEventData& e) override { OnDrag(e.position); }

  void ToPreview();
  void FromPreview(bool anim);
  void ToCustomizationPreview();
  void ToUpgradePreview();
  // Flies the rig to a station: 1 s animated, else at once.
  void Mover(engine::GameObject* station, bool anim);
  // One drag event at a screen position.
  void OnDrag(engine::Vector2 position);

  float CurXAngle() const { return _curXAngle; }
  float CurYAngle() const { return _curYAngle; }
  bool Flying() const { return _xRot.isActive(); }

  // An angle read back from the rig, in (-180, 180].
  static float SignedAngle(float degrees);

 private:
  float _prevX = 0, _prevY = 0;  // 0: not set
  float _curYAngle = 0, _curXAngle = 0;
  engine::Tween _xRot, _yRot, _move;
};
