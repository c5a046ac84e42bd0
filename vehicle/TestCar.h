/*
 * Registers three templates: a wheel skid, the skid marks and a complete car assembled by a
 * callback. The callback gives the root its rigid body and components first, then makes the
 * children and stores their addresses in the controller, the collision effects and the part
 * finder. Those links are raw pointers into the object being built, so each target has to exist
 * before the line that stores it. The options are fixed at registration; a test picks a variant by
 * registering with other options before it spawns the car.
 */
#pragma once
// A small car built in code for the controller's unit tests, laid out as the shipped car templates are:
// hard points on the root, four wheel slots (pivot, mesh) under the wheels part, the visible body on its
// light rigid body, the air centre of mass, the engine sound child. Options break it the ways the set-up
// must report.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "garage/PartFinder.h"
#include "vehicle/GameLayers.h"
#include "vehicle/effects/CarAudio.h"
#include "vehicle/effects/CarCollision.h"
#include "vehicle/effects/CustomBodyFriction.h"
#include "vehicle/effects/WheelSkid.h"
#include "vehicle/physics/EngineSound.h"
#include "vehicle/physics/GearSystem.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/physics/VehicleBodyJoint.h"

// The defaults give the complete car. A test changes one field to get a car that differs in just
// that respect.
struct TestCarOptions {
  float mass = 1200;          // kg
  // Applies to wheels 1 to 3 only; wheel 0 reads wheel0Height, so moving all four means setting
  // both. The hard points are built at 0.2, so the default leaves 0.5 between a hard point and its
  // wheel.
  float wheelHeight = -0.3f;  // local height of every wheel below its hard point
  float wheel0Height = -0.3f;
  bool engineSound = true;
  bool skids = true;
};

inline constexpr const char* kTestCarPath = "test/car";
inline constexpr const char* kTestSkidPath = "test/WheelSkid";
inline constexpr const char* kTestMarksPath = "test/Skidmarks";

// Another `path` registers a further variant beside the first; the two skid templates go to the
// same paths on each call.
inline void RegisterTestCar(TestCarOptions o = {}, const std::string& path = kTestCarPath) {
  using engine::GameObject;
  using engine::Vector3;
  engine::Templates::registerTemplate(kTestSkidPath, [](GameObject& root) { root.addComponent<Tarvik::WheelSkid>(); });
  engine::Templates::registerTemplate(kTestMarksPath, [](GameObject& root) { root.addComponent<Tarvik::Skidmarks>(); });
  // The options are captured by value because the callback can run after this function has
  // returned and its parameter is gone.
  engine::Templates::registerTemplate(path, [o](GameObject& root) {
    root.setLayer(GameLayers::CarBody);
    auto& rb = root.addComponent<engine::Rigidbody>();
    rb.setMass(o.mass);
    auto& colliderObject = GameObject::createChild(root, "Collider");
    colliderObject.setLayer(GameLayers::CarBody);
    colliderObject.transform().setLocalPosition({0, 0.35f, 0});
    auto& box = colliderObject.addComponent<engine::BoxCollider>();
    box.setSize({1.8f, 0.6f, 4.0f});

    auto& svc = root.addComponent<Tarvik::OndrimaVehicleController>();
    root.addComponent<Tarvik::GearSystem>();
    root.addComponent<CarCollision>();
    // The friction component keeps a pointer to the box on the child object, so the collider has
    // to be made before it.
    root.addComponent<Tarvik::CustomBodyFriction>().bodyCollider = &box;
    auto& parts = root.addComponent<PartFinder>();
    svc.wheelRadius = 0.35f;
    // With skids off, both path fields keep the controller's own defaults.
    if (o.skids) {
      svc.WheelSkid = kTestSkidPath;
      svc.SkidMarkController = kTestMarksPath;
    }

    // Front left, front right, rear left, rear right. One index serves HardPoints and Wheels
    // alike, so the order must stay the same for both, and even indices are the left side.
    const Vector3 corners[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    auto& wheels = GameObject::createChild(root, "Wheels");
    for (int i = 0; i < 4; ++i) {
      auto& hp = GameObject::createChild(root, "HP" + std::to_string(i));
      hp.transform().setLocalPosition(corners[i] + Vector3{0, 0.2f, 0});  // the set-up brings them to height 0
      svc.HardPoints[static_cast<std::size_t>(i)] = &hp.transform();
      auto& slot = GameObject::createChild(wheels, "W" + std::to_string(i));
      slot.transform().setLocalPosition(corners[i] + Vector3{0, i == 0 ? o.wheel0Height : o.wheelHeight, 0});
      auto& pivot = GameObject::createChild(slot, "Pivot");
      GameObject::createChild(pivot, "Mesh");
      svc.Wheels[static_cast<std::size_t>(i)] = &slot.transform();
    }

    auto& body = GameObject::createChild(root, "Body");
    body.transform().setLocalPosition({0, 0.3f, 0});
    auto& bodyRb = body.addComponent<engine::Rigidbody>();
    bodyRb.setMass(3);
    body.addComponent<Tarvik::VehicleBodyJoint>();
    auto& paint = GameObject::createChild(body, "Paint");
    // Material order counts: the paint is slot 0 and the back lights slot 1.
    paint.addComponent<engine::MeshRenderer>().setSharedMaterials(
        {engine::Material::create("Standard", "Paint"), engine::Material::create("Standard", "Backlights")});
    svc.VehicleBody = &body.transform();
    svc.BodyRB = &bodyRb;

    auto& air = GameObject::createChild(root, "CenterOfMass_air");
    air.transform().setLocalPosition({0, -0.2f, 0});
    svc.CenterOfMass_air = &air.transform();

    auto& audio = GameObject::createChild(root, "Audio");
    auto& carAudio = audio.addComponent<CarAudio>();
    for (CarClipType t : {CarClipType::EngineSound, CarClipType::Impact, CarClipType::Grounded, CarClipType::Scratch,
                          CarClipType::Nitro})
      carAudio._sounds.push_back({t, &GameObject::createChild(audio, std::string(CarClipTypeName(t)))
                                          .addComponent<engine::AudioSource>()});
    if (o.engineSound) GameObject::createChild(root, "EngineSound").addComponent<Tarvik::EngineSound>();

    auto& sign = GameObject::createChild(body, "Sign");
    sign.setLayer(GameLayers::CarBody);
    auto& signBody = sign.addComponent<engine::Rigidbody>();
    signBody.setMass(2);
    signBody.setKinematic(true);
    // The collision effects: sparks at child 0, the scrape at child 2 of three.
    auto& effects = GameObject::createChild(root, "Collisions");
    for (const char* name : {"Sparks", "Dust", "Scrape"}) {
      auto& ps = GameObject::createChild(effects, name).addComponent<engine::ParticleSystem>();
      // Keeps the effects still until something plays them.
      ps.main.playOnAwake = false;
    }
    auto& collision = *root.getComponent<CarCollision>();
    collision.CollisionsObject = &effects;
    collision._sign = &signBody;
    auto& lights = GameObject::createChild(root, "Neon");
    lights.addComponent<engine::DecalProjector>().material = engine::Material::create("Standard", "Neon");
    // Filled last, since the wheels, sign, lights and paint objects must all exist by now.
    parts.PartsKeysPairs = {{"wheels", PartKey::wheels, &wheels.transform()},
                            {"signs", PartKey::signs, &sign.transform()},
                            {"lights", PartKey::lights, &lights.transform()},
                            {"colors", PartKey::colors, &paint.transform()}};
  });
}
