/*
 * Registers templates from JSON texts and files, then checks either the objects that
 * Templates::instantiate makes from them or the fault lines logged when a text is refused. One
 * fixture sets up the component types, surface and layer that the texts name, and gathers error
 * lines into a string the tests search. Those names live in shared registries, so they must be
 * defined before a text is registered and are taken out again after each test. The cases run from
 * one large valid tree, through physics, faults and folders, to assets named by path.
 */
#include "engine/templates/TemplateBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ComponentTypes.h"

namespace engine {
namespace {

// The numbers are written out because a template gives an enum as its integer: "drive": 1 is read
// as Rear. Renumbering them would change what existing texts mean.
enum class Drive { Front = 0, Rear = 1, All = 2 };

// A plain record without a base class, read as a nested JSON object. Faults inside it carry the
// outer field's name, as in "tuning.gears[1]" for the second gear.
struct Tuning {
  float spring = 0;  // N/m
  std::vector<float> gears;
  template <class V>
  void fields(V& v) {
    v("spring", spring);
    v("gears", gears);
  }
};

// A game-side component as game code registers one.
class Car : public Component {
 public:
  // An integer field takes no fraction: 2.5 is refused with a fault, not rounded to 2.
  int wheelsCount = 0;
  float maxSpeed = 0;  // m/s
  // The default differs from the Rear that kCar asks for, so the test can tell a value that was
  // read from one left alone.
  Drive drive = Drive::Front;
  Vector3 centre;
  Curve grip;
  Tuning tuning;
  std::vector<Transform*> wheels;
  // The reference members cover each form the reader knows: a list of transforms, an object, a raw
  // component pointer and a Ptr to a component. In the JSON all of them are paths from the
  // template's root.
  GameObject* body = nullptr;
  Rigidbody* rb = nullptr;
  Ptr<BoxCollider> bumper;
  std::shared_ptr<PhysicMaterial> surface;
  std::shared_ptr<Material> paint;
  // Left out of fields(), so a template can't set it and only awake() writes it.
  bool awokeWithWheels = false;

  // True only when both references were already resolved as the component woke. Were awake() to
  // run before the fields are read, wheels would still be empty and this would stay false.
  void awake() override { awokeWithWheels = wheels.size() == 2 && wheels[1] != nullptr; }

  // The same visit serves twice: once to list the known names, so that a key such as "maxSpeeed"
  // is refused, and once to read the values. A member not passed here is therefore neither read
  // nor accepted as a key.
  template <class V>
  void fields(V& v) {
    v("wheelsCount", wheelsCount);
    v("maxSpeed", maxSpeed);
    v("drive", drive);
    v("centre", centre);
    v("grip", grip);
    v("tuning", tuning);
    v("wheels", wheels);
    v("body", body);
    v("rb", rb);
    v("bumper", bumper);
    v("surface", surface);
    v("paint", paint);
  }
};

// Has no fields, so it can stand in a component list as the bare name "Marker" instead of an
// object with one key.
class Marker : public Component {};

// Sets up and tears down global registries around each test. Whatever the constructor adds needs
// its counterpart in the destructor, or a later test in the same process would see it.
class TemplateBuilderTest : public ::testing::Test {
 protected:
  TemplateBuilderTest() {
    Log::setEcho(false);
    // The receiver captures this, so it may not outlive the fixture. It keeps error lines only and
    // joins them with newlines, so one search covers all the faults of a text.
    logId_ = Log::addReceiver([this](const std::string& m, const std::string&, LogLevel level) {
      if (level == LogLevel::Error) errors_ += m + "\n";
    });
    // Checking a text already looks up component names, and an unregistered one is a fault, so the
    // types go in before any test body runs.
    ComponentTypes::add<Car>("Car");
    ComponentTypes::add<Marker>("Marker");
    // A surface is found by its name, so "Ice" must be defined before kCar is checked.
    auto ice = PhysicMaterial::create("Ice");
    ice->dynamicFriction = 0.05f;
    PhysicMaterial::define(ice);
    // kCar gives this layer once by name, on the root, and once as the number 6, on Body; both
    // must end up as 6.
    Layers::define(6, "carBody");
  }
  ~TemplateBuilderTest() override {
    // Goes first, so nothing logged during the rest of the teardown reaches errors_. The members
    // are still alive throughout this body, the engine included.
    Log::removeReceiver(logId_);
    Templates::clear();
    ComponentTypes::resetToEngineTypes();
    PhysicMaterial::clearDefined();
    Layers::resetToDefaults();
    AssetTable::clear();
  }

