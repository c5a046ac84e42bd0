/*
 * Gives the car body a single physics material and changes its grip on collision. start() makes
 * the material and hands it to the body collider; onCollisionEnter() then rewrites the friction of
 * that same object, so the collider is not given another.
 */
#include "vehicle/effects/CustomBodyFriction.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/GameObject.h"

namespace Tarvik {

void CustomBodyFriction::start() {
  bodyFrictionMaterial = engine::PhysicMaterial::create("BodyFriction");
  bodyFrictionMaterial->staticFriction = LowerBodyFriction;
  bodyFrictionMaterial->dynamicFriction = LowerBodyFriction;
  bodyFrictionMaterial->bounciness = 0;
  bodyFrictionMaterial->frictionCombine = engine::PhysicMaterialCombine::Minimum;
  bodyFrictionMaterial->bounceCombine = engine::PhysicMaterialCombine::Minimum;
  if (engine::Collider* body = bodyCollider.get()) body->setSharedMaterial(bodyFrictionMaterial);
  else engine::Log::error("BodyFriction: bodyCollider is Null");
}

void CustomBodyFriction::onCollisionEnter(const engine::Collision& collision) {
  if (!bodyFrictionMaterial || collision.contacts.empty()) return;
  // The first contact alone decides, measured in local space so a rolled car is judged alike. By
  // default -0.5 gives 0.1, while 0.2, or exactly -0.35, gives 0.25.
  float height = transform().inverseTransformPoint(collision.contacts[0].point).y;
  float friction = height < kUndersideHeight ? LowerBodyFriction : UpperBodyFriction;
  bodyFrictionMaterial->staticFriction = friction;
  bodyFrictionMaterial->dynamicFriction = friction;
}

}  // namespace Tarvik
