/*
 * Checks which colliders the two operations reach and which they leave alone, on a small hierarchy
 * rebuilt for each test. The tests create the engine first, then the hierarchy, set the
 * component's field and call the operation directly, so no frame has to run.
 */
#include "progression/audio/SelectPMaterialForAll.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

using engine::GameObject;

namespace {

// Members initialise in declaration order, and the later ones use the earlier: root must precede
// its collider and its children, and child must precede grandchild. The hidden object is switched
// off in the constructor body, once its collider exists.
struct Colliders {
  GameObject& root = GameObject::create("Ramp");
  engine::BoxCollider& own = root.addComponent<engine::BoxCollider>();
  GameObject& child = GameObject::createChild(root, "Side");
  engine::BoxCollider& side = child.addComponent<engine::BoxCollider>();
  GameObject& grandchild = GameObject::createChild(child, "Ref");
  engine::BoxCollider& ref = grandchild.addComponent<engine::BoxCollider>();
  GameObject& hidden = GameObject::createChild(root, "Hidden");
  engine::BoxCollider& inactive = hidden.addComponent<engine::BoxCollider>();
  GameObject& outside = GameObject::create("Elsewhere");
  engine::BoxCollider& other = outside.addComponent<engine::BoxCollider>();
  SelectPMaterialForAll& select = root.addComponent<SelectPMaterialForAll>();
  Colliders() { hidden.setActive(false); }
};

TEST(SelectPMaterialForAllTest, ActiveCollidersUnderTheObjectTakeTheReferencesMaterial) {
  engine::Engine engine;
  Colliders c;
  auto ice = engine::PhysicMaterial::create("Ice");
  c.ref.setSharedMaterial(ice);
  // The reference sits two levels below the component's object, so the search itself finds it and
  // has to skip it.
  c.select.RefCollider = &c.ref;
  c.select.ApplyMaterialFromRef();
  EXPECT_EQ(c.own.sharedMaterial(), ice) << "the object's own collider too";
  EXPECT_EQ(c.side.sharedMaterial(), ice);
  EXPECT_EQ(c.ref.sharedMaterial(), ice);
  EXPECT_EQ(c.inactive.sharedMaterial(), nullptr) << "an inactive one is left";
  EXPECT_EQ(c.other.sharedMaterial(), nullptr) << "one outside the object is left";
}

TEST(SelectPMaterialForAllTest, ActiveCollidersUnderTheObjectTakeTheMaterial) {
  engine::Engine engine;
  Colliders c;
  auto grass = engine::PhysicMaterial::create("Grass");
  c.select.Material = grass;
  c.select.ApplyMaterialFromMaterial();
  for (engine::Collider* col : {&c.own, &c.side, &c.ref}) EXPECT_EQ(col->sharedMaterial(), grass);
  EXPECT_EQ(c.inactive.sharedMaterial(), nullptr);
  EXPECT_EQ(c.other.sharedMaterial(), nullptr);
}

TEST(SelectPMaterialForAllTest, WithoutAReferenceNothingChanges) {
  engine::Engine engine;
  Colliders c;
  auto grass = engine::PhysicMaterial::create("Grass");
  // One collider starts with a material and the others with none, so the test would notice both a
  // reset to null and a material spreading to the rest.
  c.side.setSharedMaterial(grass);
  c.select.ApplyMaterialFromRef();  // RefCollider left empty: a warning, not every collider reset
  EXPECT_EQ(c.side.sharedMaterial(), grass);
  EXPECT_EQ(c.own.sharedMaterial(), nullptr);
}

}  // namespace