  // Declared first, so it is built before the constructor body uses the registries and destroyed
  // after the other members.
  Engine engine_;
  std::string errors_;
  int logId_ = 0;
};

// Mixes the forms a template allows: vectors as a list or as an object with x, y and z, and
// components as a bare name or an object with one key. "rb": "" names the root itself, so it
// stands for the Rigidbody beside the Car, while "bumper": "Body" stands for the BoxCollider on
// that child.
constexpr const char* kCar = R"({
  "name": "Pebble",
  "layer": "carBody",
  "tag": "Player",
  "components": [
    {"Rigidbody": {"mass": 1200, "centerOfMass": [0, -0.2, 0]}},
    {"Car": {
      "wheelsCount": 2, "maxSpeed": 42.5, "drive": 1, "centre": {"x": 1, "y": 2, "z": 3},
      "grip": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0},
               {"time": 40, "value": 0.5, "inTangent": 0, "outTangent": 0}],
      "tuning": {"spring": 35000, "gears": [3.2, 2.1]},
      "wheels": ["Wheels/W0", "Wheels/W1"], "body": "Body", "rb": "", "bumper": "Body",
      "surface": "Ice", "paint": {"name": "Red", "color": [1, 0, 0, 1], "floats": {"_Glossiness": 0.7}}
    }}
  ],
  "children": [
    {"name": "Body", "position": [0, 0.5, 0], "layer": 6,
     "components": [
       {"BoxCollider": {"size": [1.8, 0.6, 4], "material": "Ice"}},
       {"MeshFilter": {"mesh": {"primitive": "box", "size": [1.8, 0.6, 4]}}},
       {"MeshRenderer": {"materials": [{"name": "Body", "color": [0.2, 0.2, 0.2, 1]}]}}
     ]},
    {"name": "Wheels", "children": [
      {"name": "W0", "position": [-0.8, 0.3, 1.4], "rotation": [0, 90, 0]},
      {"name": "W1", "position": [0.8, 0.3, 1.4], "scale": [1, 2, 1], "active": false,
       "components": ["Marker", {"SphereCollider": {"radius": 0.35, "isTrigger": true, "enabled": false}}]}
    ]}
  ]
})";

TEST_F(TemplateBuilderTest, BuildsTheTreeComponentsFieldsAndReferences) {
  ASSERT_TRUE(TemplateBuilder::registerText("cars/Pebble", kCar, "cars/Pebble.json")) << errors_;
  GameObject* car = Templates::instantiate("cars/Pebble", {10, 0, 0}, Quaternion::identity());
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(errors_, "");
  EXPECT_EQ(car->name(), "Pebble");
  EXPECT_EQ(car->layer(), 6);
  EXPECT_EQ(car->tag(), "Player");
  EXPECT_EQ(car->transform().position(), Vector3(10, 0, 0));  // the instantiate pose wins

  Transform* body = car->transform().find("Body");
  Transform* w0 = car->transform().find("Wheels/W0");
  Transform* w1 = car->transform().find("Wheels/W1");
  ASSERT_TRUE(body && w0 && w1);
  EXPECT_EQ(body->gameObject().layer(), 6);
  EXPECT_EQ(w0->localPosition(), Vector3(-0.8f, 0.3f, 1.4f));
  // The three numbers are Euler angles in degrees. They are compared with a tolerance because they
  // pass through a quaternion and back.
  EXPECT_NEAR(w0->localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(w1->localScale(), Vector3(1, 2, 1));
  // W1 is inactive, yet it is still found by path and can be the target of a reference, as
  // wheels[1] shows below.
  EXPECT_FALSE(w1->gameObject().activeSelf());
  EXPECT_NE(w1->gameObject().getComponent<Marker>(), nullptr);
  auto* trigger = w1->gameObject().getComponent<SphereCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_FALSE(trigger->enabled());
  EXPECT_TRUE(trigger->isTrigger());
  EXPECT_FLOAT_EQ(trigger->radius(), 0.35f);

  auto* c = car->getComponent<Car>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->awokeWithWheels);  // fields are set before the template's components wake
  EXPECT_EQ(c->wheelsCount, 2);
  EXPECT_FLOAT_EQ(c->maxSpeed, 42.5f);
  EXPECT_EQ(c->drive, Drive::Rear);
  EXPECT_EQ(c->centre, Vector3(1, 2, 3));
  // Evaluates exactly at the second key, so the result is that key's own value and does not hang
  // on how the curve blends between keys.
  EXPECT_FLOAT_EQ(c->grip.evaluate(40), 0.5f);
  EXPECT_FLOAT_EQ(c->tuning.spring, 35000);
  EXPECT_EQ(c->tuning.gears, (std::vector<float>{3.2f, 2.1f}));
  ASSERT_EQ(c->wheels.size(), 2u);
  // Compares addresses: the references must lead to this instance's own objects, in the order the
  // JSON lists them.
  EXPECT_EQ(c->wheels[0], w0);
  EXPECT_EQ(c->wheels[1], w1);
  EXPECT_EQ(c->body, &body->gameObject());
  EXPECT_EQ(c->rb, car->getComponent<Rigidbody>());
  EXPECT_EQ(c->bumper.get(), body->gameObject().getComponent<BoxCollider>());
  EXPECT_EQ(c->surface, PhysicMaterial::find("Ice"));
  ASSERT_NE(c->paint, nullptr);
  EXPECT_EQ(c->paint->color(), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(c->paint->getFloat("_Glossiness"), 0.7f);

  auto* rb = car->getComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass(), 1200);
  EXPECT_EQ(rb->centerOfMass(), Vector3(0, -0.2f, 0));
  auto* box = body->gameObject().getComponent<BoxCollider>();
  EXPECT_EQ(box->size(), Vector3(1.8f, 0.6f, 4));
  EXPECT_EQ(box->sharedMaterial(), PhysicMaterial::find("Ice"));
  // Body has no Rigidbody of its own, so its collider must attach to the one on the root above it.
  EXPECT_EQ(box->attachedRigidbody(), rb);
  auto* filter = body->gameObject().getComponent<MeshFilter>();
  ASSERT_NE(filter->sharedMesh(), nullptr);
  EXPECT_EQ(filter->sharedMesh()->bounds().size(), Vector3(1.8f, 0.6f, 4));

  // A second instance shares the template's meshes and materials, and has objects of its own.
  GameObject* again = Templates::instantiate("cars/Pebble");
  ASSERT_NE(again, nullptr);
  Transform* body2 = again->transform().find("Body");
  EXPECT_EQ(body2->gameObject().getComponent<MeshFilter>()->sharedMesh(), filter->sharedMesh());
  EXPECT_EQ(body2->gameObject().getComponent<MeshRenderer>()->sharedMaterial(),
            body->gameObject().getComponent<MeshRenderer>()->sharedMaterial());
  // References are resolved anew for each instance. Were they shared like the meshes, the second
  // car's wheels would point into the first car.
  EXPECT_EQ(again->getComponent<Car>()->wheels[0], again->transform().find("Wheels/W0"));
}

