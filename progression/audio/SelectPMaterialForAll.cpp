/*
 * Overwrites the shared material of the active colliders on an object and its descendants, taking
 * it either from a reference collider or from the component's own field.
 */
#include "progression/audio/SelectPMaterialForAll.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

void SelectPMaterialForAll::ApplyMaterialFromRef() {
  engine::Collider* ref = RefCollider.get();
  // Returning here keeps a forgotten reference from wiping materials.
  if (!ref) {
    engine::Log::warning("SelectPMaterialForAll on " + gameObject().name() + ": no reference collider, nothing changed");
    return;
  }
  for (engine::Collider* c : gameObject().getComponentsInChildren<engine::Collider>())
    if (c != ref) c->setSharedMaterial(ref->sharedMaterial());
}

void SelectPMaterialForAll::ApplyMaterialFromMaterial() {
  for (engine::Collider* c : gameObject().getComponentsInChildren<engine::Collider>()) c->setSharedMaterial(Material);
}
