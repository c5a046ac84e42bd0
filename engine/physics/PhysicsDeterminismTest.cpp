// The same scene stepped the same way gives the same poses, bit for bit, in every build: twice in one
// process (the second time with the heap shuffled, so objects sit at other addresses and in another
// address order) and against a value fixed here, which the plain and the sanitized build must both reach.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Primitives.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Reacts to contacts with a push that depends on how many contacts were seen before: any change in the
// order events are delivered in changes the poses.
struct Kicker : Component {
  int* seen = nullptr;
  void kick(const Collision& c) {
    ++*seen;
    if (auto* rb = getComponent<Rigidbody>())
      rb->addForce(c.contacts.empty() ? Vector3{} : c.contacts[0].normal * static_cast<float>(*seen % 7 + 1) * 3.0f);
  }
  void onCollisionEnter(const Collision& c) override { kick(c); }
  void onCollisionStay(const Collision& c) override { kick(c); }
  void onTriggerEnter(Collider&) override { ++*seen; }
};

// A kinematic paddle sweeping through the pile.
struct Sweeper : Component {
  float t = 0;
  void fixedUpdate() override {
    t += 0.02f;
    getComponent<Rigidbody>()->movePosition({std::sin(t) * 4.0f, 0.6f, 0});
  }
};

std::uint64_t fnv(std::uint64_t h, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  for (int i = 0; i < 4; ++i) {
    h ^= (bits >> (8 * i)) & 0xFFu;
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t runScene(bool shuffleHeap) {
  Engine engine;
  Random random(20240611);
  std::vector<std::unique_ptr<char[]>> ballast;
  auto churn = [&] {
    if (!shuffleHeap) return;
    // Blocks freed in creation order come back last-first: later objects land below earlier ones.
    std::vector<std::unique_ptr<char[]>> freed;
    for (int i = 0; i < 12; ++i) freed.emplace_back(new char[static_cast<std::size_t>(random.range(16, 600))]);
    for (int i = 0; i < 3; ++i) ballast.emplace_back(new char[static_cast<std::size_t>(random.range(16, 4000))]);
  };
  Random layout(7);  // the scene's own numbers, the same in both runs
  int seen = 0;

  GameObject& ground = GameObject::create("ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({40, 1, 40});
  auto ice = PhysicMaterial::create("ice");
  ice->dynamicFriction = ice->staticFriction = 0.05f;
  auto rubber = PhysicMaterial::create("rubber");
  rubber->bounciness = 0.6f;
  rubber->bounceCombine = PhysicMaterialCombine::Maximum;

  GameObject& ramp = GameObject::create("ramp");
  ramp.transform().setPosition({6, 0.5f, 0});
  auto wedge = primitives::wedge({4, 1, 6});
  ramp.addComponent<MeshCollider>().setMesh(wedge->vertices(), wedge->triangles());

  GameObject& zone = GameObject::create("zone");
  zone.transform().setPosition({0, 1, 3});
  auto& trigger = zone.addComponent<BoxCollider>();
  trigger.setSize({3, 2, 3});
  trigger.setTrigger(true);

  GameObject& paddle = GameObject::create("paddle");
  auto& pb = paddle.addComponent<Rigidbody>();
  pb.setKinematic(true);
  paddle.addComponent<BoxCollider>().setSize({0.5f, 1.2f, 6});
  paddle.addComponent<Sweeper>();

  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 18; ++i) {
    churn();
    GameObject& go = GameObject::create("body");
    go.transform().setPosition({layout.range(-3.0f, 3.0f), 1.0f + i * 0.7f, layout.range(-3.0f, 3.0f)});
    go.transform().setRotation(Quaternion::euler({layout.range(0.0f, 90.0f), layout.range(0.0f, 90.0f), 0}));
    Collider* c = nullptr;
    switch (i % 3) {
      case 0: c = &go.addComponent<BoxCollider>(); break;
      case 1: c = &go.addComponent<SphereCollider>(); break;
      default: {
        auto& cap = go.addComponent<CapsuleCollider>();
        cap.setHeight(1.4f);
        cap.setRadius(0.3f);
        c = &cap;
      }
    }
    if (i % 4 == 1) c->setSharedMaterial(ice);
    if (i % 5 == 2) c->setSharedMaterial(rubber);
    if (i % 6 == 0) {  // a compound: a second solid on a child
      churn();
      GameObject& arm = GameObject::createChild(go, "arm");
      arm.transform().setLocalPosition({0.6f, 0, 0});
      arm.addComponent<SphereCollider>().setRadius(0.25f);
    }
    auto& rb = go.addComponent<Rigidbody>();
    rb.setMass(1.0f + i % 4);
    go.addComponent<Kicker>().seen = &seen;
    bodies.push_back(&rb);
  }

  engine.runFrames(400);  // one fixed step a frame

  std::uint64_t h = 1469598103934665603ull;
  for (Rigidbody* rb : bodies) {
    Vector3 p = rb->position();
    Quaternion q = rb->rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h = fnv(h, f);
  }
  h = fnv(h, static_cast<float>(seen));
  return h;
}

TEST(PhysicsDeterminismTest, SameInputsGiveTheSamePosesInEveryBuild) {
  Log::setEcho(false);
  std::uint64_t first = runScene(false);
  std::uint64_t shuffled = runScene(true);
  EXPECT_EQ(first, shuffled) << "poses depend on where objects sit in memory";
  // Fixed by a plain run; a change here means the simulation changed (or lost its determinism).
  EXPECT_EQ(first, 0x5f668bd4123956dcull) << std::hex << first;
}

}  // namespace
}  // namespace engine