TEST_F(TemplateBuilderTest, TemplatesBuildWorkingPhysics) {
  // A static wedge ramp with a mesh collider from its filter, and a box body that falls on flat ground.
  ASSERT_TRUE(TemplateBuilder::registerText("track/Ground", R"({"components": [
      {"BoxCollider": {"size": [50, 1, 50], "center": [0, -0.5, 0]}}]})", "Ground.json")) << errors_;
  // The MeshCollider is given without fields and takes its mesh from the MeshFilter on the same
  // object; without such a filter the text would be refused.
  ASSERT_TRUE(TemplateBuilder::registerText("track/Ramp", R"({"components": [
      {"MeshFilter": {"mesh": {"primitive": "wedge", "size": [4, 1, 6]}}}, "MeshRenderer", "MeshCollider"]})",
                                            "Ramp.json")) << errors_;
  ASSERT_TRUE(TemplateBuilder::registerText("props/Crate", R"({"components": [
      {"BoxCollider": {"size": [1, 1, 1]}}, {"Rigidbody": {"mass": 10}}]})", "Crate.json")) << errors_;
  Templates::instantiate("track/Ground");
  // Placed 20 to the side to keep it clear of the falling crate, but still above the ground box,
  // which reaches 25 from its centre.
  GameObject* ramp = Templates::instantiate("track/Ramp", {20, 0.5f, 0}, Quaternion::identity());
  GameObject* crate = Templates::instantiate("props/Crate", {0, 2, 0}, Quaternion::identity());
  engine_.runFrames(150);
  // The ground box is 1 high with its centre at y -0.5, so its top lies at 0. The crate is 1 high
  // too, so its centre comes to rest at 0.5 after starting at 2.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);  // resting on the ground
  auto* mc = ramp->getComponent<MeshCollider>();
  EXPECT_EQ(mc->vertices().size(), ramp->getComponent<MeshFilter>()->sharedMesh()->vertices().size());
  // The ramp's slope is solid: a ray down at its middle hits half way up.
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::current().raycast({20, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, mc);
  // The ramp stands from y 0 to 1. A hit at 0.5 therefore means the sloped face, where the ground
  // would give 0 and a box of the same size 1.
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST_F(TemplateBuilderTest, BadFilesSayWhatAndWhereAndBuildNothing) {
  // The expected text is only a part of the log line, enough to fix the place and the reason
  // without tying the test to the whole wording.
  struct Case {
    const char* text;
    const char* expected;  // in the error log
  };
  // Each text holds one fault, from broken JSON through object keys and references to the fields
  // of engine components. Nested places are spelled out in full: B inside A is reported as object
  // "A/B", and the first colour of a list as "materials[0].color".
  const Case cases[] = {
      {"{", "bad.json is no JSON text"},
      {"[1]", "object \"(root)\": is a list, not an object"},
      {R"({"nmae": "x"})", "object \"(root)\", field \"nmae\": is not a key of an object"},
      {R"({"layer": "Roadd"})", "field \"layer\": names no layer \"Roadd\""},
      {R"({"layer": 40})", "field \"layer\": is outside 0..31"},
      {R"({"position": [1, 2]})", "field \"position\": has 2 numbers, not 3"},
      {R"({"children": [{"name": "A", "children": [{"name": "B", "rotation": "up"}]}]})",
       "object \"A/B\", field \"rotation\": is the text \"up\", not a list of 3 numbers"},
      {R"({"children": [{"name": "A/B"}]})", "is empty or holds '/'"},
      {R"({"components": ["Engine"]})", "field \"components[0]\": names no registered component type \"Engine\""},
      {R"({"components": [{"Car": {}, "Marker": {}}]})", "is neither a type name nor an object with one key"},
      {R"({"components": [{"Car": {"maxSpeed": "fast"}}]})",
       "component Car, field \"maxSpeed\": is the text \"fast\", not a number"},
      {R"({"components": [{"Car": {"wheelsCount": 2.5}}]})", "field \"wheelsCount\": is the number 2.5, not an integer"},
      {R"({"components": [{"Car": {"maxSpeeed": 1}}]})", "field \"maxSpeeed\": is not a field of this type"},
      {R"({"components": [{"Car": {"tuning": {"gears": [1, "x"]}}}]})", "field \"tuning.gears[1]\": is the text"},
      {R"({"components": [{"Car": {"wheels": ["Nowhere"]}}]})", "field \"wheels[0]\": names no object \"Nowhere\""},
      {R"({"children": [{"name": "Body"}], "components": [{"Car": {"rb": "Body"}}]})",
       "field \"rb\": names object \"Body\", which has no component of the field's type"},
      {R"({"components": [{"Car": {"surface": "Lava"}}]})", "names no defined physic material \"Lava\""},
      {R"({"components": [{"Car": {"paint": "materials/none.mat"}}]})", "names no asset \"materials/none.mat\""},
      {R"({"components": [{"Car": {"enabled": 1}}]})", "field \"enabled\": is the number 1, not true or false"},
      {R"({"components": [{"BoxCollider": {"size": [1, 1]}}]})", "component BoxCollider, field \"size\": has 2 numbers"},
      {R"({"components": [{"BoxCollider": {"radius": 1}}]})", "field \"radius\": is not a field of this type"},
      {R"({"components": [{"Rigidbody": {"mass": 0}}]})", "field \"mass\": is not above 0"},
      {R"({"components": [{"MeshFilter": {"mesh": {"primitive": "torus"}}}]})", "\"torus\" is none of box"},
      {R"({"components": [{"MeshFilter": {"mesh": {"primitive": "box", "radius": 1}}}]})",
       "field \"mesh.radius\": is not a key here"},
      {R"({"components": [{"MeshFilter": {"mesh": {"primitive": "sphere", "segments": 1}}}]})",
       "field \"mesh.segments\": is outside 3..256"},
      {R"({"components": ["MeshCollider"]})", "has no MeshFilter to take it from"},
      {R"({"components": [{"MeshRenderer": {"materials": [{"color": "red"}]}}]})", "field \"materials[0].color\""},
  };
  for (const Case& c : cases) {
    // Without this a line from an earlier case could satisfy the search for this one.
    errors_.clear();
    EXPECT_FALSE(TemplateBuilder::registerText("bad/Thing", c.text, "bad.json")) << c.text;
    EXPECT_NE(errors_.find(c.expected), std::string::npos) << c.text << "\nlogged:\n" << errors_;
    EXPECT_NE(errors_.find("\"bad/Thing\""), std::string::npos) << c.text;
    // The cases share one path, so this also shows that none of the earlier ones left a template
    // behind.
    EXPECT_FALSE(Templates::has("bad/Thing")) << c.text;
  }
  EXPECT_EQ(Templates::instantiate("bad/Thing"), nullptr);  // builds nothing
}

TEST_F(TemplateBuilderTest, EveryFaultOfAFileIsListedAndDeepTreesAreRefused) {
  // The two bad fields and the unknown type make the three faults expected below: reading goes on
  // after a fault, within a component and on to the next one.
  EXPECT_FALSE(TemplateBuilder::registerText(
      "x", R"({"components": [{"Car": {"maxSpeed": "a", "wheelsCount": "b"}}, "Nope"]})", "x.json"));
  EXPECT_NE(errors_.find("\"maxSpeed\""), std::string::npos);
  EXPECT_NE(errors_.find("\"Nope\""), std::string::npos);
  EXPECT_NE(errors_.find("has 3 faults"), std::string::npos) << errors_;

  std::string deep = "{}";
  // Each pass wraps the text in one more parent. With kMaxDepth at 32 that is 34 wraps around the
  // innermost object, 35 levels in all.
  for (int i = 0; i < TemplateBuilder::kMaxDepth + 2; ++i) deep = R"({"name": "n", "children": [)" + deep + "]}";
  errors_.clear();
  EXPECT_FALSE(TemplateBuilder::registerText("deep", deep, "deep.json"));
  EXPECT_NE(errors_.find("deeper than"), std::string::npos) << errors_;
}

TEST_F(TemplateBuilderTest, RegistersAFolderAtPathsBelowIt) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("templates-" + std::to_string(::getpid()));
  fs::create_directories(dir / "cars");
  // Each stream is a temporary that is closed at the end of its statement, so the files are
  // complete before the folder is read.
  std::ofstream(dir / "cars" / "Pebble.json") << R"({"components": ["Marker"]})";
  std::ofstream(dir / "Cone.json") << R"({"children": [{"name": "Tip"}]})";
  std::ofstream(dir / "Broken.json") << R"({"components": ["Nope"]})";
  std::ofstream(dir / "notes.txt") << "not a template";
  // Only Pebble and Cone count: Broken is refused without stopping the others, and notes.txt lacks
  // the extension. The prefix is put in front as it stands, so it brings its own slash.
  EXPECT_EQ(TemplateBuilder::registerFolder(dir.string(), "Prefabs/"), 2);
  EXPECT_TRUE(Templates::has("Prefabs/cars/Pebble"));
  EXPECT_TRUE(Templates::has("Prefabs/Cone"));
  EXPECT_FALSE(Templates::has("Prefabs/Broken"));
  GameObject* cone = Templates::instantiate("Prefabs/Cone");
  ASSERT_NE(cone, nullptr);
  EXPECT_EQ(cone->name(), "Cone");  // without a name of its own the root takes the file's
  EXPECT_NE(cone->transform().find("Tip"), nullptr);
  EXPECT_FALSE(TemplateBuilder::registerFile("missing", (dir / "missing.json").string()));
  fs::remove_all(dir);
}

