#pragma once
// Small scene builders for the physics tests.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace engine::testing {

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() { Log::setEcho(false); }
  ~PhysicsFixture() override { Layers::resetToDefaults(); }

  PhysicsWorld& world() { return PhysicsWorld::current(); }
  // One frame of the default test clock is exactly one fixed step.
  void step(int n = 1) { engine_.runFrames(n); }

  GameObject& box(Vector3 position, Vector3 size, const char* name = "box") {
    GameObject& go = GameObject::create(name);
    go.transform().setPosition(position);
    go.addComponent<BoxCollider>().setSize(size);
    return go;
  }
  GameObject& sphere(Vector3 position, float radius, const char* name = "sphere") {
    GameObject& go = GameObject::create(name);
    go.transform().setPosition(position);
    go.addComponent<SphereCollider>().setRadius(radius);
    return go;
  }
  Rigidbody& body(GameObject& go, float mass = 1.0f, bool gravity = true) {
    Rigidbody& rb = go.addComponent<Rigidbody>();
    rb.setMass(mass);
    rb.setUseGravity(gravity);
    rb.setAngularDrag(0);
    return rb;
  }
  // A wide static floor whose top is at y = 0.
  GameObject& ground() { return box({0, -0.5f, 0}, {100, 1, 100}, "ground"); }

  Engine engine_;
};

}  // namespace engine::testing