TEST_F(TemplateBuilderTest, AssetsResolveThroughTheAssetTable) {
  auto paint = Material::create("Standard", "Paint");
  // Paths are resolved while the text is checked, so the assets must be in the table before
  // registerText is called.
  AssetTable::add("materials/Paint.mat", "", paint);
  auto mesh = Mesh::create("Hull");
  mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  mesh->setTriangles({0, 2, 1});
  AssetTable::add("meshes/Hull.mesh", "", mesh);
  ASSERT_TRUE(TemplateBuilder::registerText("hull", R"({"components": [
      {"MeshFilter": {"mesh": "meshes/Hull.mesh"}},
      {"MeshRenderer": {"materials": ["materials/Paint.mat", null]}},
      {"Car": {"paint": "materials/Paint.mat"}}]})", "hull.json")) << errors_;
  GameObject* go = Templates::instantiate("hull");
  // Pointer equality: an asset named by path is used itself, not copied.
  EXPECT_EQ(go->getComponent<MeshFilter>()->sharedMesh(), mesh);
  auto& slots = go->getComponent<MeshRenderer>()->sharedMaterials();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0], paint);
  // null keeps its place in the list as an empty slot, so the slots after it would not shift.
  EXPECT_EQ(slots[1], nullptr);
  EXPECT_EQ(go->getComponent<Car>()->paint, paint);

  errors_.clear();
  // The path resolves, but to a material. This is a different fault from a path that names
  // nothing.
  EXPECT_FALSE(TemplateBuilder::registerText("hull2", R"({"components": [{"MeshFilter": {"mesh": "materials/Paint.mat"}}]})",
                                             "hull2.json"));
  EXPECT_NE(errors_.find("names an asset that is no mesh"), std::string::npos) << errors_;
}

}  // namespace
}  // namespace engine
